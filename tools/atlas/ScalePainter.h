#pragma once

#include "Canvas.h"

namespace Ovalisk::Atlas {

// One chitin plate of a tentacle, pointing along +x (towards the tentacle's tip). Chains draw
// the plates root first, so each plate's rounded back edge lies over the previous plate's front:
// the visible pattern is a row of lit back edges with a shadow cast behind each.
class ScalePainter {
public:
    // Drawn width of the image at unit scale, in drawing units; a plate is ScaleLen long.
    static constexpr float Span = 56;
    static constexpr float Len = 20.5f;
    // Where the plate's point lies, as fractions of the image (x from the left, y from the top).
    static constexpr float TipX = 0.76f;
    static constexpr float TipY = 0.5f;

    ScalePainter(Rgb color, int size);

    // Premultiplied colour at (x, y) pixels from the image centre, y up.
    Px Shade(float x, float y) const;

private:
    float Back(float y) const;
    float Front(float y) const;

    Rgb _color;
    float _unit;  // pixels per drawing unit
};

}  // namespace Ovalisk::Atlas
