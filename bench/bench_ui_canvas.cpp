/*
 * Measures what a canvas costs per frame on a screen that stays the same and on one where a single
 * panel fades. Each benchmark builds its own scene and canvas through the same fixture, but all of
 * them share one hidden window and its GL context. Untimed warm-up calls come first, then the
 * allocation counter is read before and after the timed loop. The reported rebuild, change and
 * allocation counts are totals over the whole loop, not averages per frame.
 */
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "platform/FontLibrary.h"
#include "platform/Scene.h"
#include "platform/UICanvas.h"
#include "platform/UICanvasGroup.h"
#include "platform/UIClip.h"
#include "platform/UIGraphic.h"
#include "platform/UIImage.h"
#include "platform/UIText.h"
#include "platform/Window.h"
#include "ui/DesignBox.h"

#include "bench/AllocationCounter.h"
#include "bench/BenchWindow.h"

using namespace Ovalisk;
using Platform::UIRect;

namespace {

// The window is made on the first call and reused by every later one. Without a GL context nothing
// here can run, so failure ends the process.
Platform::Window& SharedWindow() {
    static std::unique_ptr<Platform::Window> window = [] {
        // Must precede the window's creation to have an effect. The final 0 keeps a driver already
        // set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string error;
        auto w = Bench::HiddenWindow(1200, 540, error);
        if (!w) {
            std::fprintf(stderr, "no GL context: %s\n", error.c_str());
            std::abort();
        }
        return w;
    }();
    return *window;
}

// A screen of about 200 nodes: a header, a scrolling list of 30 cards (box, icon, two labels,
// a button box), a few faded panels.
void BuildScreen(Platform::UICanvas& canvas) {
    std::string error;
    Platform::Font* font = Platform::FontLibrary::Shared().Get("Body", error);
    Platform::Node* root = canvas.GetNode();
    UIRect* list = UIRect::Create(root, "List");
    list->SizeDelta = {1600, 900};
    list->GetNode()->AddComponent<Platform::UIClip>();
    // Each pass adds five nodes (card, icon, two labels, button), 150 in all.
    for (int i = 0; i < 30; ++i) {
        UIRect* card = UIRect::Create(list->GetNode(), "Card");
        card->SizeDelta = {1500, 120};
        // Cards are 120 high and 140 apart, leaving gaps of 20. Card 0 sits at 400 and card 29 at
        // 400 - 4060 = -3660, so the column is far longer than the 900-high list that clips it.
        card->AnchoredPosition = {0, 400.0f - 140 * i};
        auto* box = card->GetNode()->AddComponent<UI::DesignBox>();
        box->HasFill = true;
        box->Radius = {24, 24, 24, 24};
        box->StrokeWidth = 2;
        box->Shadows.push_back({0, {0, 0, 0, 0.5f}, {0, 6}, 16, 0});
        UIRect* icon = UIRect::Create(card->GetNode(), "Icon");
        icon->SizeDelta = {90, 90};
        icon->AnchoredPosition = {-680, 0};
        icon->GetNode()->AddComponent<Platform::UIImage>();
        for (int k = 0; k < 2; ++k) {
            UIRect* label = UIRect::Create(card->GetNode(), "Label");
            label->SizeDelta = {600, 50};
            label->AnchoredPosition = {-200, k == 0 ? 25.0f : -25.0f};
            auto* text = label->GetNode()->AddComponent<Platform::UIText>();
            text->SetFont(font);
            text->SetFontSize(36);
            // The first label differs from card to card, while the second is the same text on all
            // of them.
            text->SetText(k == 0 ? "第 " + std::to_string(i + 1) + " 关 · 三星" : "奖励 1,250 金币");
        }
        UIRect* button = UIRect::Create(card->GetNode(), "Btn");
        button->SizeDelta = {220, 80};
        button->AnchoredPosition = {600, 0};
        auto* b = button->GetNode()->AddComponent<UI::DesignBox>();
        b->HasFill = true;
        b->Ellipse = true;
    }
    for (int i = 0; i < 20; ++i) {
        UIRect* panel = UIRect::Create(root, "Panel");
        panel->SizeDelta = {100, 100};
        panel->AnchoredPosition = {-1100.0f + 110 * i, 480};
        // Each panel has a group of its own, so one can be faded without touching the other 19.
        panel->GetNode()->AddComponent<Platform::UICanvasGroup>()->Alpha = 0.6f;
        panel->GetNode()->AddComponent<UI::DesignBox>()->HasFill = true;
    }
}

// The test screen on a canvas of the shared window's size, the window's framebuffer bound.
struct TestScreen {
    Platform::Scene Scene;
    Platform::UICanvas* Canvas;

    TestScreen() {
        Platform::Window& window = SharedWindow();
        // The context has to be current before any GL work done for the canvas.
        window.MakeCurrent();
        Canvas = Platform::UICanvas::Create(Scene);
        Canvas->SetScreenSize(window.DrawableWidth(), window.DrawableHeight());
        BuildScreen(*Canvas);
        // The benchmarks never bind a target themselves; their Render calls rely on this one.
        window.BindFramebuffer();
    }
};

// One frame of a screen nothing changed on: layout check, no mesh rebuilt, the batches drawn.
void BM_UnchangedScreenFrame(benchmark::State& state) {
    TestScreen screen;
    Platform::UICanvas* canvas = screen.Canvas;
    // Builds the meshes outside the measurement, so that a rebuild counted later is one the
    // unchanged screen caused.
    for (int i = 0; i < 3; ++i) canvas->Render();
    // Drains the warm-up's GL work, which the first timed frame would otherwise wait for.
    glFinish();

    long rebuilt = 0;
    long long before = Ovalisk::Bench::Allocations();
    for (auto _ : state) {
        canvas->Render();
        // Waits until the commands have completed, so the time covers the drawing itself and not
        // just its submission.
        glFinish();
        rebuilt += canvas->LastFrame().MeshesRebuilt;
    }
    long long allocated = Ovalisk::Bench::Allocations() - before;
    state.counters["graphics"] = canvas->LastFrame().Graphics;
    state.counters["batches"] = canvas->LastFrame().Batches;
    state.counters["meshes_rebuilt"] = static_cast<double>(rebuilt);
    state.counters["allocations"] = static_cast<double>(allocated);
}
BENCHMARK(BM_UnchangedScreenFrame)->Unit(benchmark::kMicrosecond);

// The same screen with one panel fading: nothing rebuilt, the batches recomposed once a frame.
void BM_FadingScreenFrame(benchmark::State& state) {
    TestScreen screen;
    Platform::UICanvas* canvas = screen.Canvas;
    // The name must match the one BuildScreen gives its panels, because the result is used
    // unchecked.
    auto* group = screen.Scene.Root().Find("Panel")->GetComponent<Platform::UICanvasGroup>();
    for (int i = 0; i < 3; ++i) {
        group->Alpha = 0.5f + 0.1f * static_cast<float>(i);
        canvas->Render();
    }
    long rebuilt = 0, frame = 0;
    long long before = Ovalisk::Bench::Allocations();
    for (auto _ : state) {
        // Alternates between 0.5 and 0.9, so every frame brings a real change. The warm-up ended
        // on 0.7, so the first timed frame differs as well.
        group->Alpha = 0.5f + 0.4f * static_cast<float>(frame++ % 2);
        canvas->Render();
        glFinish();
        rebuilt += canvas->LastFrame().MeshesRebuilt;
    }
    long long allocated = Ovalisk::Bench::Allocations() - before;
    state.counters["meshes_rebuilt"] = static_cast<double>(rebuilt);
    state.counters["allocations"] = static_cast<double>(allocated);
}
BENCHMARK(BM_FadingScreenFrame)->Unit(benchmark::kMicrosecond);

// The canvas's own share of an unchanged frame: the layout walk and the change check, no GL.
void BM_UnchangedScreenRefresh(benchmark::State& state) {
    TestScreen screen;
    Platform::UICanvas* canvas = screen.Canvas;
    // One full render comes first, so that the refreshes start from a screen already drawn.
    canvas->Render();
    for (int i = 0; i < 3; ++i) canvas->Refresh();
    long changed = 0;
    long long before = Ovalisk::Bench::Allocations();
    // Counts the refreshes that report a change; anything above zero means the canvas saw one on
    // an untouched screen.
    for (auto _ : state) changed += canvas->Refresh() ? 1 : 0;
    // Read before the counters below, which allocate.
    long long allocated = Ovalisk::Bench::Allocations() - before;
    state.counters["changed"] = static_cast<double>(changed);
    state.counters["allocations"] = static_cast<double>(allocated);
}
BENCHMARK(BM_UnchangedScreenRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
