// One whole frame of the match view in the middle of the last level (index 49): input, the
// sub-stepped simulation with its computer opponents, the end check, the camera and - in the
// drawing variant - every draw call into the batches and labels, with their upload. The GPU's own
// work is not part of it (nothing is flushed or presented). Alongside: heap allocations per frame
// once warmed up, counted by a replaced global operator new, and the frame's vertex count. The
// whole-match variant plays drawn matches of that level from their first frame to the end notice
// and counts every allocation of every frame.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "core/Fac.h"
#include "core/Levels.h"
#include "game/match/GameView.h"
#include "game/match/MatchRenderer.h"
#include "game/draw/VectorBatch.h"
#include "platform/Camera.h"
#include "platform/FontLibrary.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/Window.h"

#include "bench/AllocationCounter.h"
#include "bench/BenchWindow.h"

namespace {

using namespace Ovalisk;

constexpr float FrameDt = 1.0f / 60;
constexpr int LastLevel = 49;

// A hidden window for the drawing variant, made once; nullptr when no GL context can be had.
Platform::Window* SharedWindow() {
    static std::unique_ptr<Platform::Window> window = [] {
        std::string error;
        auto w = Bench::HiddenWindow(1600, 720, error);
        std::string fontError;
        if (w) Platform::FontLibrary::Shared().OpenAll(fontError);
        return w;
    }();
    return window.get();
}

// A match of the last level some seconds in: the player has linked out from each own cell and the
// computer opponents have been playing.
class MidMatch {
public:
    explicit MidMatch(bool draw) : _draw(draw) {
        _cam.SetViewport(1600, 720);
        _cam.OrthoHalfHeight = 380;
        Start();
    }

    // One frame; a match that got decided is replaced by a fresh one, outside the timing.
    void Frame(benchmark::State& state) {
        _view->Frame(FrameDt);
        if (_view->Ended()) {
            state.PauseTiming();
            const long long before = Ovalisk::Bench::Allocations();
            Start();
            Restarts += Ovalisk::Bench::Allocations() - before;
            state.ResumeTiming();
        }
    }

    // Allocations made by replacing decided matches, which the per-frame count leaves out.
    std::size_t Restarts = 0;

    size_t Vertices() const {
        const Game::MatchRenderer* r = _view->Renderer();
        if (r == nullptr) return 0;
        return r->Background()->V.VertexCount() + r->Field()->V.VertexCount() + r->Trails()->V.VertexCount();
    }
    size_t FieldVertices() const {
        const Game::MatchRenderer* r = _view->Renderer();
        return r == nullptr ? 0 : r->Field()->V.VertexCount();
    }

private:
    void Start() {
        if (_view != nullptr) {
            _view->GetNode()->Destroy();
            _scene.FlushDestroyed();
        }
        const Core::LevelDef& level = Core::Levels::All()[LastLevel];
        _view = Game::GameView::Create(_scene.Root(), level, _cam, false, _draw);
        Core::World& w = *_view->World();
        for (Core::Cell& c : w.Cells) {
            if (c.Faction != Core::Fac::Player) continue;
            if (Core::Cell* target = w.CellNear(c.X, c.Y, 400, &c))
                w.CreateTentacle(c, *target, Core::Fac::Player);
        }
        for (int i = 0; i < 8 * 60 && !_view->Ended(); ++i) _view->Frame(FrameDt);
    }

    bool _draw;
    Platform::Scene _scene;
    Platform::Camera _cam;
    Game::GameView* _view = nullptr;
};

void Run(benchmark::State& state, bool draw) {
    if (draw && SharedWindow() == nullptr) {
        state.SkipWithError("no GLES 3.0 context for the drawing variant");
        return;
    }
    MidMatch match(draw);
    for (int i = 0; i < 120; ++i) match.Frame(state);  // warm the scratch lists and pools
    const long long before = Ovalisk::Bench::Allocations();
    match.Restarts = 0;
    for (auto _ : state) match.Frame(state);
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] =
        static_cast<double>(Ovalisk::Bench::Allocations() - before - match.Restarts) / frames;
    state.counters["vertices"] = static_cast<double>(match.Vertices());
    state.counters["field_vertices"] = static_cast<double>(match.FieldVertices());
}

void BM_GameViewFrameHeadless(benchmark::State& state) {
    Run(state, false);
}
void BM_GameViewFrameDrawn(benchmark::State& state) {
    Run(state, true);
}

struct WholeMatch {
    int Frames = 0;
    // From the decisive frame to the end notice.
    int EndFrames = 0;
    long long PlayAllocations = 0;
    long long EndAllocations = 0;
};

// One match from set-up to the end notice, the player linked out from each own cell at the start
// and then left to the opponents; set-up is not counted.
WholeMatch PlayWholeMatch() {
    Platform::Scene scene;
    Platform::Camera cam;
    cam.SetViewport(1600, 720);
    cam.OrthoHalfHeight = 380;
    Game::GameView* view =
        Game::GameView::Create(scene.Root(), Core::Levels::All()[LastLevel], cam, false, true);
    bool over = false;
    view->OnEnded.Subscribe([&over](int, float) { over = true; });
    Core::World& w = *view->World();
    for (Core::Cell& c : w.Cells) {
        if (c.Faction != Core::Fac::Player) continue;
        if (Core::Cell* target = w.CellNear(c.X, c.Y, 400, &c))
            w.CreateTentacle(c, *target, Core::Fac::Player);
    }
    constexpr int MaxFrames = 60 * 60 * 10;
    WholeMatch match;
    while (!over && match.Frames < MaxFrames) {
        const long long before = Ovalisk::Bench::Allocations();
        view->Frame(FrameDt);
        const long long made = Ovalisk::Bench::Allocations() - before;
        ++match.Frames;
        if (view->Ended()) {
            ++match.EndFrames;
            match.EndAllocations += made;
        } else {
            match.PlayAllocations += made;
        }
    }
    view->GetNode()->Destroy();
    scene.FlushDestroyed();
    return match;
}

void BM_GameViewWholeMatchDrawn(benchmark::State& state) {
    if (SharedWindow() == nullptr) {
        state.SkipWithError("no GLES 3.0 context for the drawing variant");
        return;
    }
    // The game has played its menu's demo match before any real one: the process-wide caches of
    // the drawing are warm.
    PlayWholeMatch();
    WholeMatch sum;
    for (auto _ : state) {
        const WholeMatch match = PlayWholeMatch();
        sum.Frames += match.Frames;
        sum.EndFrames += match.EndFrames;
        sum.PlayAllocations += match.PlayAllocations;
        sum.EndAllocations += match.EndAllocations;
    }
    const double matches = static_cast<double>(state.iterations());
    state.counters["frames/match"] = sum.Frames / matches;
    state.counters["end_frames/match"] = sum.EndFrames / matches;
    state.counters["play_allocs/match"] = static_cast<double>(sum.PlayAllocations) / matches;
    state.counters["end_allocs/match"] = static_cast<double>(sum.EndAllocations) / matches;
    state.counters["allocs/frame"] =
        static_cast<double>(sum.PlayAllocations + sum.EndAllocations) / sum.Frames;
}

BENCHMARK(BM_GameViewFrameHeadless)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameViewFrameDrawn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameViewWholeMatchDrawn)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
