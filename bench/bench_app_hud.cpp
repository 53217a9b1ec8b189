// What the match HUD costs on top of the bare match, on the real shell booted headless (a hidden
// window, its own save folder, a fixed clock), over the last level (index 49) ten seconds into
// the match, with the freeze and haste items on the item bar and the haste counting down:
// - building the HUD (the screen, the force bar, the legends) and its first frame;
// - one whole frame of the match with its HUD: the shell (the HUD tick: clock, force bar,
//   legends), the scene (the match's input, simulation and AI, the canvas) and the tweens, without
//   the drawing, then with the drawing submitted. Heap allocations per frame once warm;
// - the same frame with the bare field, so the HUD's own share shows as the difference.
// Each measure plays a fresh match for a fixed number of frames, so that every measured frame is
// one of a running match.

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

constexpr int Level = Core::Levels::Count - 1;
constexpr int WarmFrames = 600;

std::unique_ptr<Game::ShellHarness> harness;

Game::ShellHarness* Shell() {
    return harness.get();
}

bool Boot(std::string& error) {
    if (!Game::ShellHarness::PrepareData(std::filesystem::temp_directory_path() / "ovalisk-bench-hud", error))
        return false;
    harness = std::make_unique<Game::ShellHarness>();
    if (!harness->Start(error)) return false;
    if (!harness->FramesUntil([] { return harness->Shell().ScreenName() != "splash"; }, 900)) {
        error = "the splash never ended";
        return false;
    }
    Game::SaveData& d = Game::Save::Data();
    d.consent = true;
    d.tutorialDone = true;
    d.unlocked = 50;
    return true;
}

bool StartMatch(bool hud) {
    Game::ShellHarness* h = Shell();
    if (!h) return false;
    UI::App& app = h->Shell();
    UI::App::Match m;
    m.Level = Level;
    m.Items = {Game::Items::Freeze, Game::Items::Haste};
    Game::Items::Add(Game::Items::Freeze, 1);
    Game::Items::Add(Game::Items::Haste, 1);
    Game::Save::Data().stamina = 5;
    app.BeginMatch(m);
    if (!app.CurrentMatch() || !app.View()) return false;
    if (!hud) app.ClearScreen();
    h->Frames(WarmFrames);
    if (hud) {
        Platform::Node* haste = app.CurrentScreen().Root ? app.CurrentScreen().Root->Find("Item 疾速鞭毛") : nullptr;
        if (!h->Tap(haste)) return false;
        // The ring and its countdown draw from here on; their first frames size the canvas's batches.
        h->Frames(WarmFrames / 2);
    }
    return true;
}

void BM_BuildHud(benchmark::State& state) {
    if (!StartMatch(false)) {
        state.SkipWithError("no match");
        return;
    }
    UI::App& app = Shell()->Shell();
    for (auto _ : state) {
        app.BuildHud(*app.CurrentMatch());
        Shell()->Frames(1);
    }
}
BENCHMARK(BM_BuildHud)->Iterations(50)->Unit(benchmark::kMillisecond);

void MatchFrames(benchmark::State& state, bool hud, bool draw) {
    if (!StartMatch(hud)) {
        state.SkipWithError("no match");
        return;
    }
    Game::Boot& boot = Shell()->GetBoot();
    long long allocations = 0;
    int frames = 0;
    for (auto _ : state) {
        const long long before = Bench::Allocations();
        if (draw) {
            Shell()->Frames(1);
        } else {
            boot.Shell().Frame(Game::ShellHarness::FrameSeconds, false);
            boot.Stage().GetScene().Update(Game::ShellHarness::FrameSeconds);
            boot.Stage().Advance(Game::ShellHarness::FrameSeconds);
        }
        allocations += Bench::Allocations() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    const Game::GameView* view = boot.Shell().View();
    state.counters["match_seconds"] = view ? view->Clock() : 0;
    if (!view || view->Ended()) state.SkipWithError("the match ended while measured");
}

void BM_HudFrameUpdate(benchmark::State& state) { MatchFrames(state, true, false); }
BENCHMARK(BM_HudFrameUpdate)->Iterations(1200)->Unit(benchmark::kMicrosecond);

void BM_HudFrameWithDrawing(benchmark::State& state) { MatchFrames(state, true, true); }
BENCHMARK(BM_HudFrameWithDrawing)->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_BareFieldFrameUpdate(benchmark::State& state) { MatchFrames(state, false, false); }
BENCHMARK(BM_BareFieldFrameUpdate)->Iterations(1200)->Unit(benchmark::kMicrosecond);

void BM_BareFieldFrameWithDrawing(benchmark::State& state) { MatchFrames(state, false, true); }
BENCHMARK(BM_BareFieldFrameWithDrawing)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

// The shell is started before and stopped after the benchmarks, while the GL driver is alive.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::string error;
    if (!Boot(error)) {
        std::fprintf(stderr, "bench_app_hud: %s\n", error.c_str());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    harness.reset();
    return 0;
}
