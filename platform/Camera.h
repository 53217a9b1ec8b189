#pragma once

#include "platform/Mat4.h"
#include "platform/Vector.h"

namespace Ovalisk::Platform {

// The orthographic camera looking down +z at the field: world x right, y up, the camera's
// position at the centre of the view. Screen points are pixels of the viewport with the origin at
// the top-left and y downwards, the way touches arrive.
class Camera {
public:
    Vec3 Position{0, 0, -10};
    // Half of the visible height in world units.
    float OrthoHalfHeight = 5;
    float NearPlane = 0.1f;
    float FarPlane = 100;
    // RGBA in 0..1 that the view is cleared to.
    Vec4 Background{0, 0, 0, 1};

    // The viewport in pixels; the aspect follows from it.
    void SetViewport(int width, int height);
    int ViewportWidth() const { return _width; }
    int ViewportHeight() const { return _height; }
    // Width / height; a viewport under 2 pixels high counts as aspect 1.
    float Aspect() const;
    float OrthoHalfWidth() const { return OrthoHalfHeight * Aspect(); }

    Mat4 ViewProjection() const;
    Vec2 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec2 world) const;

private:
    int _width = 1;
    int _height = 1;
};

}  // namespace Ovalisk::Platform
