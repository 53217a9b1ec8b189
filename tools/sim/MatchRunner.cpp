/*
 * Simulates one match without a display. Play builds a world and a controller for each side, then
 * steps them together until the world reports a result or the step limit is reached. The
 * controllers' seeds all derive from the match seed through DeriveSeed.
 */
#include "tools/sim/MatchRunner.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/AIController.h"
#include "core/World.h"

namespace Ovalisk::Sim {

using Core::AIController;
using Core::Fac;

MatchOutcome MatchRunner::Play(const Core::LevelDef& level, int playerDifficulty, int32_t seed, float cap) {
    Core::World world(level);
    MatchOutcome out;
    world.OnCapture.Subscribe([&out](Core::Cell&, int, int to) { ++out.Captures[static_cast<size_t>(to)]; });

    // Controllers in the match view's order: the player's side first, then the level's factions.
    std::vector<std::unique_ptr<AIController>> ais;
    // The player's controller takes index 0 and the level's factions start at 1, so no two share
    // the same seed inputs.
    ais.push_back(
        std::make_unique<AIController>(world, Fac::Player, playerDifficulty, DeriveSeed(seed, 0, 0)));
    for (size_t i = 0; i < level.AI.size(); ++i) {
        const Core::AIDef& def = level.AI[i];
        ais.push_back(std::make_unique<AIController>(world, def.Faction, def.Difficulty,
                                                     DeriveSeed(seed, static_cast<int32_t>(i) + 1, 0)));
    }

    // Counting steps rather than comparing the float clock keeps the cap exact over long matches.
    const long steps = std::max(1L, std::lround(std::ceil(std::min(cap, MaxCap) / Step)));
    // A cap of 10 seconds allows 600 steps, and at least one is played.
    for (long s = 0; s < steps && out.Result == 0; ++s) {
        // Controllers act before the world advances, so their orders count in the same step.
        for (auto& ai : ais) ai->Update(Step);
        world.Update(Step);
        out.Result = world.Result();
    }
    out.Time = world.Time;
    for (int f = 0; f < Fac::Count; ++f) out.Power[static_cast<size_t>(f)] = world.FactionPower(f);
    return out;
}

int32_t MatchRunner::DeriveSeed(int32_t base, int32_t a, int32_t b) {
    // Going through uint32_t keeps a negative base from being sign-extended into the upper half.
    uint64_t z = static_cast<uint32_t>(base);
    z = z * 0x9E3779B97F4A7C15ull + static_cast<uint32_t>(a);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull + static_cast<uint32_t>(b);
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    const auto seed = static_cast<int32_t>(static_cast<uint32_t>(z));
    return seed != 0 ? seed : 1;
}

}  // namespace Ovalisk::Sim
