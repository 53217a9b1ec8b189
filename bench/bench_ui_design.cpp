// Building a design document into a screen and drawing it. Run headless:
//   SDL_VIDEODRIVER=offscreen OVALISK_RESOURCES=resources bench_ui_design
// Counters: nodes of the design; for a frame of an unchanged screen, meshes rebuilt and heap
// allocations during the scene update and during drawing.

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/RenderTarget.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/UICanvas.h"
#include "platform/UIGraphic.h"
#include "platform/Window.h"
#include "ui/Backdrop.h"
#include "ui/DesignUI.h"
#include "ui/UiShots.h"

#include "bench/AllocationCounter.h"
#include "bench/BenchDesigns.h"
#include "bench/BenchWindow.h"

namespace {

using namespace Ovalisk;

constexpr int ScreenW = 2400, ScreenH = 1080;

Platform::Window& SharedWindow() {
    static std::unique_ptr<Platform::Window> window = [] {
        std::string error;
        auto w = Bench::HiddenWindow(320, 180, error);
        if (!w) {
            std::fprintf(stderr, "no GL context: %s\n", error.c_str());
            std::abort();
        }
        return w;
    }();
    return *window;
}

struct Stage {
    std::unique_ptr<Platform::RenderTarget> Target;
    Platform::Scene Scene;
    Platform::UICanvas* Canvas = nullptr;

    Stage() {
        SharedWindow().MakeCurrent();
        std::string error;
        Target = Platform::RenderTarget::Create(ScreenW, ScreenH, Platform::TextureFormat::RGBA8, error);
        Canvas = Platform::UICanvas::Create(Scene);
        Canvas->SetScreenSize(ScreenW, ScreenH);
    }

    void Frame() {
        Scene.Update(1.0f / 60);
        Target->Bind();
        Platform::Renderer::Clear({0, 0, 0, 1});
        Canvas->Render();
        UI::Backdrop::ServeSnapshots(ScreenW, ScreenH);
        Target->Unbind();
    }
};

void Finish() {
    std::array<uint8_t, 4> pixel;
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
}

// Parse is cached after the first build, as in the game: this is the cost of opening a screen.
void BM_BuildLargestDesignAndDrawFirstFrame(benchmark::State& state) {
    Stage stage;
    size_t nodes = 0;
    for (auto _ : state) {
        UI::DesignUI::Screen screen = UI::DesignUI::Build(Bench::LargestDesign(), stage.Canvas->GetNode(), true);
        if (!screen.Ok()) {
            state.SkipWithError(screen.Error.c_str());
            return;
        }
        nodes = screen.Doc->nodes.size();
        stage.Frame();
        Finish();
        state.PauseTiming();
        screen.Root->Destroy();
        stage.Scene.FlushDestroyed();
        state.ResumeTiming();
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    state.SetLabel(Bench::LargestDesign());
}
BENCHMARK(BM_BuildLargestDesignAndDrawFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnchangedScreenFrame(benchmark::State& state) {
    Stage stage;
    UI::DesignUI::Screen screen = UI::DesignUI::Build(Bench::LargestDesign(), stage.Canvas->GetNode(), true);
    // Let glows render and snapshots arrive; afterwards nothing should change.
    for (int i = 0; i < 4; ++i) stage.Frame();
    long frames = 0, updateAllocs = 0, renderAllocs = 0, rebuilt = 0;
    for (auto _ : state) {
        uint64_t meshes = Platform::UIGraphic::RebuildCount();
        long long before = Ovalisk::Bench::Allocations();
        stage.Scene.Update(1.0f / 60);
        long updated = Ovalisk::Bench::Allocations();
        stage.Target->Bind();
        Platform::Renderer::Clear({0, 0, 0, 1});
        stage.Canvas->Render();
        UI::Backdrop::ServeSnapshots(ScreenW, ScreenH);
        stage.Target->Unbind();
        updateAllocs += updated - before;
        renderAllocs += Ovalisk::Bench::Allocations() - updated;
        rebuilt += static_cast<long>(Platform::UIGraphic::RebuildCount() - meshes) +
                   stage.Canvas->LastFrame().MeshesRebuilt;
        ++frames;
        Finish();
    }
    // The update's allocations include the scene's own per-frame list of live components.
    state.counters["update_allocs"] = frames ? static_cast<double>(updateAllocs) / frames : 0;
    state.counters["render_allocs"] = frames ? static_cast<double>(renderAllocs) / frames : 0;
    state.counters["meshes_rebuilt"] = frames ? static_cast<double>(rebuilt) / frames : 0;
    state.SetLabel(Bench::LargestDesign());
}
BENCHMARK(BM_UnchangedScreenFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
