// A whole computer-against-computer match of the last level, "零号病灶" (index 49), played to its
// end in the match view's 1/60 s steps: the cost of simulating a full match headless.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/AIController.h"
#include "core/Levels.h"
#include "core/World.h"

using namespace Ovalisk::Core;

namespace {

constexpr float Step = 1.0f / 60.0f;
// A safety net only: the match below is decided long before.
constexpr int MaxSteps = 20 * 60 * 60;

struct Played {
    int Result;
    float Time;
};

Played PlayLastLevel() {
    const LevelDef& level = Levels::All()[49];
    World world(level);
    std::vector<std::unique_ptr<AIController>> ais;
    ais.push_back(std::make_unique<AIController>(world, Fac::Player, 3, 1));
    int32_t seed = 2;
    for (const AIDef& def : level.AI)
        ais.push_back(std::make_unique<AIController>(world, def.Faction, def.Difficulty, seed++));
    int result = 0;
    for (int s = 0; s < MaxSteps && result == 0; ++s) {
        for (auto& ai : ais) ai->Update(Step);
        world.Update(Step);
        result = world.Result();
    }
    return {result, world.Time};
}

void BM_CoreMatchLevel49(benchmark::State& state) {
    Played last{};
    for (auto _ : state) {
        last = PlayLastLevel();
        benchmark::DoNotOptimize(last);
    }
    state.counters["match_s"] = last.Time;
    state.counters["result"] = last.Result;
}

}  // namespace

BENCHMARK(BM_CoreMatchLevel49)->Unit(benchmark::kMillisecond);
