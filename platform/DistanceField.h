#pragma once

#include <cstdint>
#include <vector>

namespace Ovalisk::Platform {

// Signed distance fields made from anti-aliased coverage bitmaps, the way the glyph atlas stores
// them. Where the outline crosses a partly covered pixel is estimated from its coverage and the
// local gradient (Gustavson and Strand's anti-aliased distance transform); every other pixel
// takes the nearest of those crossing points, handed on from neighbour to neighbour in two
// sweeps (the 8-point sequential Euclidean transform). Tens of microseconds for a 48-pixel
// ideograph, where FreeType's bitmap distance renderer takes milliseconds for nearly the same
// field.
class DistanceField {
public:
    // `coverage` holds width x height bytes (0 empty, 255 covered), rows `pitch` bytes apart, top
    // first. `out` receives (width + 2 spread) x (height + 2 spread) bytes, rows top first, the
    // coverage's pixel (0, 0) at (spread, spread): 128 on the outline, 128 / spread more for each
    // pixel inward and less for each pixel outward, clamped to 0..255.
    static void Make(const uint8_t* coverage, int width, int height, int pitch, int spread,
                     std::vector<uint8_t>& out);
};

}  // namespace Ovalisk::Platform
