#pragma once

#include <memory>
#include <string>

#include "platform/Window.h"

namespace Ovalisk::Bench {

// A hidden window without vsync, so frames run as fast as the driver allows; nullptr (the reason
// in `error`) when no GL context can be had.
inline std::unique_ptr<Platform::Window> HiddenWindow(int width, int height, std::string& error) {
    Platform::WindowOptions options;
    options.Width = width;
    options.Height = height;
    options.Hidden = true;
    options.VSync = false;
    return Platform::Window::Create(options, error);
}

}  // namespace Ovalisk::Bench
