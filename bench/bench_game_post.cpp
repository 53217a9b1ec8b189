// A whole drawn frame of a match of the last level (index 49) at 2400 x 1080, GPU work included:
// the frame's CPU side, the field drawn into the post-processing stage, bloom and vignette into the
// window, then a glFinish so the software driver's rasterising is inside the timing. The plain
// variant draws the same field straight into the window; the half-float one keeps the scene in
// RGBA16F instead of the packed format, to weigh the two in one run. Alongside: the bloom chain's
// share of the frame (timed apart with a glFinish between the field and the chain), the chain's
// memory traffic as the stage counts it, and heap allocations per frame. The software driver
// rasterises on its own threads, so besides wall time the frame and the chain are measured in CPU
// time of the whole process, which a loaded machine disturbs much less.

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/Fac.h"
#include "core/Levels.h"
#include "game/draw/FieldCamera.h"
#include "game/draw/PostProcess.h"
#include "game/draw/VectorBatch.h"
#include "game/match/GameView.h"
#include "game/match/MatchLabels.h"
#include "platform/Camera.h"
#include "platform/FontLibrary.h"
#include "platform/Node.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/Texture.h"
#include "platform/Window.h"

#include "bench/AllocationCounter.h"
#include "bench/BenchWindow.h"

namespace {

using namespace Ovalisk;
using Clock = std::chrono::steady_clock;

// CPU seconds of every thread of the process, the driver's rasterisers included.
double ProcessCpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Wall and process CPU seconds of a stretch of work.
struct Cost {
    double Wall = 0;
    double Cpu = 0;
    Cost& operator+=(const Cost& c) {
        Wall += c.Wall;
        Cpu += c.Cpu;
        return *this;
    }
};

class Timer {
public:
    Timer() : _wall(Clock::now()), _cpu(ProcessCpu()) {}
    Cost Elapsed() const {
        return {std::chrono::duration<double>(Clock::now() - _wall).count(), ProcessCpu() - _cpu};
    }

private:
    Clock::time_point _wall;
    double _cpu;
};

constexpr int Width = 2400;
constexpr int Height = 1080;
constexpr float FrameDt = 1.0f / 60;
constexpr int LastLevel = 49;

Platform::Window& SharedWindow() {
    static std::unique_ptr<Platform::Window> window = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string error;
        auto w = Bench::HiddenWindow(Width, Height, error);
        if (!w || !Platform::FontLibrary::Shared().OpenAll(error)) {
            std::fprintf(stderr, "no GL context or fonts: %s\n", error.c_str());
            std::abort();
        }
        return w;
    }();
    return *window;
}

// A match of the last level some seconds in, the player linked out from each own cell, on the
// screen's camera with the stage of the game's frame.
class Stage {
public:
    explicit Stage(Platform::TextureFormat sceneFormat) {
        SharedWindow().MakeCurrent();
        _cam = Game::FieldCamera::Setup(_scene);
        _cam->SetViewport(Width, Height);
        _cam->OrthoHalfHeight = 380;
        _post = Game::PostProcess::Setup(_scene);
        _post->SceneFormat = sceneFormat;
        Start();
    }

    void Step() {
        _view->Frame(FrameDt);
        if (_view->Ended()) Start();
    }

    // Draws the frame into the window and waits for the driver; returns the cost of the bloom
    // chain and composite (nothing without post-processing).
    Cost Draw(bool post) {
        SharedWindow().BindFramebuffer();
        if (post) _post->Begin(Width, Height, _cam->Background);
        if (!post) Platform::Renderer::Clear(_cam->Background);
        Game::VectorBatch::SubmitAll(_renderer);
        Game::MatchLabels::SubmitAll(_renderer);
        _renderer.Flush(*_cam);
        glFinish();
        if (!post) return {};
        const Timer chain;
        _post->End();
        glFinish();
        return chain.Elapsed();
    }

    const Game::PostProcess& Post() const { return *_post; }

private:
    void Start() {
        if (_view != nullptr) {
            _view->GetNode()->Destroy();
            _scene.FlushDestroyed();
        }
        _view = Game::GameView::Create(_scene.Root(), Core::Levels::All()[LastLevel], *_cam, false);
        Core::World& w = *_view->World();
        for (Core::Cell& c : w.Cells) {
            if (c.Faction != Core::Fac::Player) continue;
            if (Core::Cell* target = w.CellNear(c.X, c.Y, 400, &c))
                w.CreateTentacle(c, *target, Core::Fac::Player);
        }
        for (int i = 0; i < 4 * 60 && !_view->Ended(); ++i) _view->Frame(FrameDt);
    }

    Platform::Scene _scene;
    Platform::Camera* _cam = nullptr;
    Game::PostProcess* _post = nullptr;
    Platform::Renderer _renderer;
    Game::GameView* _view = nullptr;
};

void Run(benchmark::State& state, bool post,
         Platform::TextureFormat sceneFormat = Platform::TextureFormat::R11G11B10F) {
    Stage stage(sceneFormat);
    for (int i = 0; i < 10; ++i) {
        stage.Step();
        stage.Draw(post);
    }
    if (post && !stage.Post().Available()) {
        state.SkipWithError(("no post-processing: " + stage.Post().Error()).c_str());
        return;
    }
    Cost chain;
    Cost total;
    const long long before = Bench::Allocations();
    for (auto _ : state) {
        const Timer frame;
        stage.Step();
        chain += stage.Draw(post);
        total += frame.Elapsed();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["fps"] = frames / total.Wall;
    state.counters["cpu_ms"] = 1000 * total.Cpu / frames;
    state.counters["allocs/frame"] = static_cast<double>(Bench::Allocations() - before) / frames;
    if (!post) return;
    const Game::PostProcess::Traffic& traffic = stage.Post().LastTraffic();
    state.counters["chain_share_%"] = 100 * chain.Wall / total.Wall;
    state.counters["chain_ms"] = 1000 * chain.Wall / frames;
    state.counters["chain_cpu_share_%"] = 100 * chain.Cpu / total.Cpu;
    state.counters["chain_cpu_ms"] = 1000 * chain.Cpu / frames;
    state.counters["chain_MB"] = static_cast<double>(traffic.Bytes()) / 1e6;
    state.counters["chain_Mtexels"] = static_cast<double>(traffic.TexelsRead + traffic.TexelsWritten) / 1e6;
    state.counters["passes"] = traffic.Passes;
}

void BM_MatchFrame2400WithPost(benchmark::State& state) {
    Run(state, true);
}
void BM_MatchFrame2400WithPostHalfFloatScene(benchmark::State& state) {
    Run(state, true, Platform::TextureFormat::RGBA16F);
}
void BM_MatchFrame2400Plain(benchmark::State& state) {
    Run(state, false);
}

BENCHMARK(BM_MatchFrame2400WithPost)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_MatchFrame2400WithPostHalfFloatScene)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_MatchFrame2400Plain)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
