/*
 * Lets drawing go into a texture through a framebuffer object with that texture as its colour
 * attachment. Creation yields a target only if the driver reports the framebuffer complete, else
 * null and an error text. Bind saves the current framebuffer and viewport for Unbind to restore,
 * so the calls must be paired; a second Bind before Unbind would overwrite what was saved.
 * Different targets can nest if they are unbound in reverse order.
 */
#include "platform/RenderTarget.h"

namespace Ovalisk::Platform {

namespace {

const char* NameOf(TextureFormat format) {
    switch (format) {
        case TextureFormat::RGBA16F:
            return "RGBA16F";
        case TextureFormat::R11G11B10F:
            return "R11G11B10F";
        case TextureFormat::R8:
            return "R8";
        case TextureFormat::RGBA8:
            break;
    }
    return "RGBA8";
}

}  // namespace

std::unique_ptr<RenderTarget> RenderTarget::Create(int width, int height, TextureFormat format,
                                                   std::string& error) {
    if (width < 1 || height < 1) {
        error = "render target size " + std::to_string(width) + "x" + std::to_string(height) + " is empty";
        return nullptr;
    }
    if (format == TextureFormat::R8) {
        error = "render targets take RGBA8, RGBA16F or R11G11B10F colour";
        return nullptr;
    }
    std::shared_ptr<Texture> color = Texture::Create(width, height, format);
    // The caller may be drawing into another framebuffer, so its binding is put back before the
    // outcome is examined.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color->Id(), 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // The framebuffer is still a bare id without an owner here, so it has to be deleted by
        // hand.
        glDeleteFramebuffers(1, &fbo);
        error = "render target " + std::to_string(width) + "x" + std::to_string(height) + " " +
                NameOf(format) + " is incomplete (framebuffer status " + std::to_string(status) + ")";
        return nullptr;
    }
    return std::unique_ptr<RenderTarget>(new RenderTarget(fbo, std::move(color)));
}

RenderTarget::~RenderTarget() {
    glDeleteFramebuffers(1, &_fbo);
}

void RenderTarget::Bind() {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_previousFbo);
    glGetIntegerv(GL_VIEWPORT, _previousViewport);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    // The viewport is not part of the framebuffer's state in GL, so it must be set separately.
    glViewport(0, 0, Width(), Height());
}

void RenderTarget::Unbind() {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_previousFbo));
    glViewport(_previousViewport[0], _previousViewport[1], _previousViewport[2], _previousViewport[3]);
}

void RenderTarget::Resize(int width, int height) {
    // An empty or unchanged size is ignored without an error, and the texture keeps its storage.
    if (width < 1 || height < 1 || (width == Width() && height == Height())) return;
    _color->Resize(width, height);
    // Reattaching makes the framebuffer see the new storage on every driver.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color->Id(), 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // If this target is bound right now, the viewport still has the old size. The one saved for
    // Unbind is left alone.
    if (previous == static_cast<GLint>(_fbo)) glViewport(0, 0, width, height);
}

}  // namespace Ovalisk::Platform
