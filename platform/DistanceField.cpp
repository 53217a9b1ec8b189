#include "platform/DistanceField.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace Ovalisk::Platform {

namespace {

constexpr float Sqrt2 = 1.41421356f;
// Farther than any field reaches: pixels no crossing point has reached yet.
constexpr float Far = 1.0e4f;

// The vector from a pixel's centre to the nearest crossing point found so far, and its squared
// length.
struct Nearest {
    float X = Far, Y = Far;
    float Length2 = 2 * Far * Far;
};

// How far the outline lies from the centre of a pixel of coverage `a` (0..1), along the unit
// gradient (gx, gy) that points inward: the outline taken as a straight line through the pixel
// that leaves exactly `a` of it covered. Negative when the centre is inside.
float CrossingOffset(float gx, float gy, float a) {
    if (gx == 0 || gy == 0) return 0.5f - a;
    gx = std::fabs(gx);
    gy = std::fabs(gy);
    if (gx < gy) std::swap(gx, gy);
    // Below a1 (above 1 - a1) the line cuts a corner off the pixel; between, both sides.
    const float a1 = 0.5f * gy / gx;
    if (a < a1) return 0.5f * (gx + gy) - std::sqrt(2 * gx * gy * a);
    if (a < 1 - a1) return (0.5f - a) * gx;
    return -0.5f * (gx + gy) + std::sqrt(2 * gx * gy * (1 - a));
}

// The grid the field is worked out on: the output's pixels with one more blank pixel on every
// side, so that every pixel of the output has all eight neighbours.
struct Grid {
    int Width, Height;
    std::vector<float> Coverage;
    std::vector<Nearest> Near;

    float At(int x, int y) const { return Coverage[static_cast<size_t>(y) * Width + x]; }
};

// Pixels the outline crosses get their own crossing point: those partly covered, and covered ones
// with an empty side neighbour (an outline running exactly along a pixel edge).
void Seed(Grid& g, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float a = g.At(x, y);
            if (a <= 0) continue;
            if (a >= 1 && g.At(x - 1, y) > 0 && g.At(x + 1, y) > 0 && g.At(x, y - 1) > 0 && g.At(x, y + 1) > 0)
                continue;
            const float gx = g.At(x + 1, y - 1) + Sqrt2 * g.At(x + 1, y) + g.At(x + 1, y + 1) - g.At(x - 1, y - 1) -
                             Sqrt2 * g.At(x - 1, y) - g.At(x - 1, y + 1);
            const float gy = g.At(x - 1, y + 1) + Sqrt2 * g.At(x, y + 1) + g.At(x + 1, y + 1) - g.At(x - 1, y - 1) -
                             Sqrt2 * g.At(x, y - 1) - g.At(x + 1, y - 1);
            const float length = std::sqrt(gx * gx + gy * gy);
            if (length == 0) continue;
            const float ux = gx / length, uy = gy / length;
            const float offset = CrossingOffset(ux, uy, a);
            g.Near[static_cast<size_t>(y) * g.Width + x] = {ux * offset, uy * offset, offset * offset};
        }
    }
}

// The neighbour's crossing point, seen from the pixel (dx, dy) away from it, if it is nearer.
// Written as selects, not a branch: which way it goes is a coin toss along an outline.
inline void Take(Nearest& p, const Nearest& neighbour, float dx, float dy) {
    const float x = neighbour.X + dx, y = neighbour.Y + dy;
    const float length2 = x * x + y * y;
    const bool nearer = length2 < p.Length2;
    p.X = nearer ? x : p.X;
    p.Y = nearer ? y : p.Y;
    p.Length2 = nearer ? length2 : p.Length2;
}

// Down the rows taking from above and the left, then up them taking from below and the right.
void Sweep(Grid& g) {
    const int w = g.Width;
    for (int y = 1; y < g.Height - 1; ++y) {
        Nearest* row = &g.Near[static_cast<size_t>(y) * w];
        const Nearest* above = row - w;
        for (int x = 1; x < w - 1; ++x) {
            Take(row[x], row[x - 1], -1, 0);
            Take(row[x], above[x - 1], -1, -1);
            Take(row[x], above[x], 0, -1);
            Take(row[x], above[x + 1], 1, -1);
        }
        for (int x = w - 2; x >= 1; --x) Take(row[x], row[x + 1], 1, 0);
    }
    for (int y = g.Height - 2; y >= 1; --y) {
        Nearest* row = &g.Near[static_cast<size_t>(y) * w];
        const Nearest* below = row + w;
        for (int x = w - 2; x >= 1; --x) {
            Take(row[x], row[x + 1], 1, 0);
            Take(row[x], below[x + 1], 1, 1);
            Take(row[x], below[x], 0, 1);
            Take(row[x], below[x - 1], -1, 1);
        }
        for (int x = 1; x < w - 1; ++x) Take(row[x], row[x - 1], -1, 0);
    }
}

}  // namespace

void DistanceField::Make(const uint8_t* coverage, int width, int height, int pitch, int spread,
                         std::vector<uint8_t>& out) {
    const int outWidth = width + 2 * spread, outHeight = height + 2 * spread;
    Grid g{outWidth + 2, outHeight + 2, {}, {}};
    const size_t cells = static_cast<size_t>(g.Width) * g.Height;
    g.Coverage.assign(cells, 0.0f);
    g.Near.assign(cells, Nearest{});
    const int inset = spread + 1;
    for (int y = 0; y < height; ++y) {
        const uint8_t* source = coverage + static_cast<std::ptrdiff_t>(y) * pitch;
        float* row = &g.Coverage[static_cast<size_t>(y + inset) * g.Width + inset];
        for (int x = 0; x < width; ++x) row[x] = static_cast<float>(source[x]) * (1.0f / 255.0f);
    }
    Seed(g, inset, inset, inset + width, inset + height);
    Sweep(g);

    out.resize(static_cast<size_t>(outWidth) * outHeight);
    const float scale = 128.0f / static_cast<float>(spread);
    for (int y = 0; y < outHeight; ++y) {
        for (int x = 0; x < outWidth; ++x) {
            const size_t cell = static_cast<size_t>(y + 1) * g.Width + x + 1;
            const float distance = std::sqrt(g.Near[cell].Length2);
            const float inward = g.Coverage[cell] > 0.5f ? distance : -distance;
            const float value = std::clamp(128.0f + inward * scale, 0.0f, 255.0f);
            out[static_cast<size_t>(y) * outWidth + x] = static_cast<uint8_t>(value + 0.5f);
        }
    }
}

}  // namespace Ovalisk::Platform
