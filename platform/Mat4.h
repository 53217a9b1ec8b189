#pragma once

#include "platform/Vector.h"

namespace Ovalisk::Platform {

// Column-major 4x4 matrix, the order GLSL's mat4 uniforms take. M[c * 4 + r] is row r of column c.
struct Mat4 {
    float M[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return {}; }
    static Mat4 Translation(Vec3 t);
    static Mat4 Scale(Vec3 s);
    // Counter-clockwise rotation about z, in degrees (y points up in the world).
    static Mat4 RotationZ(float degrees);
    // Maps the box [left, right] x [bottom, top] x [near, far] (distances along the view
    // direction) to clip space.
    static Mat4 Orthographic(float left, float right, float bottom, float top, float nearPlane,
                             float farPlane);
    // Translation * rotation about z * scale: the usual transform of a scene node.
    static Mat4 Trs(Vec3 position, float degreesZ, Vec3 scale);

    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(Vec4 v) const;
    Vec3 TransformPoint(Vec3 p) const;
    // The inverse of an affine matrix; a singular matrix gives the identity.
    Mat4 InverseAffine() const;

    float At(int row, int col) const { return M[col * 4 + row]; }
    bool operator==(const Mat4&) const = default;
};

}  // namespace Ovalisk::Platform
