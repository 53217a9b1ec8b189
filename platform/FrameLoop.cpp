/*
 * Runs frames one after another, feeding a single clock delta to the callbacks and the scene, and
 * measures each frame from its start so Pace can sleep off what is left.
 */
#include "platform/FrameLoop.h"

#include <SDL.h>

#include "platform/Device.h"
#include "platform/Window.h"

namespace Ovalisk::Platform {

FrameLoop::FrameLoop(Window& window, Scene& scene, Time::Clock clock)
    : _window(window), _scene(scene), _time(std::move(clock)) {}

bool FrameLoop::Step() {
    if (Device::QuitRequested()) return false;
    _frameStart = SDL_GetPerformanceCounter();
    _time.NextFrame();
    // Set before Poll, which scales finger positions by this size as it handles events.
    _input.SetScreen(_window.DrawableWidth(), _window.DrawableHeight(), _window.PixelScale());
    _input.Poll();
    if (_input.QuitRequested()) Device::Quit();
    float dt = _time.Delta();
    if (OnUpdate) OnUpdate(dt);
    _scene.Update(dt);
    if (OnLateUpdate) OnLateUpdate(dt);
    _window.BindFramebuffer();
    if (OnRender) OnRender(dt);
    _window.SwapBuffers();
    Pace();
    return !Device::QuitRequested();
}

void FrameLoop::Run() {
    while (Step()) {
    }
}

// Without vsync the loop would spin as fast as it can; hold it to the target frame rate.
void FrameLoop::Pace() {
    int fps = Device::TargetFrameRate();
    if (_window.VSync() || fps <= 0) return;
    double frame = 1.0 / fps;
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - _frameStart) /
                   static_cast<double>(SDL_GetPerformanceFrequency());
    // The cast drops part of a millisecond: at 60 fps with 10 ms spent, 6.67 ms remain and the
    // delay is 6.
    if (spent < frame) SDL_Delay(static_cast<Uint32>((frame - spent) * 1000.0));
}

}  // namespace Ovalisk::Platform
