#pragma once

#include <memory>
#include <string>

#include "platform/Material.h"
#include "platform/Renderer.h"

namespace Ovalisk::UI {

// The per-frame pass of the live backdrops: while a live panel is shown (Backdrop::LiveBlur > 0),
// the finished picture of the game camera is brought down to a quarter of its size and blurred
// into Backdrop::LiveB. The frame renderer runs it after the post-processing, with the camera's
// picture bound, before the canvas is drawn.
class BackdropBlurFeature {
public:
    static constexpr const char* ShaderName = "GaussianBlurPass";

    // Whether the pass runs this frame: a live panel is shown and the camera is the game's.
    static bool ShouldRun(bool gameCamera);
    // Runs the four draws reading the bound framebuffer of width x height pixels. False and a
    // message when a target or the shader cannot be made; LiveB is then left as it was.
    static bool Execute(int width, int height, std::string& error);
    // The size of the live targets for a frame: a quarter, at least 8 pixels either way.
    static int QuarterSize(int pixels) { return pixels / 4 < 9 ? 8 : pixels / 4; }

private:
    struct BlurPass {
        std::unique_ptr<Platform::Material> Horizontal, Vertical;
        Platform::Renderer Quad;
    };
    static BlurPass* Pass(std::string& error);
};

}  // namespace Ovalisk::UI
