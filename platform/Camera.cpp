/*
 * Builds the orthographic view-projection matrix and converts between viewport pixels and world
 * points. Both conversions pass through -1..1 coordinates and flip y, each undoing the other.
 */
#include "platform/Camera.h"

namespace Ovalisk::Platform {

void Camera::SetViewport(int width, int height) {
    // At least 1 pixel each way, so the conversions never divide by a zero size.
    _width = width < 1 ? 1 : width;
    _height = height < 1 ? 1 : height;
}

float Camera::Aspect() const {
    if (_height < 2) return 1;
    return static_cast<float>(_width) / static_cast<float>(_height);
}

Mat4 Camera::ViewProjection() const {
    float hw = OrthoHalfWidth();
    float hh = OrthoHalfHeight;
    // The camera looks along +z from Position; the visible depth range is [near, far] in front.
    Mat4 projection = Mat4::Orthographic(-hw, hw, -hh, hh, NearPlane, FarPlane);
    Mat4 view = Mat4::Translation({-Position.X, -Position.Y, -Position.Z});
    return projection * view;
}

Vec2 Camera::ScreenToWorld(Vec2 screen) const {
    // With an 800 by 800 viewport, half height 5 and the camera at x = y = 0, pixel (600, 200)
    // gives nx = ny = 0.5 and world (2.5, 2.5).
    float nx = screen.X / static_cast<float>(_width) * 2.0f - 1.0f;
    float ny = 1.0f - screen.Y / static_cast<float>(_height) * 2.0f;
    return {Position.X + nx * OrthoHalfWidth(), Position.Y + ny * OrthoHalfHeight};
}

Vec2 Camera::WorldToScreen(Vec2 world) const {
    float nx = (world.X - Position.X) / OrthoHalfWidth();
    float ny = (world.Y - Position.Y) / OrthoHalfHeight;
    return {(nx + 1.0f) * 0.5f * static_cast<float>(_width),
            (1.0f - ny) * 0.5f * static_cast<float>(_height)};
}

}  // namespace Ovalisk::Platform
