#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/World.h"

namespace Ovalisk::Core::Testing {

// Builds a tentacle through the world's own command and puts it straight into the given state and
// length, so a test can start from the middle of a match.
inline Tentacle& Place(World& w, Cell& src, Cell& dst, TState state, float len) {
    EXPECT_EQ(w.CreateTentacle(src, dst, src.Faction), CreateResult::Ok);
    Tentacle* t = w.Find(src, dst);
    t->State = state;
    t->Len = len;
    return *t;
}

inline Tentacle& PlaceAttached(World& w, Cell& src, Cell& dst) {
    Tentacle& t = Place(w, src, dst, TState::Attached, 0.0f);
    t.Len = t.Span();
    return t;
}

// Two opposing tentacles locked in a clash, each at the given length.
inline std::pair<Tentacle*, Tentacle*> PlaceClash(World& w, Cell& a, Cell& b, float len) {
    EXPECT_EQ(w.CreateTentacle(a, b, a.Faction), CreateResult::Ok);
    EXPECT_EQ(w.CreateTentacle(b, a, b.Faction), CreateResult::Ok);
    Tentacle* ab = w.Find(a, b);
    Tentacle* ba = w.Find(b, a);
    EXPECT_EQ(ab->Opp, ba);
    ab->State = ba->State = TState::Clash;
    ab->Len = ba->Len = len;
    return {ab, ba};
}

inline void RunFor(World& w, float seconds, float dt = 1.0f / 60.0f) {
    for (float t = 0.0f; t < seconds - 1e-6f; t += dt) w.Update(dt);
}

}  // namespace Ovalisk::Core::Testing
