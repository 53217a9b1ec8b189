/*
 * Computes point-to-segment distances and segment crossings in plain float arithmetic. Both
 * functions are stateless and work with fractions along a segment, 0 at its first point and 1 at
 * its second.
 */
#include "core/Geo.h"

#include <algorithm>
#include <cmath>

namespace Ovalisk::Core {

float Geo::SegPointDist(float ax, float ay, float bx, float by, float px, float py) {
    const float dx = bx - ax;
    const float dy = by - ay;
    const float l = dx * dx + dy * dy;
    float t = 0.0f;
    if (l > 0.0f) t = (dx * (px - ax) + dy * (py - ay)) / l;
    // Clamping the projection makes a point beyond either end measure to that end.
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = ax + t * dx - px;
    const float ey = ay + t * dy - py;
    return std::sqrt(ex * ex + ey * ey);
}

float Geo::SegIntersect(float p0x, float p0y, float p1x, float p1y, float q0x, float q0y, float q1x,
                        float q1y) {
    const float rx = p1x - p0x, ry = p1y - p0y;
    const float sx = q1x - q0x, sy = q1y - q0y;
    const float wx = q0x - p0x, wy = q0y - p0y;
    const float den = rx * sy - ry * sx;
    if (std::fabs(den) < 1e-9f) return -1.0f;
    // With p from (0,0) to (10,0) and q from (4,-2) to (4,2), den is 40, u is 0.5 and the result t
    // is 0.4.
    const float u = (ry * wx - rx * wy) / den;
    if (u < 0.0f) return -1.0f;
    const float t = (wx * sy - wy * sx) / den;
    if (t >= 0.0f && t <= 1.0f && u <= 1.0f) return t;
    return -1.0f;
}

}  // namespace Ovalisk::Core
