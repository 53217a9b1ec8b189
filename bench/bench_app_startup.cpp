// The pieces of start-up that need no window, each as a fresh process pays it:
// - the sounds synthesised from their formulas, and the cell atlas read and decoded (the work
//   that runs on worker threads while the window opens);
// - opening every font face of the game (each font file searched once);
// - the splash's glyph warm-up of one face: the glyphs its designs write, rendered to distance
//   fields with 1 thread and with all cores, and the cost of one glyph.

#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "app/shell/SplashLoader.h"
#include "game/draw/CellAtlas.h"
#include "game/match/Feedback.h"
#include "platform/Font.h"
#include "platform/FontLibrary.h"

namespace {

using namespace Ovalisk;

int Cores() {
    cpu_set_t set;
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

void BM_SynthesiseSounds(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Game::Feedback::Synthesise());
}
BENCHMARK(BM_SynthesiseSounds)->Unit(benchmark::kMillisecond);

// Without a GL context the load never starts, so Reset only waits for the decoding to end.
void BM_DecodeCellAtlas(benchmark::State& state) {
    for (auto _ : state) {
        Game::CellAtlas::Prefetch();
        Game::CellAtlas::Reset();
    }
}
BENCHMARK(BM_DecodeCellAtlas)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenAllFaces(benchmark::State& state) {
    for (auto _ : state) {
        Platform::FontLibrary library;
        std::string error;
        if (!library.OpenAll(error)) state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_OpenAllFaces)->Unit(benchmark::kMillisecond);

// Arguments: the face (index into the splash's faces) and the threads (0: every core).
void BM_WarmGlyphs(benchmark::State& state) {
    const std::string face = UI::SplashLoader::Faces[static_cast<size_t>(state.range(0))];
    const int threads = state.range(1) == 0 ? Cores() : static_cast<int>(state.range(1));
    const std::u32string glyphs = UI::SplashLoader::GlyphsOf(face);
    for (auto _ : state) {
        Platform::FontLibrary library;
        std::string error;
        Platform::Font* font = library.Get(face, error);
        if (font == nullptr) {
            state.SkipWithError(error.c_str());
            return;
        }
        const auto t0 = std::chrono::steady_clock::now();
        font->Prerender(glyphs, threads);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(seconds);
        state.counters["glyphs"] = font->RenderedCount();
        state.counters["ms_per_glyph"] = seconds * 1e3 / std::max(font->RenderedCount(), 1);
    }
    state.SetLabel(face + ", " + std::to_string(threads) + " threads");
}
BENCHMARK(BM_WarmGlyphs)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace
