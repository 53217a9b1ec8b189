#pragma once

#include <cmath>

namespace Ovalisk::Platform {

// Plain float vectors laid out exactly as the GPU reads them (no padding), so vertex streams can be
// handed to the driver as they are.
struct Vec2 {
    float X = 0, Y = 0;

    Vec2 operator+(Vec2 o) const { return {X + o.X, Y + o.Y}; }
    Vec2 operator-(Vec2 o) const { return {X - o.X, Y - o.Y}; }
    Vec2 operator*(float s) const { return {X * s, Y * s}; }
    bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(X * X + Y * Y); }
};

struct Vec3 {
    float X = 0, Y = 0, Z = 0;

    Vec3 operator+(Vec3 o) const { return {X + o.X, Y + o.Y, Z + o.Z}; }
    Vec3 operator-(Vec3 o) const { return {X - o.X, Y - o.Y, Z - o.Z}; }
    Vec3 operator*(float s) const { return {X * s, Y * s, Z * s}; }
    bool operator==(const Vec3&) const = default;
};

struct Vec4 {
    float X = 0, Y = 0, Z = 0, W = 0;

    bool operator==(const Vec4&) const = default;
};

static_assert(sizeof(Vec3) == 12 && sizeof(Vec4) == 16, "vertex streams must be tightly packed");

}  // namespace Ovalisk::Platform
