/*
 * Rasterises shapes into a square float canvas that starts fully transparent. Paint evaluates a
 * signed distance at each pixel centre, turns it into edge coverage and blends the colour over
 * what is there, so the order of calls decides what ends up on top. The static shape functions
 * supply distances for callers to combine, and Pixels converts the result to bytes.
 */
#include "IconPainter.h"

#include <algorithm>
#include <cmath>

IconPainter::IconPainter(int size) : _size(size), _px(static_cast<size_t>(size) * size, Color{0, 0, 0, 0}) {}

void IconPainter::Paint(const Distance& shape, Color color) {
    Paint(shape, [color](Vec) { return color; });
}

void IconPainter::Paint(const Distance& shape, const Shade& shade) {
    for (int y = 0; y < _size; ++y) {
        for (int x = 0; x < _size; ++x) {
            Vec p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // The edge fades over one pixel: a distance of -0.5 or less covers fully, 0 covers
            // half, -0.25 covers 0.75. This needs distances measured in pixels.
            float cover = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
            if (cover <= 0) continue;
            Color c = shade(p);
            float a = c[3] * cover;
            Color& d = _px[static_cast<size_t>(y) * _size + x];
            // Stored colours are not premultiplied, hence the division by outA below. The old d[3]
            // is still needed in that loop, so it is replaced only afterwards.
            float outA = a + d[3] * (1 - a);
            for (int k = 0; k < 3; ++k) {
                d[k] = outA > 0 ? (c[k] * a + d[k] * d[3] * (1 - a)) / outA : 0;
            }
            d[3] = outA;
        }
    }
}

std::vector<uint8_t> IconPainter::Pixels() const {
    std::vector<uint8_t> out(_px.size() * 4);
    for (size_t i = 0; i < _px.size(); ++i) {
        for (int k = 0; k < 4; ++k) {
            out[i * 4 + k] = static_cast<uint8_t>(std::lround(std::clamp(_px[i][k], 0.0f, 1.0f) * 255.0f));
        }
    }
    return out;
}

float IconPainter::Circle(Vec p, Vec c, float r) {
    return std::hypot(p.X - c.X, p.Y - c.Y) - r;
}

float IconPainter::Box(Vec p, Vec c, Vec half, float radius) {
    float qx = std::fabs(p.X - c.X) - half.X + radius;
    float qy = std::fabs(p.Y - c.Y) - half.Y + radius;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float IconPainter::Segment(Vec p, Vec a, Vec b, float width) {
    float bx = b.X - a.X, by = b.Y - a.Y;
    float px = p.X - a.X, py = p.Y - a.Y;
    float len2 = bx * bx + by * by;
    // A segment of zero length is treated as the point a, which avoids dividing by zero.
    float t = len2 > 0 ? std::clamp((px * bx + py * by) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - bx * t, py - by * t) - width * 0.5f;
}

float IconPainter::Polygon(Vec p, const std::vector<Vec>& v) {
    float d = 1e30f;
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        d = std::min(d, Segment(p, v[j], v[i], 0));
        bool crosses = (v[i].Y > p.Y) != (v[j].Y > p.Y);
        // Even-odd test along a ray to the right. A crossing edge has ends at different heights,
        // so the divisor cannot be zero.
        if (crosses && p.X < (v[j].X - v[i].X) * (p.Y - v[i].Y) / (v[j].Y - v[i].Y) + v[i].X)
            inside = !inside;
    }
    return inside ? -d : d;
}

IconPainter::Color IconPainter::Mix(Color a, Color b, float t) {
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t,
            a[3] + (b[3] - a[3]) * t};
}
