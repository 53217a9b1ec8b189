/*
 * Builds and combines transforms for column vectors, so in a product the right-hand matrix acts
 * first. The builders start from the identity a default Mat4 holds and overwrite only the elements
 * that differ.
 */
#include "platform/Mat4.h"

#include <cmath>
#include <numbers>

namespace Ovalisk::Platform {

Mat4 Mat4::Translation(Vec3 t) {
    Mat4 m;
    m.M[12] = t.X;
    m.M[13] = t.Y;
    m.M[14] = t.Z;
    return m;
}

Mat4 Mat4::Scale(Vec3 s) {
    Mat4 m;
    m.M[0] = s.X;
    m.M[5] = s.Y;
    m.M[10] = s.Z;
    return m;
}

Mat4 Mat4::RotationZ(float degrees) {
    float r = degrees * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    Mat4 m;
    // At 90 degrees c is 0 and s is 1, so the point (1, 0) lands on (0, 1).
    m.M[0] = c;
    m.M[1] = s;
    m.M[4] = -s;
    m.M[5] = c;
    return m;
}

Mat4 Mat4::Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    Mat4 m;
    m.M[0] = 2.0f / (right - left);
    m.M[5] = 2.0f / (top - bottom);
    // Positive because z grows away from the viewer: with near 0 and far 10, z 0 maps to -1 and z
    // 10 to 1.
    m.M[10] = 2.0f / (farPlane - nearPlane);
    m.M[12] = -(right + left) / (right - left);
    m.M[13] = -(top + bottom) / (top - bottom);
    m.M[14] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return m;
}

Mat4 Mat4::Trs(Vec3 position, float degreesZ, Vec3 scale) {
    // With scale 2, 90 degrees and position (5, 0), the point (1, 0) becomes (2, 0), then (0, 2),
    // then (5, 2).
    return Translation(position) * RotationZ(degreesZ) * Scale(scale);
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += M[k * 4 + row] * o.M[c * 4 + k];
            r.M[c * 4 + row] = sum;
        }
    }
    return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
    return {M[0] * v.X + M[4] * v.Y + M[8] * v.Z + M[12] * v.W,
            M[1] * v.X + M[5] * v.Y + M[9] * v.Z + M[13] * v.W,
            M[2] * v.X + M[6] * v.Y + M[10] * v.Z + M[14] * v.W,
            M[3] * v.X + M[7] * v.Y + M[11] * v.Z + M[15] * v.W};
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
    // W of 1 lets the translation apply. The resulting w is dropped without a divide, so this
    // suits affine matrices only.
    Vec4 r = *this * Vec4{p.X, p.Y, p.Z, 1};
    return {r.X, r.Y, r.Z};
}

Mat4 Mat4::InverseAffine() const {
    // Invert the upper 3x3 by cofactors, then carry the translation through it.
    float a = At(0, 0), b = At(0, 1), c = At(0, 2);
    float d = At(1, 0), e = At(1, 1), f = At(1, 2);
    float g = At(2, 0), h = At(2, 1), i = At(2, 2);
    float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // Very small scales count as singular too: 1e-7 on three axes gives a determinant near 1e-21.
    if (std::fabs(det) < 1e-20f) return Identity();
    float k = 1.0f / det;
    float inv[3][3] = {{(e * i - f * h) * k, (c * h - b * i) * k, (b * f - c * e) * k},
                       {(f * g - d * i) * k, (a * i - c * g) * k, (c * d - a * f) * k},
                       {(d * h - e * g) * k, (b * g - a * h) * k, (a * e - b * d) * k}};
    Mat4 r;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) r.M[col * 4 + row] = inv[row][col];
    }
    for (int row = 0; row < 3; ++row) {
        // For a scale of 2 and a shift of 10, the inverse halves and then shifts by -(0.5 * 10) =
        // -5.
        r.M[12 + row] = -(inv[row][0] * M[12] + inv[row][1] * M[13] + inv[row][2] * M[14]);
    }
    return r;
}

}  // namespace Ovalisk::Platform
