#pragma once

#include <GLES3/gl3.h>

#include <memory>
#include <string>

#include "platform/Texture.h"

namespace Ovalisk::Platform {

// An offscreen framebuffer with one colour texture (RGBA8, or RGBA16F or R11G11B10F for the
// high-dynamic-range stage, which need EXT_color_buffer_float). Materials sample it through Color().
class RenderTarget {
public:
    // nullptr and a message when the size is below 1, the format is R8, or the driver reports
    // the framebuffer incomplete (a float target without EXT_color_buffer_float).
    static std::unique_ptr<RenderTarget> Create(int width, int height, TextureFormat format,
                                                std::string& error);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Draws go here from now on, with a viewport covering the target. Remembers the framebuffer
    // and viewport that were bound so that Unbind returns to them.
    void Bind();
    void Unbind();
    // Reallocates the colour storage when the size changes (contents are lost then).
    void Resize(int width, int height);

    int Width() const { return _color->Width(); }
    int Height() const { return _color->Height(); }
    TextureFormat Format() const { return _color->Format(); }
    const std::shared_ptr<Texture>& Color() const { return _color; }
    GLuint Framebuffer() const { return _fbo; }

private:
    RenderTarget(GLuint fbo, std::shared_ptr<Texture> color) : _fbo(fbo), _color(std::move(color)) {}

    GLuint _fbo;
    std::shared_ptr<Texture> _color;
    GLint _previousFbo = 0;
    GLint _previousViewport[4] = {0, 0, 0, 0};
};

}  // namespace Ovalisk::Platform
