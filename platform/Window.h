#pragma once

#include <memory>
#include <string>

#include "platform/Vector.h"

struct SDL_Window;

namespace Ovalisk::Platform {

struct WindowOptions {
    std::string Title = "Ovalisk";
    int Width = 1600;
    int Height = 720;
    bool Resizable = true;
    // Hidden windows are for tests and tools: nothing is shown, drawing still works.
    bool Hidden = false;
    bool VSync = true;
};

// The SDL window with its OpenGL ES 3.0 context. Owning a Window owns SDL's video subsystem; one
// window per process. GL functions are called directly through <GLES3/gl3.h>.
class Window {
public:
    // nullptr and a message naming what failed (SDL init, window, context) when the device or
    // driver cannot give a GLES 3.0 context.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Size in window coordinates (points); on high-DPI screens smaller than the drawable.
    int Width() const;
    int Height() const;
    // Size of the framebuffer in pixels: what the viewport, the camera and touches use.
    int DrawableWidth() const;
    int DrawableHeight() const;
    // Drawable pixels per window point along x and y.
    Vec2 PixelScale() const;

    void MakeCurrent();
    void SwapBuffers();
    // False when the driver refuses the swap interval.
    bool SetVSync(bool on);
    bool VSync() const { return _vsync; }
    // Binds the window's own framebuffer with a viewport covering the drawable.
    void BindFramebuffer();
    void SetTitle(const std::string& title);
    SDL_Window* Handle() const { return _window; }

private:
    Window(SDL_Window* window, void* context) : _window(window), _context(context) {}

    SDL_Window* _window;
    void* _context;
    bool _vsync = false;
};

}  // namespace Ovalisk::Platform
