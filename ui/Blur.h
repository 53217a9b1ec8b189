#pragma once

#include <memory>
#include <string>

#include "platform/Material.h"
#include "platform/RenderTarget.h"
#include "platform/Renderer.h"
#include "platform/Texture.h"

namespace Ovalisk::UI {

// The two-pass Gaussian blur between textures that frosted backdrops and text glows share. Needs
// the GL context current; the blur is drawn without blending and leaves the framebuffer and
// viewport that were bound as they were.
class Blur {
public:
    static constexpr const char* ShaderName = "GaussianBlur";

    // Blurs `src` into `dst` with standard deviation `sigma` in texels of `dst`: horizontally into
    // a temporary target of dst's size, then vertically into dst. With alphaOnly the result is
    // white with the blurred coverage. False and a message when the shader cannot be loaded.
    static bool Apply(const std::shared_ptr<Platform::Texture>& src, Platform::RenderTarget& dst, float sigma,
                      bool alphaOnly, std::string& error);

    // The blur material, made on first use; nullptr and a message when the shader is missing.
    static Platform::Material* SharedMaterial(std::string& error);

private:
    static Platform::RenderTarget* Temporary(int width, int height, std::string& error);
    static Platform::Renderer& Quad();
};

}  // namespace Ovalisk::UI
