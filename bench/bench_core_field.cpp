// How a match's cost grows with the size of its field: one 1/60 s step of an open field of 10, 30,
// 100 or 300 cells, computer opponents on all three sides (the player's included) and the world
// stepped after them, exactly as the balance laboratory plays. The reported time is one whole step;
// the counters split it into the opponents' share and the world's own.
//
// The field and the opponents are seeded, a match is replayed from its start (untimed) once it is
// decided or four minutes old, and the run is a fixed number of steps: every run plays the very
// same steps, so the figures of two builds compare the same work.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "core/AIController.h"
#include "core/Fac.h"
#include "core/Rng.h"
#include "core/World.h"

using namespace Ovalisk::Core;

namespace {

constexpr float Step = 1.0f / 60.0f;
constexpr int MatchSteps = 4 * 60 * 60;  // a match is replayed from the start after four minutes
constexpr float Spacing = 125.0f;        // between neighbouring cells of the grid

// A jittered grid of n cells in three bands, one per side: about a third of the cells start owned
// by the side of their band, neutral cells fill the rest, and a handful of obstacles stand between.
LevelDef OpenField(int n) {
    Rng rng(1000 + n);
    LevelDef level;
    const int cols = static_cast<int>(std::ceil(std::sqrt(n * 16.0 / 9.0)));
    for (int i = 0; i < n; ++i) {
        const int col = i % cols;
        const int row = i / cols;
        const float x = Spacing * col + static_cast<float>(rng.Range(-25, 25));
        const float y = Spacing * row + static_cast<float>(rng.Range(-25, 25));
        const int band = col * 3 / cols;
        const bool owned = rng.Next(3) == 0 || i < 3;
        const int faction = owned ? Fac::Player + band : Fac::Neutral;
        const float energy =
            owned ? static_cast<float>(rng.Range(40, 110)) : static_cast<float>(rng.Range(5, 40));
        level.Cells.emplace_back(x, y, faction, energy, 0.0f);
    }
    for (int i = 0; i < n / 25; ++i) {
        const float x = Spacing * (0.5f + static_cast<float>(rng.Next(cols)));
        const float y = Spacing * (0.5f + static_cast<float>(rng.Next(n / cols + 1)));
        level.Obstacles.emplace_back(x, y, 20.0f);
    }
    level.AI = {AIDef(Fac::Red, 2), AIDef(Fac::Orange, 3)};
    return level;
}

const LevelDef& FieldOf(int n) {
    static std::map<int, LevelDef> fields;
    auto it = fields.find(n);
    if (it == fields.end()) it = fields.emplace(n, OpenField(n)).first;
    return it->second;
}

struct Match {
    explicit Match(const LevelDef& level) : Level(level) {}

    const LevelDef& Level;
    std::unique_ptr<World> W;
    std::vector<std::unique_ptr<AIController>> AIs;
    int Steps = 0;

    void Start() {
        AIs.clear();
        W = std::make_unique<World>(Level);
        int32_t seed = 1;
        AIs.push_back(std::make_unique<AIController>(*W, Fac::Player, 3, seed++));
        for (const AIDef& def : Level.AI)
            AIs.push_back(std::make_unique<AIController>(*W, def.Faction, def.Difficulty, seed++));
        Steps = 0;
    }
    bool Stale() const { return W->Result() != 0 || Steps >= MatchSteps; }
};

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// One iteration is one step; a restart happens before the step's clock starts.
void BM_CoreFieldStep(benchmark::State& state) {
    Match m{FieldOf(static_cast<int>(state.range(0)))};
    m.Start();
    double opponents = 0, world = 0;
    long long steps = 0, tentacles = 0;
    for (auto _ : state) {
        if (m.Stale()) m.Start();
        const auto begin = Clock::now();
        for (auto& ai : m.AIs) ai->Update(Step);
        const auto thought = Clock::now();
        m.W->Update(Step);
        const auto end = Clock::now();
        opponents += Seconds(begin, thought);
        world += Seconds(thought, end);
        state.SetIterationTime(Seconds(begin, end));
        tentacles += static_cast<long long>(m.W->Tentacles.size());
        ++m.Steps;
        ++steps;
    }
    const double n = static_cast<double>(steps);
    state.counters["opponents_us"] = opponents / n * 1e6;
    state.counters["world_us"] = world / n * 1e6;
    state.counters["tentacles"] = static_cast<double>(tentacles) / n;
    state.counters["cells"] = static_cast<double>(m.W->Cells.size());
}

}  // namespace

BENCHMARK(BM_CoreFieldStep)
    ->Iterations(3 * MatchSteps)
    ->Arg(10)
    ->Arg(30)
    ->Arg(100)
    ->Arg(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
