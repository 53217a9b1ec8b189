// One frame of a match of the last level (index 49) on the real shell booted headless, with the
// item bar at its busiest: the haste item counting down (its ring redrawn every frame) and the
// shield item waiting for a target cell (its ring pulsing). The bar stands in a layer of its own
// design in place of the HUD. Measured: the shell, the scene (the match frame, the canvas's input
// and layout) and the tweens, without and with the drawing submitted; heap allocations per frame
// once warm. Both runs together stay inside the haste's thirty seconds.

#include <benchmark/benchmark.h>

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

// The shell in the match, or nullptr when it could not be started.
Game::ShellHarness* Match() {
    static std::unique_ptr<Game::ShellHarness> harness = []() -> std::unique_ptr<Game::ShellHarness> {
        std::string error;
        auto h = std::make_unique<Game::ShellHarness>();
        if (!Game::ShellHarness::PrepareData(std::filesystem::temp_directory_path() / "ovalisk-bench-itembar", error) ||
            !h->Start(error))
            return nullptr;
        UI::App& app = h->Shell();
        h->FramesUntil([&] { return app.ScreenName() != "splash"; }, 600);
        Game::Save::Data().consent = true;
        UI::App::Match m;
        m.Level = LastLevel;
        m.Items = {Game::Items::Haste, Game::Items::Wall};
        app.BeginMatch(m);
        if (!app.View()) return nullptr;
        UI::App::Tick tick = app.BuildItemBar(app.OpenScreen("itembar", {"Root · 道具栏"}), *app.CurrentMatch());
        if (!tick) return nullptr;
        app.SetTick(std::move(tick));
        h->Frames(60);
        for (int id : m.Items) {
            Platform::Node* button = app.CurrentScreen().Root->Find("Item " + Game::Items::All[id].Name);
            auto* press = button ? button->GetComponent<UI::DesignButton>() : nullptr;
            if (!press) return nullptr;
            press->OnClick();
        }
        return h;
    }();
    return harness.get();
}

void ItemBarFrames(benchmark::State& state, bool draw) {
    Game::ShellHarness* h = Match();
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
