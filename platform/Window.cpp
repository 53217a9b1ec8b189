/*
 * Opens an SDL window with an OpenGL ES 3.0 context and ties both to one owning object. Create
 * sets the hints, starts SDL, requests the GL attributes, then makes the window and the context; a
 * failure undoes the steps before it and returns null with SDL's message. The destructor releases
 * the same things in reverse order. Sizes are asked from SDL on each call, so a resize needs no
 * bookkeeping.
 */
#include "platform/Window.h"

#include <GLES3/gl3.h>
#include <SDL.h>

namespace Ovalisk::Platform {

namespace {

// Has to run before SDL_CreateWindow, since SDL picks the window's pixel format from these
// attributes. No depth buffer is requested, but an 8-bit stencil is.
void RequestGles30() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string& error) {
    // Touches arrive as touch events; SDL's synthetic mouse events for them would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video init failed: ") + SDL_GetError();
        return nullptr;
    }
    RequestGles30();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.Resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.Hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    SDL_Window* window = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options.Width, options.Height, flags);
    if (!window) {
        // The message is taken before the cleanup, because later SDL calls can replace it.
        error = std::string("cannot create the window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    std::unique_ptr<Window> result(new Window(window, context));
    // A refused swap interval does not fail the creation; VSync() then reports false. The new
    // context is already current here, which the call needs.
    result->SetVSync(options.VSync);
    return result;
}

Window::~Window() {
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Window::Width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return w;
}

int Window::Height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return h;
}

int Window::DrawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return w;
}

int Window::DrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return h;
}

Vec2 Window::PixelScale() const {
    int w = Width(), h = Height();
    // Avoids a division by zero. Otherwise a 1600-point window with a 3200-pixel drawable gives 2
    // along x.
    if (w <= 0 || h <= 0) return {1, 1};
    return {static_cast<float>(DrawableWidth()) / w, static_cast<float>(DrawableHeight()) / h};
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(_window, _context);
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(_window);
}

bool Window::SetVSync(bool on) {
    bool ok = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
    _vsync = on && ok;
    return ok;
}

void Window::BindFramebuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The viewport is in pixels, so it takes the drawable size and not the window's points.
    glViewport(0, 0, DrawableWidth(), DrawableHeight());
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(_window, title.c_str());
}

}  // namespace Ovalisk::Platform
