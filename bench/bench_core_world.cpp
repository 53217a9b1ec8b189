// One World::Update step of a busy match: the catalogue level with the most cells, every faction
// keeping as many tentacles out as it may and cutting some of them into bursts, measured in the
// match view's 1/60 s steps. Alongside, the heap allocations made inside the steps, counted by a
// replaced global operator new: once a match is under way a step must not allocate.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

#include "core/Levels.h"
#include "core/Rng.h"
#include "core/World.h"

#include "bench/AllocationCounter.h"

using namespace Ovalisk::Core;

namespace {

constexpr float Step = 1.0f / 60.0f;
constexpr int DriveEvery = 12;        // steps between two rounds of orders
constexpr int WarmUpSteps = 10 * 60;  // a match is under way after ten seconds
constexpr int MatchSteps = 60 * 60;   // a fresh match after a minute, before the field settles

const LevelDef& BusiestLevel() {
    const std::vector<LevelDef>& all = Levels::All();
    const LevelDef* best = &all[0];
    for (const LevelDef& level : all) {
        if (level.Cells.size() > best->Cells.size() ||
            (level.Cells.size() == best->Cells.size() && level.AI.size() > best->AI.size()))
            best = &level;
    }
    return *best;
}

// A blunt stand-in for the players: every owned cell fills its free slots with random targets,
// and every few orders an attached tentacle is cut near its source into a burst.
class Driver {
public:
    explicit Driver(int32_t seed) : _rng(seed) {}

    void Orders(World& w) {
        const int n = static_cast<int>(w.Cells.size());
        for (Cell& src : w.Cells) {
            if (src.Faction == Fac::Neutral) continue;
            for (int tries = 0; tries < 3 && w.OutgoingCount(src) < w.MaxOut(src); ++tries)
                w.CreateTentacle(src, w.Cells[_rng.Next(n)], src.Faction);
        }
        for (std::size_t i = 0; i < w.Tentacles.size(); ++i) {
            Tentacle& t = *w.Tentacles[i];
            if (t.State == TState::Attached && _rng.Next(2) == 0) w.CutAt(t, 0.1f * t.Len);
        }
    }

private:
    Rng _rng;
};

// Far more than any level holds: 30 full cells of three factions and a few neutral ones on the
// field, for headroom.
const LevelDef& CrowdedField() {
    static const LevelDef field = [] {
        LevelDef level;
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 6; ++col) {
                const int f = (row * 6 + col) % 7 == 6 ? Fac::Neutral : 1 + (row * 6 + col) % 3;
                level.Cells.emplace_back(-500.0f + 200.0f * col, -280.0f + 140.0f * row, f, 120.0f, 0.0f);
            }
        }
        return level;
    }();
    return field;
}

struct Match {
    explicit Match(const LevelDef& level) : Level(level) {}

    const LevelDef& Level;
    std::unique_ptr<World> W;
    Driver D{7};
    int Steps = 0;

    void Start() {
        W = std::make_unique<World>(Level);
        Steps = 0;
        for (int s = 0; s < WarmUpSteps; ++s) Advance();
    }
    void Advance() {
        if (Steps++ % DriveEvery == 0) D.Orders(*W);
        W->Update(Step);
    }
    bool Stale() const { return W->Result() != 0 || Steps >= MatchSteps; }
};

// Each iteration runs one round of orders (untimed) and then DriveEvery steps (timed by hand);
// the reported time is that of one step.
void StepBusyWorld(benchmark::State& state, const LevelDef& level) {
    Match m{level};
    m.Start();
    std::size_t allocations = 0, steps = 0, tentacles = 0, bursts = 0;
    for (auto _ : state) {
        if (m.Stale()) m.Start();
        m.D.Orders(*m.W);
        const auto begin = std::chrono::steady_clock::now();
        const long long before = Ovalisk::Bench::Allocations();
        for (int s = 0; s < DriveEvery; ++s) {
            m.W->Update(Step);
            tentacles += m.W->Tentacles.size();
            bursts += m.W->Bursts.size();
        }
        allocations += Ovalisk::Bench::Allocations() - before;
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count() / DriveEvery);
        m.Steps += DriveEvery;
        steps += DriveEvery;
    }
    const double n = static_cast<double>(steps);
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / n;
    state.counters["allocs_total"] = static_cast<double>(allocations);
    state.counters["tentacles"] = static_cast<double>(tentacles) / n;
    state.counters["bursts"] = static_cast<double>(bursts) / n;
    state.counters["cells"] = static_cast<double>(m.W->Cells.size());
}
void BM_CoreWorldStep(benchmark::State& state) {
    StepBusyWorld(state, BusiestLevel());
}
void BM_CoreWorldStepCrowded(benchmark::State& state) {
    StepBusyWorld(state, CrowdedField());
}
BENCHMARK(BM_CoreWorldStep)->UseManualTime();
BENCHMARK(BM_CoreWorldStepCrowded)->UseManualTime();

}  // namespace
