#pragma once

#include <cstdint>
#include <vector>

#include "platform/Vector.h"

namespace Ovalisk::Platform {

// Pixels read back from the GPU or decoded from a file, top row first, x right, y down.
struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Rgba;  // Width * Height * 4 bytes

    struct Pixel {
        uint8_t R, G, B, A;
        bool operator==(const Pixel&) const = default;
    };
    Pixel At(int x, int y) const {
        const uint8_t* p = &Rgba[(static_cast<size_t>(y) * Width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// Float pixels of a half-float target, top row first.
struct FloatImage {
    int Width = 0;
    int Height = 0;
    std::vector<float> Rgba;  // Width * Height * 4 floats

    Vec4 At(int x, int y) const {
        const float* p = &Rgba[(static_cast<size_t>(y) * Width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

}  // namespace Ovalisk::Platform
