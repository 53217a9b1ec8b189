#pragma once

#include <array>
#include <cstdint>

#include "core/LevelDef.h"

namespace Ovalisk::Sim {

// What one headless match came to.
struct MatchOutcome {
    int Result = 0;                 // 1 won, -1 lost, 0 still undecided at the time cap
    float Time = 0;                 // match time when it was decided (or when the cap stopped it)
    std::array<int, 4> Captures{};  // cells taken, by the faction that took them
    std::array<float, 4> Power{};   // energy held at the end, by faction
};

// Plays a level with a computer controller on every side, the player's included, in fixed steps
// of 1/60 s, exactly as the match view would order the controllers and the world.
class MatchRunner {
public:
    static constexpr float Step = 1.0f / 60.0f;
    // The longest time cap a match is played to, in match seconds. The match clock is a float
    // summed step by step; beyond an hour it drifts by seconds from the steps actually played, so
    // a longer cap could not be reported truthfully, and a huge one would overflow the step count.
    static constexpr float MaxCap = 3600;

    // cap in seconds above 0; one above MaxCap plays to MaxCap.
    static MatchOutcome Play(const Core::LevelDef& level, int playerDifficulty, int32_t seed, float cap);

    // A seed for the n-th generator of a match, mixed from its parts; never 0, since 0 would ask
    // a controller for a clock seed and the match could not be replayed.
    static int32_t DeriveSeed(int32_t base, int32_t a, int32_t b);
};

}  // namespace Ovalisk::Sim
