// One frame of a match of the last level (index 49) on the real shell booted headless, with the
// item bar at its busiest: the haste item counting down (its ring redrawn every frame) and the
// shield item waiting for a target cell (its ring pulsing). The bar stands in a layer of its own
// design in place of the HUD. Measured: the shell, the scene (the match frame, the canvas's input
// and layout) and the tweens, without and with the drawing submitted; heap allocations per frame
// once warm. Both runs together stay inside the haste's thirty seconds.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/dev/ShellHarness.h"
#include "app/shell/App.h"
#include "game/match/GameView.h"
#include "game/progress/Items.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "platform/Scene.h"
#include "ui/DesignButton.h"

#include "bench/AllocationCounter.h"

namespace {

using namespace Ovalisk;

constexpr int LastLevel = 49;

std::unique_ptr<Game::ShellHarness> harness;

// The last level with the haste item counting down and the shield item waiting for its cell.
bool StartMatch(std::string& error) {
    UI::App& app = harness->Shell();
    if (!harness->FramesUntil([&] { return app.ScreenName() != "splash"; }, 600)) {
        error = "the splash never ended";
        return false;
    }
    Game::Save::Data().consent = true;
    UI::App::Match m;
    m.Level = LastLevel;
    m.Items = {Game::Items::Haste, Game::Items::Wall};
    app.BeginMatch(m);
    UI::App::Tick tick =
        app.View() ? app.BuildItemBar(app.OpenScreen("itembar", {"Root · 道具栏"}), *app.CurrentMatch()) : nullptr;
    if (!tick) {
        error = "no item bar";
        return false;
    }
    app.SetTick(std::move(tick));
    harness->Frames(60);
    for (int id : m.Items) {
        Platform::Node* button = app.CurrentScreen().Root->Find("Item " + Game::Items::All[id].Name);
        auto* press = button ? button->GetComponent<UI::DesignButton>() : nullptr;
        if (!press) {
            error = "no button for item " + std::to_string(id);
            return false;
        }
        press->OnClick();
    }
    return true;
}

void ItemBarFrames(benchmark::State& state, bool draw) {
    Game::ShellHarness* h = harness.get();
    if (!h || !h->Shell().View()) {
        state.SkipWithError("no match");
        return;
    }
    Game::Boot& boot = h->GetBoot();
    h->Frames(240);
    long long allocations = 0;
    int frames = 0;
    for (auto _ : state) {
        const long long before = Bench::Allocations();
        if (draw) {
            h->Frames(1);
        } else {
            boot.Shell().Frame(Game::ShellHarness::FrameSeconds, false);
            boot.Stage().GetScene().Update(Game::ShellHarness::FrameSeconds);
            boot.Stage().Advance(Game::ShellHarness::FrameSeconds);
        }
        allocations += Bench::Allocations() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["picking"] = h->Shell().View()->PickCell ? 1 : 0;
    state.counters["ended"] = h->Shell().View()->Ended() ? 1 : 0;
}

void BM_ItemBarMatchFrameUpdate(benchmark::State& state) { ItemBarFrames(state, false); }
BENCHMARK(BM_ItemBarMatchFrameUpdate)->Iterations(500)->Unit(benchmark::kMicrosecond);

void BM_ItemBarMatchFrameWithDrawing(benchmark::State& state) { ItemBarFrames(state, true); }
BENCHMARK(BM_ItemBarMatchFrameWithDrawing)->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace

// The shell is started before and stopped after the benchmarks, while the GL driver is alive.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::string error;
    Game::ShellHarness::PrepareData(std::filesystem::temp_directory_path() / "ovalisk-bench-itembar", error);
    harness = std::make_unique<Game::ShellHarness>();
    if (!harness->Start(error) || !StartMatch(error)) {
        std::fprintf(stderr, "bench_app_itembar: %s\n", error.c_str());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    harness.reset();
    return 0;
}
