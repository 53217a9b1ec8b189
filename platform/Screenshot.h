#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/Image.h"

namespace Ovalisk::Platform {

// Reading back what was drawn: the bound framebuffer (window or render target) into memory, and
// images to and from PNG files.
class Screenshot {
public:
    // The rectangle (x, y, w, h) with (x, y) the top-left corner in y-down pixels of the bound
    // framebuffer, whose height is framebufferHeight. Rows come back top first.
    static Image ReadRgba8(int x, int y, int w, int h, int framebufferHeight);
    // The whole bound framebuffer (size taken from the current viewport).
    static Image ReadRgba8();
    // The same as floats: exact for a half-float (RGBA16F) target, bytes / 255 otherwise.
    static FloatImage ReadFloat(int x, int y, int w, int h, int framebufferHeight);
    static FloatImage ReadFloat();

    // False and a message when the file cannot be written.
    static bool WritePng(const std::filesystem::path& file, const Image& image, std::string& error);
    // Reads back the bound framebuffer and writes it.
    static bool Capture(const std::filesystem::path& file, std::string& error);
    static std::optional<Image> ReadPng(const std::filesystem::path& file, std::string& error);
};

}  // namespace Ovalisk::Platform
