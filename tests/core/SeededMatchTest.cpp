// Whole seeded matches, computer against computer, replayed step by step and boiled down to one
// fingerprint of everything the rules decide: every cell's owner, energy, surplus and tier and every
// tentacle's id, ends, state and length after every step. The expected fingerprints were taken from
// the rules as they play today; a change that is meant to be only faster (an index, a cache) must
// leave every one of them as it is, down to the last bit of every float.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/AIController.h"
#include "core/Levels.h"
#include "core/Rng.h"
#include "core/World.h"

using namespace Ovalisk::Core;

namespace {

constexpr float Step = 1.0f / 60.0f;

class Fingerprint {
public:
    void Add(uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            _h ^= (v >> (8 * i)) & 0xFF;
            _h *= 0x100000001B3ull;
        }
    }
    void Add(float v) { Add(static_cast<uint64_t>(std::bit_cast<uint32_t>(v))); }
    void Add(int v) { Add(static_cast<uint64_t>(static_cast<uint32_t>(v))); }

    void Add(const World& w) {
        for (const Cell& c : w.Cells) {
            Add(c.Faction);
            Add(c.Energy);
            Add(c.Surplus);
            Add(c.Tier());
        }
        Add(static_cast<int>(w.Tentacles.size()));
        for (const Tentacle* t : w.Tentacles) {
            Add(t->Id);
            Add(t->Src->Id);
            Add(t->Dst->Id);
            Add(static_cast<int>(t->State));
            Add(t->Len);
        }
        Add(static_cast<int>(w.Bursts.size()));
    }

    uint64_t Value() const { return _h; }

private:
    uint64_t _h = 0xCBF29CE484222325ull;
};

// A field far bigger than any level, with room for long lines and crowded targets: a jittered grid
// of three sides and neutral cells, some hard-shell cells and a few obstacles.
LevelDef OpenField(int n, int32_t seed) {
    Rng rng(seed);
    LevelDef level;
    const int cols = static_cast<int>(std::ceil(std::sqrt(n * 16.0 / 9.0)));
    for (int i = 0; i < n; ++i) {
        const float x = 125.0f * static_cast<float>(i % cols) + static_cast<float>(rng.Range(-25, 25));
        const float y = 125.0f * static_cast<float>(i / cols) + static_cast<float>(rng.Range(-25, 25));
        const bool owned = rng.Next(3) == 0 || i < 3;
        const int faction = owned ? Fac::Player + (i % cols) * 3 / cols : Fac::Neutral;
        const float energy = static_cast<float>(owned ? rng.Range(40, 110) : rng.Range(5, 40));
        level.Cells.emplace_back(x, y, faction, energy, rng.Next(8) == 0 ? 30.0f : 0.0f);
    }
    for (int i = 0; i < n / 20; ++i) {
        // Drawn one by one, row before column: as arguments of one call their order would be the
        // compiler's choice, and clang and GCC choose differently.
        const float row = static_cast<float>(rng.Next(n / cols + 1));
        const float col = static_cast<float>(rng.Next(cols));
        level.Obstacles.emplace_back(125.0f * (0.5f + col), 125.0f * (0.5f + row), 20.0f);
    }
    level.AI = {AIDef(Fac::Red, 2), AIDef(Fac::Orange, 1)};
    return level;
}

struct Replay {
    const char* Name;
    LevelDef Level;
    int PlayerDifficulty;
    int32_t Seed;
    bool Telegraph;
    float Seconds;
    uint64_t Expected;
};

uint64_t Play(const Replay& r) {
    World world(r.Level);
    std::vector<std::unique_ptr<AIController>> ais;
    ais.push_back(std::make_unique<AIController>(world, Fac::Player, r.PlayerDifficulty, r.Seed));
    int32_t seed = r.Seed;
    for (const AIDef& def : r.Level.AI)
        ais.push_back(std::make_unique<AIController>(world, def.Faction, def.Difficulty, ++seed));
    for (auto& ai : ais) ai->Telegraph = r.Telegraph;

    Fingerprint print;
    const int steps = static_cast<int>(r.Seconds / Step);
    for (int s = 0; s < steps && world.Result() == 0; ++s) {
        for (auto& ai : ais) ai->Update(Step);
        world.Update(Step);
        print.Add(world);
    }
    print.Add(world.Time);
    return print.Value();
}

}  // namespace

TEST(SeededMatch, EveryDecisionOfTheseMatchesStaysAsItWas) {
    const std::vector<LevelDef>& levels = Levels::All();
    const Replay replays[] = {
        {"level 5", levels[4], 3, 11, false, 300, 7436976451376164042ull},
        {"level 24", levels[23], 2, 12, false, 300, 17015910238152002943ull},
        {"level 37", levels[36], 1, 13, true, 300, 15611112807191135522ull},
        {"level 50", levels[49], 3, 14, false, 300, 16805311080876815579ull},
        {"open field of 60", OpenField(60, 3), 3, 15, false, 120, 16531139179015239381ull},
        {"open field of 150", OpenField(150, 4), 2, 16, true, 60, 9475152099015395617ull},
    };
    for (const Replay& r : replays) EXPECT_EQ(Play(r), r.Expected) << r.Name;
}
