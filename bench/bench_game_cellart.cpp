// Drawing one cell (body with liquid and bubbles, armour plates, pips) and one tentacle into a
// VectorMesh. Reports the time per drawing and the heap allocations per drawing once the mesh and
// the caches have warmed up (there should be none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "game/draw/CellArt.h"
#include "game/draw/CellAtlas.h"
#include "game/draw/Theme.h"
#include "game/draw/VectorMesh.h"
#include "platform/Window.h"

#include "bench/AllocationCounter.h"
#include "bench/BenchWindow.h"

namespace {

using Ovalisk::Game::CellArt;
using Ovalisk::Game::CellAtlas;
using Ovalisk::Game::Theme;
using Ovalisk::Game::VectorMesh;

constexpr float K = 0.53333336f;

// The atlas texture needs a GL context; without one the cells draw without shells.
struct Context {
    Context() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string error;
        window = Ovalisk::Bench::HiddenWindow(64, 64, error);
        if (window) window->MakeCurrent();
        CellAtlas::Load();
    }
    std::unique_ptr<Ovalisk::Platform::Window> window;
};

void ReportAllocations(benchmark::State& state, long long before) {
    state.counters["allocs/iter"] = benchmark::Counter(
        static_cast<double>(Ovalisk::Bench::Allocations() - before), benchmark::Counter::kAvgIterations);
}

void BM_CellOrbWithTideShellAndPips(benchmark::State& state) {
    static Context context;
    VectorMesh m;
    CellArt::Tide tide(1.3f);
    for (int i = 0; i < 90; ++i) tide.Step(1.0f / 60, 0.6f, 3);
    tide.Kick(0.55f, 1);
    uint32_t col = Theme::FactionColors[2];
    float t = 0;
    long long before = Ovalisk::Bench::Allocations();
    for (auto _ : state) {
        m.Clear();
        float orb = CellArt::Orb(m, 100, 50, 36, 1, "R", col, &tide, col, false, 0, t, 1.3f, 1, K, 1);
        CellArt::Shell(m, 100, 50, orb, col, t, 1.3f, K, 1);
        CellArt::Pips(m, 100, 30, 1, 70, 0.64f, 1, 0);
        benchmark::DoNotOptimize(m.VertexCount());
        t += 1.0f / 60;
    }
    ReportAllocations(state, before);
    state.SetLabel(context.window && CellAtlas::Loaded() ? "with atlas" : "no atlas");
}
BENCHMARK(BM_CellOrbWithTideShellAndPips);

void BM_TentacleScaleChain(benchmark::State& state) {
    static Context context;
    std::vector<Ovalisk::Platform::Vec2> path;
    std::vector<float> pathS;
    for (int i = 0; i <= 50; ++i) {
        path.push_back({static_cast<float>(6 * i), 5.0f * static_cast<float>(i % 3)});
        pathS.push_back(static_cast<float>(6 * i));
    }
    VectorMesh m;
    float t = 0;
    long long before = Ovalisk::Bench::Allocations();
    for (auto _ : state) {
        m.Clear();
        CellArt::ScaleChain(m, path, pathS, 300, 40 * t, "P", Theme::White, t, K, false, 300,
                            CellArt::TintAt(), 1);
        CellArt::Shimmer(m, path, pathS, 150, Theme::FactionColors[1], 1, K);
        benchmark::DoNotOptimize(m.VertexCount());
        t += 1.0f / 60;
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_TentacleScaleChain);

}  // namespace
