#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Mesh.h"
#include "platform/Renderer.h"
#include "platform/Texture.h"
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
// world is drawn into a floating-point target; its bright parts are extracted at a quarter of the
// screen's width and height, blurred down a chain of half-size levels and back up it in place
// (each level blends the enlarged coarser one over itself), then scene, bloom and vignette are
// composited into the framebuffer that was bound when the frame began, in one lookup of each per
// pixel. Starting at a quarter rather than at half size keeps the look - the first level takes the
// share of the glow a half-size one would have had - for a fraction of the memory traffic.
//
//     post->Begin(width, height, camera.Background);
//     VectorBatch::SubmitAll(renderer); renderer.Flush(camera);
//     post->End();            // now the window (or target) holds the finished picture
//
// The scene is read twice, and that is most of the chain's memory traffic: its packed R11G11B10F
// format (4 bytes a texel) halves it against half floats, keeps the range the bloom needs and
// blends like any float target, at the price of 6 bits of mantissa (5 for blue), which leaves a
// level off here and there.
//
// Without floating-point targets or with a missing shader the stage falls back to drawing straight
// into the bound framebuffer (Available() false, Error() says why).
class PostProcess : public Platform::Component {
public:
    // The memory traffic of one End(), counted as a tiler or a software rasteriser pays it: every
    // texel of each texture a pass samples is read once, and every texel of its target written
    // once (and read too when the pass blends over it); the framebuffer bound before Begin is
    // taken as RGBA8.
    struct Traffic {
        int Passes = 0;
        int64_t TexelsRead = 0;
        int64_t TexelsWritten = 0;
        int64_t BytesRead = 0;
        int64_t BytesWritten = 0;
        int64_t Bytes() const { return BytesRead + BytesWritten; }
    };

    static constexpr const char* NodeName = "PostProcess";
    // The first bloom level has 1/FirstLevelDivisor of the screen's width and height; the levels
    // stop before the smaller side would fall below MinLevelSize pixels.
    static constexpr int FirstLevelDivisor = 4;
    static constexpr int MinLevelSize = 2;
    static constexpr int MaxLevels = 7;
    // Cells of the composite's grid, across and up, at whose corners the vignette is worked out.
    static constexpr int GridColumns = 32;
    static constexpr int GridRows = 16;

    // The scene's volume, created on first call with priority 10 and the default profile.
    static PostProcess* Setup(Platform::Scene& scene);

    int Priority = 10;
    PostProcessProfile Profile;
    // The scene's format, taken at the first Begin. Where the driver cannot render the packed
    // format, the scene falls back to RGBA16F.
    Platform::TextureFormat SceneFormat = Platform::TextureFormat::R11G11B10F;

    PostProcess();
    ~PostProcess() override;

    // Starts a frame of width x height pixels: draws go to the high-dynamic-range target, cleared
    // to `clear`. In the fallback the bound framebuffer is cleared instead.
    void Begin(int width, int height, Platform::Vec4 clear);
    // Applies bloom and vignette and writes the result into the framebuffer bound before Begin.
    // `drewScene` false says nothing was drawn since Begin: a target left as cleared, in a colour
    // too dark to bloom, has no bloom, and the chain is skipped (the splash's frames, with the
    // field still empty, pay only the vignette).
    void End(bool drewScene = true);

    bool Available() const { return _available; }
    const std::string& Error() const { return _error; }
    // The frame's high-dynamic-range picture (nullptr in the fallback or before the first Begin).
    const Platform::RenderTarget* Hdr() const { return _hdr.get(); }
    int LevelCount() const { return static_cast<int>(_levels.size()); }
    const Traffic& LastTraffic() const { return _traffic; }

private:
    bool Prepare(int width, int height);
    std::unique_ptr<Platform::RenderTarget> CreateScene(int width, int height);
    bool BuildChain(int width, int height);
    void Pass(Platform::RenderTarget& target);
    void BlurChain();
    void Composite(bool withBloom);
    // The bloom the composite adds: the finished chain, or the first level alone on a screen too
    // small for a second, or none.
    const Platform::RenderTarget* FinishedBloom() const;
    // The composite's screen grid, made for the screen's size; false (and Error() set) when it
    // could not be.
    bool BuildGrid();
    void Count(int64_t texels, int bytesPerTexel, bool written);
    void CountRead(const Platform::RenderTarget& source);
    void CountWrite(const Platform::RenderTarget& target);

    bool _tried = false;
    bool _available = false;
    bool _inFrame = false;
    Platform::Vec4 _clear;
    std::string _error;
    Traffic _traffic;
    std::unique_ptr<Platform::Material> _bloom;
    std::unique_ptr<Platform::Material> _composite;
    std::unique_ptr<Platform::RenderTarget> _hdr;
    // Finest first; on the way back up each level is overwritten by the bloom from it downwards.
    std::vector<std::unique_ptr<Platform::RenderTarget>> _levels;
    // The finished bloom, the first level's size.
    std::unique_ptr<Platform::RenderTarget> _result;
    Platform::Mesh _grid;
    Platform::Renderer _renderer;
};

}  // namespace Ovalisk::Game
