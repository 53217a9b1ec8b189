#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace Ovalisk::Atlas {

// A colour with premultiplied alpha, the form in which layers are stacked.
struct Px {
    float R = 0, G = 0, B = 0, A = 0;
};

struct Rgb {
    float R = 0, G = 0, B = 0;
    Rgb operator*(float k) const { return {R * k, G * k, B * k}; }
    Rgb operator+(Rgb o) const { return {R + o.R, G + o.G, B + o.B}; }
};

Rgb Mix(Rgb a, Rgb b, float t);
Rgb FromHex(uint32_t rrggbb);
Rgb Hsv(float h, float s, float v);
float Clamp01(float v);
float SmoothStep(float e0, float e1, float x);
// Coverage of a point `d` pixels outside a hard edge: 1 inside, 0 a pixel beyond.
float Edge(float d);

// Lays `c` at opacity `a` over what is below.
void Over(Px& dst, Rgb c, float a);

// An RGBA8 image with straight alpha, as PNG stores it.
class Canvas {
public:
    Canvas(int width, int height);

    // Fills the square slot at (x0, y0) of side `size` from a shading function of slot-local
    // coordinates (origin at the slot centre, y up, in pixels), averaging 3 x 3 samples per pixel.
    // Fully transparent pixels take `bleed` as their colour so that filtering at the edges of a
    // sprite does not darken it.
    void Paint(int x0, int y0, int size, Rgb bleed, const std::function<Px(float, float)>& shade);

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<uint8_t>& Pixels() const { return _rgba; }

private:
    int _width;
    int _height;
    std::vector<uint8_t> _rgba;
};

}  // namespace Ovalisk::Atlas
