/*
 * Holds the colour arithmetic shared by the painters and the canvas they paint on. A painter
 * stacks layers with Over in premultiplied form; Canvas::Paint averages its samples and converts
 * the result to straight-alpha bytes.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace Ovalisk::Atlas {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// e0 and e1 must differ, or the division is by zero. Halfway between them the result is 0.5.
float SmoothStep(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// The ramp is one pixel wide and centred on the edge: 1 at d = -0.5, 0.5 at 0, and 0 from 0.5 on.
float Edge(float d) {
    return Clamp01(0.5f - d);
}

Rgb Mix(Rgb a, Rgb b, float t) {
    return a * (1 - t) + b * t;
}

Rgb FromHex(uint32_t rrggbb) {
    return {static_cast<float>(rrggbb >> 16 & 0xFF) / 255, static_cast<float>(rrggbb >> 8 & 0xFF) / 255,
            static_cast<float>(rrggbb & 0xFF) / 255};
}

Rgb Hsv(float h, float s, float v) {
    float h6 = (h - std::floor(h)) * 6;
    // For a tiny negative hue, h - floor(h) can round to 1, making h6 exactly 6; the remainder
    // brings it back to sector 0.
    int sector = static_cast<int>(h6) % 6;
    float f = h6 - std::floor(h6);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        default:
            return {v, p, q};
    }
}

void Over(Px& dst, Rgb c, float a) {
    a = Clamp01(a);
    dst.R = std::clamp(c.R, 0.0f, 1.0f) * a + dst.R * (1 - a);
    dst.G = std::clamp(c.G, 0.0f, 1.0f) * a + dst.G * (1 - a);
    dst.B = std::clamp(c.B, 0.0f, 1.0f) * a + dst.B * (1 - a);
    dst.A = a + dst.A * (1 - a);
}

Canvas::Canvas(int width, int height)
    : _width(width), _height(height), _rgba(static_cast<size_t>(width) * height * 4, 0) {}

namespace {

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(Clamp01(v) * 255));
}

}  // namespace

void Canvas::Paint(int x0, int y0, int size, Rgb bleed, const std::function<Px(float, float)>& shade) {
    const float half = static_cast<float>(size) / 2;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            Px sum;
            for (int sy = 0; sy < 3; ++sy) {
                for (int sx = 0; sx < 3; ++sx) {
                    float lx = static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / 3 - half;
                    // Image rows run downwards while y points up, hence the subtraction.
                    float ly = half - (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / 3);
                    Px s = shade(lx, ly);
                    sum.R += s.R, sum.G += s.G, sum.B += s.B, sum.A += s.A;
                }
            }
            float a = sum.A / 9;
            Rgb c = bleed;
            // Dividing by the summed alpha undoes the premultiplication. Pixels whose alpha would
            // round to 0 keep the bleed colour, which also avoids dividing by zero.
            if (a * 255 >= 0.5f) c = {sum.R / sum.A, sum.G / sum.A, sum.B / sum.A};
            uint8_t* out = &_rgba[(static_cast<size_t>(y0 + py) * _width + (x0 + px)) * 4];
            out[0] = ToByte(c.R);
            out[1] = ToByte(c.G);
            out[2] = ToByte(c.B);
            out[3] = ToByte(a);
        }
    }
}

}  // namespace Ovalisk::Atlas
