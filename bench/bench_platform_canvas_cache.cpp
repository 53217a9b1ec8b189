// The canvas over a moving field at 2400 x 1080, drawing every graphic each frame (cached:0, the
// way the canvas drew before its layers) against showing the runs of still graphics from cached
// layers (cached:1). Run headless:
//   SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy OVALISK_RESOURCES=resources bench_platform_canvas_cache
// - BM_StillDesign: the committed design with the most nodes, nothing changing, over a field
//   whose colours change every frame;
// - BM_MenuOverDemo: the real main menu over the running demo match (its live cells are vectors
//   redrawn every frame), the shell and the scene stepped between frames.
// Counters, per frame: cpu_us, the calling thread's CPU time in UICanvas::Render called as the
// game calls it; warm_cpu_us, the same frame drawn once more at once (nothing changed, caches
// warm); wall_ms, Render and glFinish after a finished field, what the software driver
// takes to draw the UI (the time column: the thread's CPU time in Render, both kinds of frame);
// layers and direct, layers shown and graphics drawn directly; level_diff (cached:1 only), the
// largest channel difference between the two ways for the same frame.

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/dev/ShellHarness.h"
#include "app/shell/App.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "platform/RenderTarget.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/Screenshot.h"
#include "platform/UICanvas.h"
#include "ui/Backdrop.h"
#include "ui/BackdropBlurFeature.h"
#include "ui/DesignUI.h"
#include "ui/UiShots.h"

#include "bench/BenchDesigns.h"

namespace {

using namespace Ovalisk;

constexpr int ScreenW = 2400, ScreenH = 1080;

double ThreadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// Totals over the timed frames, reported per frame.
struct Totals {
    double CpuUs = 0, WarmUs = 0, WallMs = 0;
    long Layers = 0, Direct = 0, Frames = 0;

    // Render after the field's drawing: every other frame as the game calls it, right after the
    // field was submitted, for the CPU time; in between with the field finished first and the UI
    // waited for, for the time the driver takes to draw the UI alone. (A thread that has just
    // waited for the driver comes back to cold caches, which would count against the canvas.)
    double Render(Platform::UICanvas& canvas) {
        const bool timeDriver = (Frames++ & 1) != 0;
        if (timeDriver) glFinish();
        const auto w0 = std::chrono::steady_clock::now();
        const double c0 = ThreadCpuUs();
        canvas.Render();
        const double cpu = ThreadCpuUs() - c0;
        if (timeDriver) {
            glFinish();
            WallMs +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w0).count();
        } else {
            CpuUs += cpu;
            const double again = ThreadCpuUs();
            canvas.Render();
            WarmUs += ThreadCpuUs() - again;
        }
        Layers += canvas.LastFrame().CachedLayers;
        Direct += canvas.LastFrame().DirectItems;
        return cpu;
    }

    void Report(benchmark::State& state, const Platform::UICanvas& canvas) const {
        const double n = std::max<double>(static_cast<double>(Frames), 1);
        const double cpuFrames = std::max<double>(static_cast<double>(Frames / 2), 1);
        state.counters["cpu_us"] = CpuUs / cpuFrames;
        state.counters["warm_cpu_us"] = WarmUs / cpuFrames;
        state.counters["wall_ms"] = WallMs / std::max<double>(static_cast<double>(Frames - Frames / 2), 1);
        state.counters["layers"] = static_cast<double>(Layers) / n;
        state.counters["direct"] = static_cast<double>(Direct) / n;
        state.counters["graphics"] = canvas.LastFrame().Graphics;
    }
};

// The largest channel difference between drawing one frame from the layers and drawing the same
// frame graphic by graphic; `frame` draws the field and the canvas into the bound target.
int LevelDifference(Platform::UICanvas& canvas, const std::function<void()>& frame) {
    frame();
    Platform::Image cached = Platform::Screenshot::ReadRgba8();
    canvas.SetCaching(false);
    frame();
    Platform::Image direct = Platform::Screenshot::ReadRgba8();
    canvas.SetCaching(true);
    if (cached.Rgba.size() != direct.Rgba.size() || cached.Rgba.empty()) return 256;
    int worst = 0;
    for (size_t i = 0; i < cached.Rgba.size(); ++i) {
        if (i % 4 != 3) worst = std::max(worst, std::abs(int(cached.Rgba[i]) - int(direct.Rgba[i])));
    }
    return worst;
}

// A field that changes every frame: two colours that drift, split where the edge moves.
void DrawField(int frame) {
    const float k = static_cast<float>(frame % 60) / 60;
    Platform::Renderer::Clear({0.1f + 0.5f * k, 0.25f, 0.6f - 0.4f * k, 1});
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, ScreenW / 3 + (frame % 60) * 20, ScreenH);
    Platform::Renderer::Clear({0.9f, 0.5f * k, 0.2f, 1});
    glDisable(GL_SCISSOR_TEST);
}

// The real shell, booted headless and left on the menu over its demo match; its GL context is the
// one every benchmark here draws with.
Game::ShellHarness* MenuShell() {
    static std::unique_ptr<Game::ShellHarness> harness = []() -> std::unique_ptr<Game::ShellHarness> {
        std::string error;
        Game::ShellHarness::PrepareData(std::filesystem::temp_directory_path() / "ovalisk-bench-canvas-cache",
                                        error);
        auto h = std::make_unique<Game::ShellHarness>();
        if (!h->Start(error)) {
            std::fprintf(stderr, "no shell: %s\n", error.c_str());
            return nullptr;
        }
        UI::App& app = h->Shell();
        h->FramesUntil([&] { return app.ScreenName() != "splash"; }, 600);
        Game::Save::Data().consent = true;
        app.ShowMenu();
        h->Frames(240);
        return h;
    }();
    return harness.get();
}

void BM_StillDesign(benchmark::State& state) {
    const bool caching = state.range(0) != 0;
    Game::ShellHarness* shell = MenuShell();
    if (!shell) {
        state.SkipWithError("no shell");
        return;
    }
    shell->GetBoot().Stage().GetWindow().MakeCurrent();
    std::string error;
    auto target = Platform::RenderTarget::Create(ScreenW, ScreenH, Platform::TextureFormat::RGBA8, error);
    Platform::Scene scene;
    Platform::UICanvas* canvas = Platform::UICanvas::Create(scene);
    canvas->SetScreenSize(ScreenW, ScreenH);
    canvas->SetCaching(caching);
    UI::DesignUI::Screen screen = UI::DesignUI::Build(Bench::LargestDesign(), canvas->GetNode(), true);
    if (!target || !screen.Ok()) {
        state.SkipWithError(target ? screen.Error.c_str() : error.c_str());
        return;
    }
    int frame = 0;
    auto drawFrame = [&] {
        DrawField(frame);
        canvas->Render();
        UI::Backdrop::ServeSnapshots(ScreenW, ScreenH);
    };
    target->Bind();
    // Glows render and snapshots arrive; afterwards nothing changes.
    for (int i = 0; i < 8; ++i, ++frame) {
        scene.Update(1.0f / 60);
        drawFrame();
    }
    if (caching) {
        state.counters["level_diff"] = LevelDifference(*canvas, drawFrame);
        for (int i = 0; i < 4; ++i) drawFrame();
    }
    Totals totals;
    for (auto _ : state) {
        scene.Update(1.0f / 60);
        DrawField(++frame);
        state.SetIterationTime(totals.Render(*canvas) / 1e6);
        UI::Backdrop::ServeSnapshots(ScreenW, ScreenH);
    }
    target->Unbind();
    totals.Report(state, *canvas);
    state.SetLabel(Bench::LargestDesign());
}
BENCHMARK(BM_StillDesign)
    ->ArgName("cached")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(60)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_MenuOverDemo(benchmark::State& state) {
    Game::ShellHarness* shell = MenuShell();
    if (!shell || shell->Shell().ScreenName() != "menu") {
        state.SkipWithError("no menu");
        return;
    }
    Game::Boot& boot = shell->GetBoot();
    Platform::UICanvas& canvas = boot.Canvas();
    canvas.SetCaching(state.range(0) != 0);
    std::string error;
    auto target = Platform::RenderTarget::Create(ScreenW, ScreenH, Platform::TextureFormat::RGBA8, error);
    if (!target) {
        state.SkipWithError(error.c_str());
        return;
    }
    canvas.SetScreenSize(ScreenW, ScreenH);
    auto step = [&] {
        boot.Shell().Frame(Game::ShellHarness::FrameSeconds, false);
        boot.Stage().GetScene().Update(Game::ShellHarness::FrameSeconds);
        boot.Stage().Advance(Game::ShellHarness::FrameSeconds);
    };
    // The frame of the game up to the canvas: the match, its post-processing, the live blur.
    auto field = [&] {
        boot.Stage().RenderTo(ScreenW, ScreenH);
        if (UI::BackdropBlurFeature::ShouldRun(true))
            UI::BackdropBlurFeature::Execute(ScreenW, ScreenH, error);
    };
    auto drawFrame = [&] {
        field();
        canvas.Render();
        UI::Backdrop::ServeSnapshots(ScreenW, ScreenH);
    };
    target->Bind();
    for (int i = 0; i < 8; ++i) {
        step();
        drawFrame();
    }
    if (canvas.Caching()) {
        state.counters["level_diff"] = LevelDifference(canvas, drawFrame);
        for (int i = 0; i < 4; ++i) {
            step();
            drawFrame();
        }
    }
    Totals totals;
    for (auto _ : state) {
        step();
        field();
        state.SetIterationTime(totals.Render(canvas) / 1e6);
        UI::Backdrop::ServeSnapshots(ScreenW, ScreenH);
    }
    target->Unbind();
    totals.Report(state, canvas);
    canvas.SetCaching(true);
}
BENCHMARK(BM_MenuOverDemo)
    ->ArgName("cached")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(60)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
