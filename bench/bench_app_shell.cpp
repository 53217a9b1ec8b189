// The shell's costs, measured on the real shell booted headless (a hidden 2400 x 1080 window, its
// own save folder, a fixed clock):
// - start-up: Boot (window, GL context, services, canvas, shell) to the end of the splash's first
//   frame (and from the process's start to there), and the splash's loading work (designs, font
//   faces with their glyphs, shaders, the hand-over of the sounds and the cell atlas), each
//   measured once, as a fresh process pays them;
// - opening the main menu once the splash has preloaded: build, bind and its first frame, with the
//   glyphs that opening still had to render;
// - one frame of the menu over the running demo match: the shell, the scene (the demo's match
//   frame, the canvas's input and layout) and the tweens, without the drawing; then the same with
//   the drawing submitted (not waited for). Heap allocations per frame once warm;
// - opening the level map of a mid-game save, and one frame of it with its live route.

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/dev/ShellHarness.h"
#include "app/shell/App.h"
#include "app/shell/SplashLoader.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "platform/Font.h"
#include "platform/Scene.h"
#include "ui/Anim.h"
#include "ui/Fonts.h"

#include "bench/AllocationCounter.h"

namespace {

using namespace Ovalisk;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The harness is made on first use, before the shell's function-local statics (the tweens, the
// fonts), which come into being only once it runs. Static destruction would take them first and
// leave the harness's shell to tear down into freed memory, so main ends the harness instead.
std::unique_ptr<Game::ShellHarness>& HarnessSlot() {
    static std::unique_ptr<Game::ShellHarness> harness;
    return harness;
}

Game::ShellHarness& Harness() {
    std::unique_ptr<Game::ShellHarness>& harness = HarnessSlot();
    if (!harness) {
        std::string error;
        harness = std::make_unique<Game::ShellHarness>();
        Game::ShellHarness::PrepareData(std::filesystem::temp_directory_path() / "ovalisk-bench-shell",
                                        error);
    }
    return *harness;
}

int GlyphsRendered() {
    int n = 0;
    for (const char* face : UI::SplashLoader::Faces) {
        if (Platform::Font* f = UI::Fonts::TmpByName(face)) n += f->RenderedCount();
    }
    return n;
}

// Milliseconds since the kernel started this process (its loading and linking included), to the
// kernel's clock tick; -1 when /proc cannot tell.
double SinceProcessStartMs() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    if (!std::getline(stat, line)) return -1;
    // The fields after the command name (which may hold spaces); the start time is the 22nd field.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i) fields >> field;
    timespec now{};
    if (!fields || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    const double start = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return (static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9 - start) * 1000;
}

// Run it first in its process (the filter "Start") for the process-start figure to mean a start.
void BM_StartToFirstSplashFrame(benchmark::State& state) {
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::string error;
        if (!Harness().Start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        Harness().Frames(1);
        state.SetIterationTime(Ms(Clock::now() - t0) / 1000);
        state.counters["since_process_start_ms"] = SinceProcessStartMs();
    }
}
BENCHMARK(BM_StartToFirstSplashFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The splash loads one piece a frame; the frames that carry a load, less as many plain splash
// frames, are the loading work.
void BM_SplashLoading(benchmark::State& state) {
    if (!Harness().Running()) {
        state.SkipWithError("no shell");
        return;
    }
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Harness().Frames(UI::SplashLoader::Total - 1);
        const double loading = Ms(Clock::now() - t0);
        const auto t1 = Clock::now();
        Harness().Frames(UI::SplashLoader::Total - 1);
        const double plain = Ms(Clock::now() - t1);
        state.SetIterationTime((loading - plain) / 1000);
        state.counters["plain_frame_ms"] = plain / (UI::SplashLoader::Total - 1);
    }
}
BENCHMARK(BM_SplashLoading)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OpenMenu(benchmark::State& state) {
    if (!Harness().Running()) {
        state.SkipWithError("no shell");
        return;
    }
    UI::App& app = Harness().Shell();
    Harness().FramesUntil([&] { return app.ScreenName() != "splash"; }, 600);
    Game::Save::Data().consent = true;
    const int glyphsBefore = GlyphsRendered();
    bool first = true;
    for (auto _ : state) {
        app.ShowMenu();
        Harness().Frames(1);
        if (first) state.counters["glyphs_rendered_first_open"] = GlyphsRendered() - glyphsBefore;
        first = false;
    }
}
BENCHMARK(BM_OpenMenu)->Unit(benchmark::kMillisecond);

// Frames of whatever the shell shows, once warm: the shell, the scene and the tweens, and the
// drawing when asked for.
void ShellFrames(benchmark::State& state, bool draw) {
    Game::Boot& boot = Harness().GetBoot();
    Harness().Frames(240);
    long long allocations = 0;
    int frames = 0;
    for (auto _ : state) {
        const long long before = Bench::Allocations();
        if (draw) {
            Harness().Frames(1);
        } else {
            boot.Shell().Frame(Game::ShellHarness::FrameSeconds, false);
            boot.Stage().GetScene().Update(Game::ShellHarness::FrameSeconds);
            boot.Stage().Advance(Game::ShellHarness::FrameSeconds);
        }
        allocations += Bench::Allocations() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}

void MenuFrames(benchmark::State& state, bool draw) {
    if (!Harness().Running() || Harness().Shell().ScreenName() != "menu") {
        state.SkipWithError("no menu");
        return;
    }
    ShellFrames(state, draw);
}

void BM_MenuFrameUpdate(benchmark::State& state) { MenuFrames(state, false); }
BENCHMARK(BM_MenuFrameUpdate)->Unit(benchmark::kMicrosecond);

void BM_MenuFrameWithDrawing(benchmark::State& state) { MenuFrames(state, true); }
BENCHMARK(BM_MenuFrameWithDrawing)->Unit(benchmark::kMicrosecond);

// The level map of a mid-game save: ten route nodes, the live route, the dishes.
void MidGame() {
    Game::SaveData& d = Game::Save::Data();
    d.unlocked = 17;
    d.stars.assign(16, 2);
    d.chaptersSeen = {0, 1, 2};
}

void BM_OpenLevelMap(benchmark::State& state) {
    if (!Harness().Running()) {
        state.SkipWithError("no shell");
        return;
    }
    MidGame();
    for (auto _ : state) {
        Harness().Shell().ShowLevels(-1);
        Harness().Frames(1);
    }
}
BENCHMARK(BM_OpenLevelMap)->Unit(benchmark::kMillisecond);

void BM_LevelMapFrameUpdate(benchmark::State& state) {
    if (!Harness().Running()) {
        state.SkipWithError("no shell");
        return;
    }
    MidGame();
    Harness().Shell().ShowLevels(-1);
    ShellFrames(state, false);
}
BENCHMARK(BM_LevelMapFrameUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    HarnessSlot().reset();
    benchmark::Shutdown();
    return 0;
}
