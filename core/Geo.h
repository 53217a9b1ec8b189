#pragma once

namespace Ovalisk::Core {

// Segment computations of the field.
class Geo {
public:
    // Distance from point p to the segment ab (to a itself when the segment has no length).
    static float SegPointDist(float ax, float ay, float bx, float by, float px, float py);

    // The fraction along p0p1 at which it crosses q0q1, endpoints included, or -1 when the two do
    // not cross. Parallel and degenerate segments, collinear overlaps too, never cross.
    static float SegIntersect(float p0x, float p0y, float p1x, float p1y, float q0x, float q0y, float q1x,
                              float q1y);
};

}  // namespace Ovalisk::Core
