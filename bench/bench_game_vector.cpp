// Building one frame of vector shapes and committing it to the GPU. Reports the time per frame
// and the heap allocations per frame once the lists have grown to the frame's size.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "game/draw/VectorMesh.h"
#include "platform/Mesh.h"
#include "platform/Window.h"

#include "bench/AllocationCounter.h"
#include "bench/BenchWindow.h"

namespace {

using Ovalisk::Game::VectorMesh;
using Ovalisk::Platform::Vec2;

// A multiple of ten, so the ten-way switch in BuildFrame gets exactly 500 shapes of each kind per
// frame.
constexpr int ShapesPerFrame = 5000;

// Where the frame's shapes go and their colours, worked out once: the field has them at hand.
struct Scene {
    std::vector<Vec2> At;
    std::vector<uint32_t> Color;
    std::array<Vec2, 8> Path;
};

Scene MakeScene() {
    Scene s;
    for (int i = 0; i < ShapesPerFrame; ++i) {
        auto f = static_cast<float>(i);
        // The remainders scatter the shapes over a 1280 by 720 area centred on the origin: for i =
        // 40, 1480 wraps to 200 and x is -440, while 2120 wraps to 680 and y is 320.
        s.At.push_back({std::fmod(f * 37.0f, 1280.0f) - 640, std::fmod(f * 53.0f, 720.0f) - 360});
        // The unsigned product wraps at 32 bits and the shift leaves 24 of them, so the top byte
        // stays FF: i = 1 gives 0xFF9E3779.
        s.Color.push_back(0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8));
    }
    for (int k = 0; k < 8; ++k) s.Path[k] = {10.0f * k, 6.0f * std::sin(0.8f * static_cast<float>(k))};
    return s;
}

// A frame mixing every kind of shape the field draws.
void BuildFrame(VectorMesh& m, const Scene& s, float t) {
    for (int i = 0; i < ShapesPerFrame; ++i) {
        float x = s.At[i].X, y = s.At[i].Y;
        uint32_t c = s.Color[i];
        switch (i % 10) {
            case 0:
                m.Circle(x, y, 20, c);
                break;
            case 1:
                m.GlowCircle(x, y, 12, 4, c, 0.5f);
                break;
            case 2:
                // The exclusive or flips the low 24 bits and keeps the top byte, so 0xFF9E3779 is
                // paired with 0xFF61C886.
                m.Disc(x, y, 30, c, c ^ 0x00FFFFFFu, 0.4f, c, 0);
                break;
            case 3:
                m.Ring(x, y, 25, 3, c);
                break;
            case 4:
                m.Arc(x, y, 30, 4, t, t + 2.5f, c, 0.3f, 0);
                break;
            case 5:
                m.Capsule(x, y, x + 40, y + 10, 3, 1, c, 0);
                break;
            case 6:
                m.RoundRect(x, y, 60, 30, 8, c);
                break;
            case 7:
                m.Tide(x, y, 28, 2, 3, t, 0.13f, 0.1f, c, c >> 1, 4, false);
                break;
            case 8:
                m.Sprite(x, y, 32, 1, 0, {0.1f, 0.2f, 0.1f, 0.1f}, c, 0.08f);
                break;
            default:
                // The path is not shifted by x and y, so all 500 polylines of a frame lie on the
                // same points and differ only in colour.
                m.Polyline(s.Path, 3, 6, c, c, 0);
                break;
        }
    }
}

void ReportAllocations(benchmark::State& state, long long before) {
    state.counters["allocs/frame"] =
        static_cast<double>(Ovalisk::Bench::Allocations() - before) / static_cast<double>(state.iterations());
}

void BM_BuildFrame(benchmark::State& state) {
    VectorMesh m;
    Scene scene = MakeScene();
    BuildFrame(m, scene, 0);  // grow the lists to this frame's size once
    // Read after the warm-up build, so the first growth of the lists stays out of the count.
    long long before = Ovalisk::Bench::Allocations();
    float t = 0;
    for (auto _ : state) {
        // Without this each pass would add another 5000 shapes to those of the pass before.
        m.Clear();
        BuildFrame(m, scene, t += 0.01f);
        benchmark::DoNotOptimize(m.Positions().data());
    }
    // Comes before the other counters are added, because inserting them into the counter map can
    // itself allocate.
    ReportAllocations(state, before);
    state.counters["vertices"] = static_cast<double>(m.VertexCount());
    state.counters["indices"] = static_cast<double>(m.IndexCount());
}
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMicrosecond);

void BM_BuildAndUpload(benchmark::State& state) {
    // The final 0 keeps a driver already chosen in the environment; it has to be set before the
    // window is made.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    auto window = Ovalisk::Bench::HiddenWindow(64, 64, error);
    if (!window) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    {
        // The mesh is destroyed at the end of this block, while the window is still alive.
        Ovalisk::Platform::Mesh mesh;
        VectorMesh m;
        Scene scene = MakeScene();
        BuildFrame(m, scene, 0);
        m.WriteTo(mesh);  // grow the GPU buffers once
        // Waits out the first upload so that its work does not run into the first timed pass.
        glFinish();
        long long before = Ovalisk::Bench::Allocations();
        float t = 0;
        for (auto _ : state) {
            m.Clear();
            BuildFrame(m, scene, t += 0.01f);
            if (!m.WriteTo(mesh)) state.SkipWithError("upload refused");
            // Inside the timing, so a pass includes the driver completing the upload and not just
            // queueing it.
            glFinish();
        }
        ReportAllocations(state, before);
    }
}
BENCHMARK(BM_BuildAndUpload)->Unit(benchmark::kMicrosecond);

}  // namespace
