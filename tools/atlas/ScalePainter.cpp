#include "ScalePainter.h"

#include <algorithm>
#include <cmath>

namespace Ovalisk::Atlas {

namespace {

const Rgb White{1, 1, 1};
const Rgb Shadow{0.02f, 0.035f, 0.08f};

// Plate measures in drawing units.
constexpr float HalfWidth = 12.5f;
constexpr float BackX = -12.5f;
constexpr float BackBulge = 6.0f;

float Sq(float v) {
    return v * v;
}

}  // namespace

ScalePainter::ScalePainter(Rgb color, int size) : _color(color), _unit(static_cast<float>(size) / Span) {}

// The back edge bulges backwards in the middle.
float ScalePainter::Back(float y) const {
    return BackX + BackBulge * Sq(y / HalfWidth);
}

// The sides close in to a blunt point at the tip.
float ScalePainter::Front(float y) const {
    float tip = (TipX - 0.5f) * Span;
    return tip - (tip + 1.0f) * std::pow(std::min(std::fabs(y) / HalfWidth, 1.0f), 2.4f);
}

Px ScalePainter::Shade(float px, float py) const {
    Px out;
    float x = px / _unit, y = py / _unit;  // drawing units
    float back = Back(y);
    float front = Front(y);
    float pxPerUnit = _unit;
    // Pseudo-distance to the outline, in pixels.
    float d = std::max({std::fabs(y) - HalfWidth, back - x, x - front}) * pxPerUnit;

    // Shadow cast on the plate below, just behind the back edge.
    float behind = back - x;
    if (behind > 0 && std::fabs(y) < HalfWidth) {
        float fall = Clamp01(1 - behind / 5.0f) * Clamp01(1 - Sq(y / HalfWidth));
        Over(out, Shadow, 0.45f * fall);
    }
    float cover = Edge(d);
    if (cover > 0) {
        float along = Clamp01((x - back) / std::max(front - back, 0.5f));  // 0 at the back, 1 at the point
        float across = y / HalfWidth;
        // Curved plate: lit from above, dark towards the lower side and towards the point.
        Rgb c = _color * (0.62f + 0.3f * across + 0.18f * (1 - along));
        // Keel down the middle.
        float keel = std::exp(-Sq(y / 1.6f)) * (1 - along * 0.6f);
        c = Mix(c, Mix(_color, White, 0.45f), 0.45f * keel);
        // Two growth lines parallel to the back edge.
        for (float k : {3.2f, 6.6f}) {
            float line = std::exp(-Sq((x - back - k) / 0.45f));
            c = c * (1 - 0.28f * line);
        }
        // The lit back rim and its specular upper half.
        float rim = std::exp(-Sq((x - back) / 1.1f));
        c = Mix(c, Mix(_color, White, 0.55f), 0.7f * rim);
        c = Mix(c, White, 0.5f * rim * Clamp01(across + 0.3f));
        Over(out, c, 0.97f * cover);
    }
    return out;
}

}  // namespace Ovalisk::Atlas
