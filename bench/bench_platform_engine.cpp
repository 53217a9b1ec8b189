// Costs of the engine layer's per-frame work: mixing sound and refilling a vector mesh.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/Audio.h"
#include "platform/Mesh.h"
#include "platform/Window.h"

#include "bench/BenchWindow.h"

namespace {

using namespace Ovalisk::Platform;

// One audio callback's worth (1024 samples) with `voices` one-shots at uneven pitches over music.
void BM_AudioMix(benchmark::State& state) {
    Audio audio;
    std::vector<float> tone(44100);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.2f * std::sin(static_cast<float>(i) * 0.05f);
    auto clip = std::make_shared<AudioClip>(tone, 44100);
    audio.PlayMusic(clip, 0.5f);
    std::vector<float> out(1024);
    for (auto _ : state) {
        state.PauseTiming();
        audio.StopAll();
        audio.PlayMusic(clip, 0.5f);
        for (int v = 0; v < state.range(0); ++v) audio.Play(clip, 0.3f, 0.9f + 0.013f * v);
        state.ResumeTiming();
        audio.Mix(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(out.size()));
}
BENCHMARK(BM_AudioMix)->Arg(0)->Arg(8)->Arg(32);

// A frame's upload of a vector mesh of `n` vertices (all five channels) into buffers that fit.
void BM_MeshUpload(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    std::unique_ptr<Window> window = Ovalisk::Bench::HiddenWindow(64, 64, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    size_t n = static_cast<size_t>(state.range(0));
    std::vector<Vec3> positions(n);
    std::vector<uint32_t> colors(n, 0xffffffffu);
    std::vector<Vec4> channel(n, Vec4{1, 2, 3, 4});
    std::vector<uint32_t> indices(n / 4 * 6);
    for (size_t q = 0; q < n / 4; ++q) {
        uint32_t b = static_cast<uint32_t>(q * 4);
        uint32_t quad[] = {b, b + 1, b + 2, b, b + 2, b + 3};
        std::copy(quad, quad + 6, indices.begin() + q * 6);
    }
    MeshStreams streams{positions, colors, {channel, channel, channel, channel, channel}};
    {
        Mesh mesh;
        for (auto _ : state) {
            mesh.Upload(streams, indices, error);
            benchmark::DoNotOptimize(mesh.VertexCount());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}
BENCHMARK(BM_MeshUpload)->Arg(8192)->Arg(32768);

}  // namespace
