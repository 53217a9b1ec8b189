#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Rng.h"
#include "core/World.h"

namespace Ovalisk::Core {
namespace {

std::vector<const Tentacle*> Listed(const World& w, const Cell& c, bool from) {
    std::vector<const Tentacle*> out;
    for (const Tentacle* t : w.Tentacles)
        if ((from ? t->Src : t->Dst) == &c) out.push_back(t);
    return out;
}

std::vector<const Tentacle*> Chained(const World& w, const Cell& c, bool from) {
    std::vector<const Tentacle*> out;
    for (const Tentacle* t = from ? w.FirstFrom(c) : w.FirstInto(c); t != nullptr;
         t = from ? t->NextFrom() : t->NextInto())
        out.push_back(t);
    return out;
}

// The answers of the per-cell queries as the list alone gives them.
const Tentacle* ListedFind(const World& w, const Cell& src, const Cell& dst) {
    for (const Tentacle* t : w.Tentacles)
        if (t->Src == &src && t->Dst == &dst && t->State != TState::Dead) return t;
    return nullptr;
}

void ExpectChainsMatchTheList(const World& w, const std::string& when) {
    for (const Cell& c : w.Cells) {
        EXPECT_EQ(Chained(w, c, true), Listed(w, c, true)) << "from cell " << c.Id << " " << when;
        EXPECT_EQ(Chained(w, c, false), Listed(w, c, false)) << "into cell " << c.Id << " " << when;
        int active = 0;
        bool extending = false;
        for (const Tentacle* t : Listed(w, c, true)) {
            active += t->Active();
            extending = extending || t->State == TState::Extend;
        }
        EXPECT_EQ(w.OutgoingCount(c), active) << when;
        EXPECT_EQ(w.Extending(c), extending) << when;
        for (const Cell& d : w.Cells) EXPECT_EQ(w.Find(c, d), ListedFind(w, c, d)) << when;
    }
}

// Random orders, cuts (also at the source, which kills a tentacle between two steps), revivals,
// tentacles forced into other states and steps of every length, on a small crowded field where
// cells change hands and pool slots are reused all the time. After every action each cell's
// chains must list exactly the tentacles the world's list has for it, in the list's order.
TEST(TentacleChainTest, ChainsFollowTheListThroughEveryKindOfChange) {
    std::vector<CellDef> cells;
    for (int i = 0; i < 8; ++i)
        cells.emplace_back(-300.0f + 90.0f * i, i % 2 ? 60.0f : -60.0f, i % 4, 20.0f + 15.0f * i, 0.0f);
    World w(cells, std::vector<ObstacleDef>{{0, 0, 10}});
    Rng rng(5);
    const int n = static_cast<int>(w.Cells.size());
    for (int action = 0; action < 4000; ++action) {
        const int kind = rng.Next(10);
        Cell& a = w.Cells[rng.Next(n)];
        Cell& b = w.Cells[rng.Next(n)];
        if (kind < 4) {
            if (a.Faction != Fac::Neutral) w.CreateTentacle(a, b, a.Faction);
        } else if (kind < 6 && !w.Tentacles.empty()) {
            Tentacle& t = *w.Tentacles[rng.Next(static_cast<int>(w.Tentacles.size()))];
            w.CutAt(t, rng.Next(2) == 0 ? 0.0f : t.Len * static_cast<float>(rng.NextDouble()));
        } else if (kind == 6 && !w.Tentacles.empty()) {
            w.Tentacles[rng.Next(static_cast<int>(w.Tentacles.size()))]->State =
                static_cast<TState>(rng.Next(5));
        } else if (kind == 7 && rng.Next(10) == 0) {
            w.Revive(a, 1 + rng.Next(3), 40.0f, 0.5f);
        } else {
            w.Update(static_cast<float>(rng.Range(0.005, 0.1)));
        }
        ExpectChainsMatchTheList(w, "after action " + std::to_string(action));
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace Ovalisk::Core
