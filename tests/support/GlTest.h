#pragma once

// GoogleTest fixture for tests that draw: one hidden window with a GLES 3.0 context for the whole
// test program (run headless with SDL_VIDEODRIVER=offscreen), shared by every suite that derives
// from GlTest, plus helpers that read pixels back from the bound framebuffer.
//
//     class MyDrawTest : public Ovalisk::Platform::Testing::GlTest {};
//     TEST_F(MyDrawTest, Lights) { ...draw...; EXPECT_EQ(PixelAt(10, 10).R, 255); }

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Image.h"
#include "platform/RenderTarget.h"
#include "platform/Screenshot.h"
#include "platform/Shader.h"
#include "platform/Texture.h"
#include "platform/Window.h"

namespace Ovalisk::Platform::Testing {

class GlTest : public ::testing::Test {
public:
    // Size of the shared window's drawable in pixels.
    static constexpr int Width = 320;
    static constexpr int Height = 180;

    // The shared window, created on first use; nullptr if no context could be made (the reason
    // is in WindowError()).
    static Window* SharedWindow() {
        State& s = Shared();
        if (!s.Tried) {
            s.Tried = true;
            WindowOptions options;
            options.Title = "Ovalisk tests";
            options.Width = Width;
            options.Height = Height;
            options.Hidden = true;
            options.VSync = false;
            s.Win = Window::Create(options, s.Error);
        }
        return s.Win.get();
    }
    static const std::string& WindowError() { return Shared().Error; }

protected:
    static void SetUpTestSuite() { SharedWindow(); }

    // Every test starts on the window's framebuffer, cleared to opaque black, without blending.
    void SetUp() override {
        Window* window = SharedWindow();
        ASSERT_NE(window, nullptr) << "no GLES 3.0 context: " << WindowError();
        window->MakeCurrent();
        window->BindFramebuffer();
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_CULL_FACE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    void TearDown() override {
        if (SharedWindow()) {
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "GL error left behind";
        }
    }

    // The whole bound framebuffer, top row first.
    static Image ReadPixels() { return Screenshot::ReadRgba8(); }
    // One pixel of the bound framebuffer, (x, y) from the top-left, y down.
    static Image::Pixel PixelAt(int x, int y) {
        return Screenshot::ReadRgba8(x, y, 1, 1, ViewportHeight()).At(0, 0);
    }
    // The same for a float (RGBA16F) target.
    static FloatImage ReadFloatPixels() { return Screenshot::ReadFloat(); }
    static Vec4 FloatPixelAt(int x, int y) {
        return Screenshot::ReadFloat(x, y, 1, 1, ViewportHeight()).At(0, 0);
    }

    // Pixels of any texture, rows bottom first as GL stores them; the bound framebuffer is kept.
    static Image ReadTexture(const Texture& texture) {
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.Id(), 0);
        Image image;
        image.Width = texture.Width();
        image.Height = texture.Height();
        image.Rgba.resize(static_cast<size_t>(image.Width) * image.Height * 4);
        glReadPixels(0, 0, image.Width, image.Height, GL_RGBA, GL_UNSIGNED_BYTE, image.Rgba.data());
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        glDeleteFramebuffers(1, &fbo);
        return image;
    }

    // A shader from resources/Shaders; a test failure (and nullptr) naming the error otherwise.
    static std::shared_ptr<Shader> LoadShader(const std::string& name) {
        std::string error;
        std::shared_ptr<Shader> shader = Shader::Load(name, error);
        EXPECT_NE(shader, nullptr) << error;
        return shader;
    }

    // A render target; a test failure (and nullptr) naming the error otherwise.
    static std::unique_ptr<RenderTarget> MakeTarget(int w, int h, TextureFormat format) {
        std::string error;
        std::unique_ptr<RenderTarget> target = RenderTarget::Create(w, h, format, error);
        EXPECT_NE(target, nullptr) << error;
        return target;
    }

private:
    struct State {
        bool Tried = false;
        std::string Error;
        std::unique_ptr<Window> Win;
    };
    static State& Shared() {
        static State state;
        return state;
    }
    static int ViewportHeight() {
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        return viewport[3];
    }

    // Closes the window after the last test, while SDL and the driver are still fully alive
    // (static destruction order at exit is not).
    class Environment : public ::testing::Environment {
    public:
        void TearDown() override { Shared().Win.reset(); }
    };
    static inline ::testing::Environment* const _environment =
        ::testing::AddGlobalTestEnvironment(new Environment);
};

}  // namespace Ovalisk::Platform::Testing
