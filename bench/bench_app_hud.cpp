// One frame of a running match with its HUD, on the real shell booted headless (its own save
// folder, a fixed clock): the last level, ten seconds in, with the force bar and the clock moving
// and an item of the item bar counting down. The frame is the shell (the HUD tick with the force
// bar, the clock, the item bar), the scene (the match view's frame, the canvas's input and layout)
// and the tweens; then the same with the drawing submitted (not waited for). Heap allocations per
// frame once warm.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/dev/ShellHarness.h"
#include "app/shell/App.h"
#include "core/Levels.h"
#include "game/match/GameView.h"
#include "game/progress/Items.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "platform/Node.h"
#include "platform/Scene.h"

#include "bench/AllocationCounter.h"

namespace {

using namespace Ovalisk;

std::unique_ptr<Game::ShellHarness> harness;

constexpr int LastLevel = Core::Levels::Count - 1;
constexpr int WarmFrames = 600;

bool MatchRunning() {
    Game::GameView* view = harness ? harness->Shell().View() : nullptr;
    return view && !view->Demo() && !view->Ended() && harness->Shell().ScreenName() == "hud";
}

// The last level with two items, the haste item in use.
bool StartMatch(std::string& error) {
    UI::App& app = harness->Shell();
    if (!harness->FramesUntil([&] { return app.ScreenName() == "menu"; }, 600)) {
        error = "the menu never opened";
        return false;
    }
    Game::SaveData& d = Game::Save::Data();
    d.tutorialDone = true;
    Game::Items::Add(Game::Items::Freeze, 1);
    Game::Items::Add(Game::Items::Haste, 1);
    UI::App::Match m;
    m.Level = LastLevel;
    m.Items = {Game::Items::Freeze, Game::Items::Haste};
    app.BeginMatch(m);
    harness->Frames(WarmFrames);
    if (Platform::Node* haste = app.CurrentScreen().Root ? app.CurrentScreen().Root->Find("Item 疾速鞭毛") : nullptr)
        harness->Tap(haste);
    harness->Frames(60);
    if (!MatchRunning()) {
        error = "the match did not run with its HUD";
        return false;
    }
    return true;
}

void HudFrames(benchmark::State& state, bool draw) {
    if (!MatchRunning()) {
        state.SkipWithError("no match");
        return;
    }
    Game::Boot& boot = harness->GetBoot();
    long long allocations = 0;
    int frames = 0;
    for (auto _ : state) {
        const long long before = Bench::Allocations();
        if (draw) {
            harness->Frames(1);
        } else {
            boot.Shell().Frame(Game::ShellHarness::FrameSeconds, false);
            boot.Stage().GetScene().Update(Game::ShellHarness::FrameSeconds);
            boot.Stage().Advance(Game::ShellHarness::FrameSeconds);
        }
        allocations += Bench::Allocations() - before;
        ++frames;
        if (!MatchRunning()) {
            state.SkipWithError("the match ended during the measurement");
            break;
        }
    }
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0;
}

void BM_HudMatchFrameUpdate(benchmark::State& state) { HudFrames(state, false); }
BENCHMARK(BM_HudMatchFrameUpdate)->Unit(benchmark::kMicrosecond)->Iterations(1200);

void BM_HudMatchFrameWithDrawing(benchmark::State& state) { HudFrames(state, true); }
BENCHMARK(BM_HudMatchFrameWithDrawing)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace

// The shell is started before and stopped after the benchmarks, while the GL driver is alive.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::string error;
    Game::ShellHarness::PrepareData(std::filesystem::temp_directory_path() / "ovalisk-bench-hud", error);
    harness = std::make_unique<Game::ShellHarness>();
    if (!harness->Start(error) || !StartMatch(error)) {
        std::fprintf(stderr, "bench_app_hud: %s\n", error.c_str());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    harness.reset();
    return 0;
}
