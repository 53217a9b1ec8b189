/*
 * Builds vector shapes as vertices and indices in reusable lists, then hands the used part to a
 * GPU mesh or a UI vertex list. Most round shapes are a single quad whose channels carry local
 * coordinates, a shape type, an hdr value and the shape's measures; paths become bands of two
 * vertices per point, and flat fills are plain triangles. Each shape first calls Room and then
 * writes by index, with _n and _ni marking the ends of the used parts. Shapes accumulate in call
 * order until Clear.
 */
#include "game/draw/VectorMesh.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/UIVertexList.h"
#include "platform/Mesh.h"

namespace Ovalisk::Game {

namespace {

// Spans of 2π − 0.001 and more are whole rings; below this an arc has nothing to show.
constexpr float FullTurn = 6.2821856f;
constexpr float MinSpan = 0.0001f;
// A glow fades out within this many sigmas; the quad reaches that far.
constexpr float GlowReach = 3.2f;
// Miters are capped so that a sharp corner does not spike out of the band.
constexpr float MinMiterDot = 0.35f;
// Vertices by which the written part of the lists grows within their capacity.
constexpr size_t GrowStep = 1024;

float Channel8(uint32_t c, int shift) {
    return static_cast<float>((c >> shift) & 0xFFu);
}

// Mixes each byte on its own and truncates: 0 to 255 at t = 0.5 gives 127. A t within 0..1 keeps
// each result within its byte.
uint32_t LerpColor(uint32_t c0, uint32_t c1, float t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        float a = Channel8(c0, shift);
        float b = Channel8(c1, shift);
        auto v = static_cast<uint32_t>(a + (b - a) * t);
        out |= (v & 0xFFu) << shift;
    }
    return out;
}

float LengthSq(Platform::Vec2 v) {
    return v.X * v.X + v.Y * v.Y;
}

// A near-zero vector has no direction; returning zero avoids a division that would spread
// infinities or NaN into the vertices.
Platform::Vec2 UnitOrZero(Platform::Vec2 v) {
    float len = v.Length();
    if (len > 0.00001f) return v * (1.0f / len);
    return {};
}

}  // namespace

// Reserves capacity only; the sizes stay 0 until Room grows them.
VectorMesh::VectorMesh() {
    _v.reserve(InitialVertexCapacity);
    _c.reserve(InitialVertexCapacity);
    for (auto* u : {&_u0, &_u1, &_u2, &_u3, &_u4}) u->reserve(InitialVertexCapacity);
    _i.reserve(InitialIndexCapacity);
}

// Has to come before the writes of each shape, because V, Triangle and Quad index the lists
// without a bounds check. It makes space but does not move _n or _ni.
void VectorMesh::Room(size_t vertices, size_t indices) {
    // The lists' sizes only grow, in steps, to the largest frame seen: memory is touched as the
    // frames need it, and a frame no larger than an earlier one costs no bookkeeping at all.
    if (_n + vertices > _v.size()) {
        // From size 0 with a capacity of 4096, a request for 4 vertices gives size 1024. Once the
        // size has reached the capacity, the request itself wins and the vector reallocates.
        size_t size = std::max(_n + vertices, std::min(_v.size() + GrowStep, _v.capacity()));
        _v.resize(size);
        _c.resize(size);
        for (auto* u : {&_u0, &_u1, &_u2, &_u3, &_u4}) u->resize(size);
    }
    if (_ni + indices > _i.size()) {
        _i.resize(std::max(_ni + indices, std::min(_i.size() + 2 * GrowStep, _i.capacity())));
    }
}

VectorMesh::Vec4 VectorMesh::Col(uint32_t c) {
    return {Channel8(c, 0) / 255.0f, Channel8(c, 8) / 255.0f, Channel8(c, 16) / 255.0f,
            Channel8(c, 24) / 255.0f};
}

// Averages the normals of the two segments and lengthens the result so that the band keeps its
// width around the corner. Turning from direction (1, 0) to (0, 1) gives m = (-0.707, 0.707) and d
// = 0.707, so the result is (-1, 1), about 1.41 long.
VectorMesh::Vec2 VectorMesh::Normal(Vec2 prev, Vec2 p, Vec2 next) {
    Vec2 a = p - prev;
    Vec2 b = next - p;
    // A repeated point borrows the direction of the other segment. The ends of open paths rely on
    // this, as they pass the point itself for the missing neighbour. If both segments are empty,
    // the result is zero and the band has no width there.
    if (LengthSq(a) < 1e-8f) a = b;
    if (LengthSq(b) < 1e-8f) b = a;
    Vec2 na = UnitOrZero(a);
    Vec2 nb = UnitOrZero(b);
    Vec2 n{-(na.Y + nb.Y), na.X + nb.X};
    float len = n.Length();
    // A path that doubles straight back cancels the sum, so the incoming segment's own normal is
    // used.
    if (len < 0.0001f) return {-na.Y, na.X};
    Vec2 m = n * (1.0f / len);
    float d = m.X * -na.Y + m.Y * na.X;
    // The floor of 0.35 limits the stretch to about 2.86 times the half width.
    return m * (1.0f / std::max(d, MinMiterDot));
}

// Only the counters go back to 0; the lists keep their sizes, so the next frame writes over old
// data without growing them again.
void VectorMesh::Clear() {
    _n = 0;
    _ni = 0;
}

// The span covers the used vertices only, and a later Room that reallocates invalidates it. Any k
// outside 0..3 gives the last channel.
std::span<const VectorMesh::Vec4> VectorMesh::Channel(int k) const {
    switch (k) {
        case 0:
            return {_u0.data(), _n};
        case 1:
            return {_u1.data(), _n};
        case 2:
            return {_u2.data(), _n};
        case 3:
            return {_u3.data(), _n};
        default:
            return {_u4.data(), _n};
    }
}

void VectorMesh::V(float x, float y, uint32_t c, Vec4 u0, Vec4 u1, Vec4 u2, Vec4 u3, Vec4 u4) {
    size_t n = _n++;
    _v[n] = {x, y, 0};
    _c[n] = c;
    _u0[n] = u0;
    _u1[n] = u1;
    _u2[n] = u2;
    _u3[n] = u3;
    _u4[n] = u4;
}

void VectorMesh::Triangle(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t* i = _i.data() + _ni;
    i[0] = a;
    i[1] = b;
    i[2] = c;
    _ni += 3;
}

// Places a rectangle, given in local coordinates, with its local x axis along (ux, uy) and y axis
// along (-uy, ux). With (0, 1), the local point (1, 0) lands at (ox, oy + 1). The axis should have
// unit length, otherwise the quad is scaled while the local coordinates in the first channel are
// not.
void VectorMesh::Quad(float ox, float oy, float ux, float uy, float x0, float x1, float y0, float y1,
                      uint32_t c, int type, float hdr, Vec4 prm, Vec4 g0, Vec4 g1, Vec4 g2) {
    Room(4, 6);
    const size_t n = _n;
    const auto t = static_cast<float>(type);
    const float lx[4] = {x0, x1, x0, x1};
    const float ly[4] = {y0, y0, y1, y1};
    // Stream by stream: the four corners share everything but their place.
    for (int k = 0; k < 4; ++k) {
        _v[n + k] = {ox + ux * lx[k] - uy * ly[k], oy + uy * lx[k] + ux * ly[k], 0};
        _u0[n + k] = {lx[k], ly[k], t, hdr};
    }
    for (int k = 0; k < 4; ++k) _c[n + k] = c;
    for (int k = 0; k < 4; ++k) _u1[n + k] = prm;
    for (int k = 0; k < 4; ++k) _u2[n + k] = g0;
    for (int k = 0; k < 4; ++k) _u3[n + k] = g1;
    for (int k = 0; k < 4; ++k) _u4[n + k] = g2;
    _n += 4;
    auto s = static_cast<uint32_t>(n);
    // Corners run along x first and then y, so the triangles share the diagonal from s + 1 to s +
    // 2 and both turn the same way.
    Triangle(s, s + 2, s + 1);
    Triangle(s + 1, s + 2, s + 3);
}

void VectorMesh::AxisQuad(float x, float y, float h, uint32_t c, int type, float hdr, Vec4 prm, Vec4 g0,
                          Vec4 g1, Vec4 g2) {
    Quad(x, y, 1, 0, -h, h, -h, h, c, type, hdr, prm, g0, g1, g2);
}

// How far a quad reaches past its shape: a sigma of 10 adds 32 to AA, and no sigma leaves AA
// alone.
float VectorMesh::Ext(float sigma) const {
    return sigma > 0 ? AA + GlowReach * sigma : AA;
}

void VectorMesh::Circle(float x, float y, float r, uint32_t c, float hdr) {
    AxisQuad(x, y, r + AA, c, TDisc, hdr, {r, 0, 0, 0}, NoGrad, NoGrad, NoGrad);
}

// Only the quad grows for the glow; the radius passed in the parameters stays r.
void VectorMesh::GlowCircle(float x, float y, float r, float sigma, uint32_t c, float hdr) {
    AxisQuad(x, y, r + Ext(sigma), c, TDisc, hdr, {r, 0, 0, sigma}, NoGrad, NoGrad, NoGrad);
}

// Uses Disc's layout with the middle stop at 0 and the inner colour in both gradient slots, while
// the outer colour travels as the vertex colour.
void VectorMesh::SoftCircle(float x, float y, float r, uint32_t inner, uint32_t outer, float hdr) {
    AxisQuad(x, y, r + AA, outer, TDisc, hdr, {r, 0, 0, 0}, Col(inner), Col(inner), {0, 1, 1, 0});
}

// The vertex colour is c with zero alpha but the same rgb, so the two ends of the fade differ in
// alpha alone.
void VectorMesh::Halo(float x, float y, float r, uint32_t c, float start, float hdr) {
    AxisQuad(x, y, r + AA, c & 0x00FFFFFFu, TDisc, hdr, {r, 0, 0, 0}, Col(c), Col(c), {start, 1, 1.6f, 0});
}

void VectorMesh::Disc(float x, float y, float r, uint32_t c0, uint32_t c1, float midT, uint32_t c2,
                      float hdr) {
    AxisQuad(x, y, r + AA, c2, TDisc, hdr, {r, 0, 0, 0}, Col(c0), Col(c1), {midT, 1, 1, 0});
}

// r is the middle of the band, so the quad has to reach half the width beyond it.
void VectorMesh::Ring(float x, float y, float r, float width, uint32_t c, float hdr) {
    AxisQuad(x, y, r + width / 2 + AA, c, TRing, hdr, {r, width / 2, 0, 0}, NoGrad, NoGrad, NoGrad);
}

void VectorMesh::GlowRing(float x, float y, float r, float coreWidth, float sigma, uint32_t c, float hdr) {
    AxisQuad(x, y, r + coreWidth / 2 + Ext(sigma), c, TRing, hdr, {r, coreWidth / 2, 0, sigma}, NoGrad,
             NoGrad, NoGrad);
}

void VectorMesh::SoftRing(float x, float y, float r, float width, uint32_t c, float hdr) {
    GlowRing(x, y, r, 0, std::max(width / 4, 0.5f), c, hdr);
}

// The angles may come in either order, as only their distance and their middle are used. From 0 to
// π/2, the middle is π/4 and the half span passed on is π/4.
void VectorMesh::Arc(float x, float y, float r, float width, float a0, float a1, uint32_t c, float hdr,
                     float sigma) {
    float span = std::fabs(a1 - a0);
    // A full turn has no ends to draw, so it becomes a ring, with or without glow to match sigma.
    if (span >= FullTurn) {
        if (sigma > 0) {
            GlowRing(x, y, r, width, sigma, c, hdr);
        } else {
            Ring(x, y, r, width, c, hdr);
        }
        return;
    }
    if (span < MinSpan) return;
    // The local +y axis points at the middle angle, so the arc is symmetric about it.
    float m = (a0 + a1) / 2;
    // The quad spans the whole circle, not just the arc's part of it, so its size does not depend
    // on the angles.
    float h = r + width / 2 + Ext(sigma);
    Quad(x, y, std::sin(m), -std::cos(m), -h, h, -h, h, c, TArc, hdr, {r, width / 2, span / 2, sigma}, NoGrad,
         NoGrad, NoGrad);
}

// The local origin is the first end and x runs along the segment. From (0, 0) to (3, 4), len is 5,
// the axis is (0.6, 0.8) and the quad covers -e to 5 + e.
void VectorMesh::Capsule(float x0, float y0, float x1, float y1, float halfW, float sigma, uint32_t c,
                         float hdr) {
    float dx = x1 - x0;
    float dy = y1 - y0;
    float len = std::sqrt(dx * dx + dy * dy);
    // The default axis serves a segment of no length, which still gets a quad around its single
    // point.
    float ux = 1;
    float uy = 0;
    if (len > 0.00001f) {
        ux = dx / len;
        uy = dy / len;
    }
    float e = halfW + Ext(sigma);
    Quad(x0, y0, ux, uy, -e, len + e, -e, e, c, TCapsule, hdr, {len, halfW, 0, sigma}, NoGrad, NoGrad,
         NoGrad);
}

void VectorMesh::Line(float x0, float y0, float x1, float y1, float w, uint32_t c, float hdr) {
    Capsule(x0, y0, x1, y1, w / 2, 0, c, hdr);
}

// Has no core, only glow: w = 8 gives sigma 2, and the floor of 0.4 keeps thin lines from losing
// their glow altogether.
void VectorMesh::GlowLine(float x0, float y0, float x1, float y1, float w, uint32_t c, float hdr) {
    Capsule(x0, y0, x1, y1, 0, std::max(w / 4, 0.4f), c, hdr);
}

void VectorMesh::RoundRect(float cx, float cy, float w, float h, float rad, uint32_t c, float hdr,
                           float sigma) {
    float hw = w / 2;
    float hh = h / 2;
    float ex = hw + Ext(sigma);
    float ey = hh + Ext(sigma);
    // A corner cannot exceed half of either side: a 40 x 10 rectangle with rad 8 gets corners of
    // 5.
    float corner = std::min({rad, hw, hh});
    Quad(cx, cy, 1, 0, -ex, ex, -ey, ey, c, TRoundRect, hdr, {hw, hh, corner, sigma}, NoGrad, NoGrad, NoGrad);
}

// Nothing is simulated here: the level and wave values pass through unchanged in the parameters
// and the second gradient channel, the deep colour in the first, and flat as 1 or 0.
void VectorMesh::Tide(float x, float y, float r, float level, float amp, float phase, float k, float tilt,
                      uint32_t col, uint32_t deep, float rim, bool flat, float hdr) {
    AxisQuad(x, y, r + AA, col, TTide, hdr, {r, level, amp, rim}, Col(deep),
             {phase, k, tilt, flat ? 1.0f : 0.0f}, NoGrad);
}

void VectorMesh::Sprite(float x, float y, float half, float ux, float uy, Vec4 rect, uint32_t tint,
                        float hdr) {
    // No width means an unknown atlas key; no size would put infinities into the mapping.
    if (rect.Z <= 0 || half <= 0) return;
    // The first gradient slot holds the quad's lower corner and one over its full side. For half =
    // 10 these are -10 and 0.05, and (x + 10) * 0.05 runs from 0 to 1 across the quad.
    Quad(x, y, ux, uy, -half, half, -half, half, tint, TSprite, hdr, rect,
         {-half, -half, 0.5f / half, 0.5f / half}, NoGrad, NoGrad);
}

// Lays a band along the points: each gets two vertices, pushed out to either side along Normal and
// marked -1 and 1 across the band. Width and colour run from the first values to the second.
void VectorMesh::Strip(std::span<const Vec2> pts, bool closed, float w0, float w1, uint32_t c0, uint32_t c1,
                       float sigma, float hdr) {
    size_t n = pts.size();
    if (n < 2) return;
    // A closed path repeats its first point at the end, so the closing segment has its own
    // vertices at t = 1. Four points give 5 pairs, thus 10 vertices and 24 indices.
    size_t count = closed ? n + 1 : n;
    Room(2 * count, 6 * (count - 1));
    auto s = static_cast<uint32_t>(_n);
    for (size_t i = 0; i < count; ++i) {
        size_t j = i % n;
        Vec2 p = pts[j];
        Vec2 prev, next;
        if (closed) {
            prev = pts[(j + n - 1) % n];
            next = j + 1 == n ? pts[0] : pts[j + 1];
        } else {
            prev = pts[j == 0 ? 0 : j - 1];
            next = pts[std::min(j + 1, n - 1)];
        }
        Vec2 nrm = Normal(prev, p, next);
        // Progress counts points, not distance, so uneven spacing stretches the gradient. count is
        // at least 2 here, which keeps the divisor above 0.
        float t = std::clamp(static_cast<float>(i) / static_cast<float>(count - 1), 0.0f, 1.0f);
        uint32_t c = LerpColor(c0, c1, t);
        float half = (w0 + (w1 - w0) * t) / 2;
        float h = half + Ext(sigma);
        // Both the full reach and the half width of the core are passed, since the -1..1
        // coordinate spans the reach including the glow.
        Vec4 prm{h, half, 0, sigma};
        V(p.X - nrm.X * h, p.Y - nrm.Y * h, c, {0, -1, TStrip, hdr}, prm, NoGrad, NoGrad, NoGrad);
        V(p.X + nrm.X * h, p.Y + nrm.Y * h, c, {0, 1, TStrip, hdr}, prm, NoGrad, NoGrad, NoGrad);
        if (i > 0) {
            // k is the first vertex of the current pair: for i = 1 it is s + 2, and the triangles
            // join s and s + 1 to s + 2 and s + 3.
            auto k = s + 2 * static_cast<uint32_t>(i);
            Triangle(k - 2, k - 1, k);
            Triangle(k - 1, k + 1, k);
        }
    }
}

// An open band like Strip's, but with a width and a colour for each point instead of a blend
// between two ends.
void VectorMesh::Ribbon(std::span<const Vec2> pts, std::span<const float> widths,
                        std::span<const uint32_t> cols, float sigma, float hdr) {
    size_t n = pts.size();
    // Mismatched lists are a caller's mistake; drawing nothing shows it instead of reading past an end.
    if (n < 2 || widths.size() != n || cols.size() != n) return;
    Room(2 * n, 6 * (n - 1));
    auto s = static_cast<uint32_t>(_n);
    for (size_t j = 0; j < n; ++j) {
        // Clamped neighbours make an end point its own neighbour, which Normal resolves with the
        // one real segment.
        Vec2 nrm = Normal(pts[j == 0 ? 0 : j - 1], pts[j], pts[std::min(j + 1, n - 1)]);
        float half = widths[j] / 2;
        float h = half + Ext(sigma);
        Vec4 prm{h, half, 0, sigma};
        Vec2 p = pts[j];
        V(p.X - nrm.X * h, p.Y - nrm.Y * h, cols[j], {0, -1, TStrip, hdr}, prm, NoGrad, NoGrad, NoGrad);
        V(p.X + nrm.X * h, p.Y + nrm.Y * h, cols[j], {0, 1, TStrip, hdr}, prm, NoGrad, NoGrad, NoGrad);
        if (j > 0) {
            auto k = s + 2 * static_cast<uint32_t>(j);
            Triangle(k - 2, k - 1, k);
            Triangle(k - 1, k + 1, k);
        }
    }
}

void VectorMesh::Polyline(std::span<const Vec2> pts, float w0, float w1, uint32_t c0, uint32_t c1,
                          float hdr) {
    Strip(pts, false, w0, w1, c0, c1, 0, hdr);
}

void VectorMesh::GlowPolyline(std::span<const Vec2> pts, float coreW, float sigma, uint32_t c, float hdr) {
    Strip(pts, false, coreW, coreW, c, c, sigma, hdr);
}

void VectorMesh::Outline(std::span<const Vec2> pts, float width, uint32_t c, float hdr) {
    Strip(pts, true, width, width, c, c, 0, hdr);
}

void VectorMesh::GlowOutline(std::span<const Vec2> pts, float coreW, float sigma, uint32_t c, float hdr) {
    Strip(pts, true, coreW, coreW, c, c, sigma, hdr);
}

// Makes no room itself, so the caller must reserve for the whole shape first.
void VectorMesh::FlatVertex(float x, float y, uint32_t c, float hdr) {
    V(x, y, c, {0, 0, TFlat, hdr}, NoGrad, NoGrad, NoGrad, NoGrad);
}

void VectorMesh::Rect(float x, float y, float w, float h, uint32_t c, float hdr) {
    Room(4, 6);
    auto s = static_cast<uint32_t>(_n);
    FlatVertex(x, y, c, hdr);
    FlatVertex(x + w, y, c, hdr);
    FlatVertex(x, y + h, c, hdr);
    FlatVertex(x + w, y + h, c, hdr);
    Triangle(s, s + 2, s + 1);
    Triangle(s + 1, s + 2, s + 3);
}

// The colours sit on the lower and upper corner pairs, and interpolation across the triangles
// makes the gradient.
void VectorMesh::RectGradient(float x, float y, float w, float h, uint32_t bottom, uint32_t top) {
    Room(4, 6);
    auto s = static_cast<uint32_t>(_n);
    FlatVertex(x, y, bottom, 0);
    FlatVertex(x + w, y, bottom, 0);
    FlatVertex(x, y + h, top, 0);
    FlatVertex(x + w, y + h, top, 0);
    Triangle(s, s + 2, s + 1);
    Triangle(s + 1, s + 2, s + 3);
}

// Joins the centre to each edge of the outline, so the fill fits only outlines whose every point
// is in straight view of the centre. An empty list leaves one vertex and no triangles.
void VectorMesh::FillFan(float cx, float cy, std::span<const Vec2> pts, uint32_t center, uint32_t edge,
                         float hdr) {
    Room(pts.size() + 1, 3 * pts.size());
    auto s = static_cast<uint32_t>(_n);
    auto n = static_cast<uint32_t>(pts.size());
    FlatVertex(cx, cy, center, hdr);
    for (Vec2 p : pts) FlatVertex(p.X, p.Y, edge, hdr);
    // The remainder closes the fan: with three points, i = 3 joins s + 3 back to s + 1.
    for (uint32_t i = 1; i <= n; ++i) Triangle(s, s + i, s + 1 + (i % n));
}

// Fills an outline with a gradient of three colours: c0 at (gx, gy), c1 on a copy of the outline
// shrunk towards it by midT, and c2 on the outline itself. Each point costs two vertices and three
// triangles, so 4 points need 9 vertices and 36 indices.
void VectorMesh::BlobFill(std::span<const Vec2> pts, float gx, float gy, uint32_t c0, uint32_t c1, float midT,
                          uint32_t c2, float hdr) {
    Room(2 * pts.size() + 1, 9 * pts.size());
    auto s = static_cast<uint32_t>(_n);
    auto n = static_cast<uint32_t>(pts.size());
    FlatVertex(gx, gy, c0, hdr);
    for (Vec2 p : pts) {
        FlatVertex(gx + (p.X - gx) * midT, gy + (p.Y - gy) * midT, c1, hdr);
        FlatVertex(p.X, p.Y, c2, hdr);
    }
    for (uint32_t k = 0; k < n; ++k) {
        uint32_t k1 = (k + 1) % n;
        // Inner and outer vertices alternate after the centre: for k = 0 they are s + 1 and s + 2,
        // for k = 1 s + 3 and s + 4.
        uint32_t inner = s + 1 + 2 * k, outer = s + 2 + 2 * k;
        uint32_t inner1 = s + 1 + 2 * k1, outer1 = s + 2 + 2 * k1;
        // One triangle fills from the centre to the inner ring, and the next two fill the band
        // between the rings.
        Triangle(s, inner, inner1);
        Triangle(inner, outer, inner1);
        Triangle(inner1, outer, outer1);
    }
}

bool VectorMesh::WriteTo(Platform::Mesh& mesh) const {
    Platform::MeshStreams streams{
        Positions(), Colors(), {Channel(0), Channel(1), Channel(2), Channel(3), Channel(4)}};
    std::string error;
    return mesh.Upload(streams, Indices(), error);
}

// Replaces whatever the list held, and packs the separate streams into one record per vertex.
void VectorMesh::WriteTo(Platform::UIVertexList& vh) const {
    vh.Clear();
    vh.Reserve(_n, _ni);
    for (size_t k = 0; k < _n; ++k) vh.AddVert({_v[k], _c[k], _u0[k], _u1[k], _u2[k], _u3[k], _u4[k]});
    // Comparing k + 2 avoids subtracting from an unsigned count, which would wrap when there are
    // no indices.
    for (size_t k = 0; k + 2 < _ni; k += 3) vh.AddTriangle(_i[k], _i[k + 1], _i[k + 2]);
}

}  // namespace Ovalisk::Game
