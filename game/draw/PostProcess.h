#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Renderer.h"
#include "platform/Vector.h"

namespace Ovalisk::Platform {
class Material;
class RenderTarget;
class Scene;
}  // namespace Ovalisk::Platform

namespace Ovalisk::Game {

// The look of the whole frame. Only colours brighter than the threshold bloom, so ordinary shapes
// stay crisp and only shapes drawn with an hdr boost glow.
struct PostProcessProfile {
    struct BloomSettings {
        float Threshold = 1;
        float Intensity = 0.75f;
        // How much of each coarser (wider) level is blended over the finer one, 0..1.
        float Scatter = 0.72f;
    };
    struct VignetteSettings {
        float Intensity = 0.32f;
        float Smoothness = 0.5f;
        Platform::Vec4 Color{0, 0.02f, 0.05f, 1};
    };
    BloomSettings Bloom;
    VignetteSettings Vignette;
};

// The global post-processing volume on the node "PostProcess" and the stage that applies it: the
// world is drawn into a half-float (RGBA16F) target, bright parts are extracted and blurred down
// and back up a chain of half-size levels, then scene, bloom and vignette are composited into the
// framebuffer that was bound when the frame began.
//
//     post->Begin(width, height, camera.Background);
//     VectorBatch::SubmitAll(renderer); renderer.Flush(camera);
//     post->End();            // now the window (or target) holds the finished picture
//
// Without half-float targets or with a missing shader the stage falls back to drawing straight
// into the bound framebuffer (Available() false, Error() says why).
class PostProcess : public Platform::Component {
public:
    // The memory traffic of one End(), counted as a tiler or a software rasteriser pays it: every
    // texel of each texture a pass samples is read once, and every texel of its target written
    // once (the framebuffer bound before Begin is taken as RGBA8).
    struct Traffic {
        int Passes = 0;
        int64_t TexelsRead = 0;
        int64_t TexelsWritten = 0;
        int64_t BytesRead = 0;
        int64_t BytesWritten = 0;
        int64_t Bytes() const { return BytesRead + BytesWritten; }
    };

    static constexpr const char* NodeName = "PostProcess";
    // Bloom levels stop before the smaller side would fall below this many pixels.
    static constexpr int MinLevelSize = 2;
    static constexpr int MaxLevels = 8;

    // The scene's volume, created on first call with priority 10 and the default profile.
    static PostProcess* Setup(Platform::Scene& scene);

    int Priority = 10;
    PostProcessProfile Profile;

    PostProcess();
    ~PostProcess() override;

    // Starts a frame of width x height pixels: draws go to the high-dynamic-range target, cleared
    // to `clear`. In the fallback the bound framebuffer is cleared instead.
    void Begin(int width, int height, Platform::Vec4 clear);
    // Applies bloom and vignette and writes the result into the framebuffer bound before Begin.
    void End();

    bool Available() const { return _available; }
    const std::string& Error() const { return _error; }
    // The frame's high-dynamic-range picture (nullptr in the fallback or before the first Begin).
    const Platform::RenderTarget* Hdr() const { return _hdr.get(); }
    int LevelCount() const { return static_cast<int>(_down.size()); }
    const Traffic& LastTraffic() const { return _traffic; }

private:
    bool Prepare(int width, int height);
    bool BuildChain(int width, int height);
    void Pass(Platform::RenderTarget& target);
    void Count(int64_t texels, int bytesPerTexel, bool written);
    void CountRead(const Platform::RenderTarget& source);
    void CountWrite(const Platform::RenderTarget& target);

    bool _tried = false;
    bool _available = false;
    bool _inFrame = false;
    std::string _error;
    Traffic _traffic;
    std::unique_ptr<Platform::Material> _bloom;
    std::unique_ptr<Platform::Material> _composite;
    std::unique_ptr<Platform::RenderTarget> _hdr;
    std::vector<std::unique_ptr<Platform::RenderTarget>> _down;
    std::vector<std::unique_ptr<Platform::RenderTarget>> _up;
    Platform::Renderer _renderer;
};

}  // namespace Ovalisk::Game
