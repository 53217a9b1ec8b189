#pragma once

namespace Ovalisk::Core {

// A plain 2D value in world units.
struct V2 {
    float X = 0.0f;
    float Y = 0.0f;

    constexpr V2() = default;
    constexpr V2(float x, float y) : X(x), Y(y) {}

    constexpr bool operator==(const V2&) const = default;
};

}  // namespace Ovalisk::Core
