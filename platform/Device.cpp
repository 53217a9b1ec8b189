/*
 * Holds device settings and the quit flag in one shared state and asks SDL for display and screen
 * saver services. Quit and the frame rate target are only recorded here, for the frame loop to
 * read.
 */
#include "platform/Device.h"

#include <SDL.h>

#include <algorithm>

#include "platform/Window.h"

namespace Ovalisk::Platform {

Device::State& Device::Get() {
    // Created on first use, so it is ready even for calls made during static initialisation.
    static State state;
    return state;
}

void Device::Attach(Window* window) {
    Get().Win = window;
}

Device::Rect Device::SafeArea() {
    Window* window = Get().Win;
    if (!window) return {};
    return {0, 0, window->DrawableWidth(), window->DrawableHeight()};
}

int Device::RefreshRate() {
    Window* window = Get().Win;
    int display = window ? SDL_GetWindowDisplayIndex(window->Handle()) : 0;
    SDL_DisplayMode mode{};
    // A negative index means SDL could not find the window's display; that, a failed query or a
    // rate of 0 falls through to 60.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        return mode.refresh_rate;
    }
    return 60;
}

void Device::SetTargetFrameRate(int fps) {
    Get().TargetFps = std::max(fps, 0);
}

int Device::TargetFrameRate() {
    return Get().TargetFps;
}

void Device::SetKeepAwake(bool on) {
    Get().Awake = on;
    if (on) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

bool Device::KeepAwake() {
    return Get().Awake;
}

void Device::Quit() {
    Get().QuitAsked = true;
}

bool Device::QuitRequested() {
    return Get().QuitAsked;
}

void Device::ResetQuit() {
    Get().QuitAsked = false;
}

std::string Device::AppVersion() {
    return OVALISK_VERSION;
}

}  // namespace Ovalisk::Platform
