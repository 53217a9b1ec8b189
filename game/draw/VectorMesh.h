#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/Vector.h"

namespace Ovalisk::Platform {
class Mesh;
class UIVertexList;
}  // namespace Ovalisk::Platform

namespace Ovalisk::Game {

// Immediate-mode builder of the game's vector drawing. Every shape becomes one quad (or a band of
// quads along a path) whose vertices describe the shape in five extra channels; the "SDFShape"
// shader (and "SDFShapeUI" for UI elements) evaluates that description per pixel, so edges stay
// smooth at any zoom and glows need no extra geometry. The owner clears the mesh each frame, adds
// shapes back to front and commits it; later shapes draw over earlier ones.
//
// Vertex record: position (x, y, 0); colour RGBA8 (r in the lowest byte; the rim colour of a
// gradient); u0 = (local x, local y, type code, hdr); u1 = shape parameters; u2..u4 = gradient
// colours and stops, liquid parameters or sprite mapping. hdr brightens a colour past white so
// that the bloom (threshold 1) picks it up; 0 draws the colour as given.
//
// Colours are RGBA8 packed into a uint32_t (r lowest byte), as everywhere in the game.
class VectorMesh {
public:
    using Vec2 = Platform::Vec2;
    using Vec3 = Platform::Vec3;
    using Vec4 = Platform::Vec4;

    // Shape type codes, stored as a float in u0.z. Code 7 is the liquid surface (Tide).
    static constexpr int TDisc = 0;
    static constexpr int TRing = 1;
    static constexpr int TCapsule = 2;
    static constexpr int TArc = 3;
    static constexpr int TRoundRect = 4;
    static constexpr int TStrip = 5;
    static constexpr int TFlat = 6;
    static constexpr int TSprite = 8;

    // Gradient channels of shapes without a gradient.
    static constexpr Vec4 NoGrad{0, 0, 0, 0};

    // A normal frame fits in this room, so the lists do not grow after start-up.
    static constexpr size_t InitialVertexCapacity = 8192;
    static constexpr size_t InitialIndexCapacity = 16384;

    // How far every shape quad reaches beyond the shape's hard edge, in drawing units: the room
    // the shader needs for the anti-aliased edge.
    float AA = 2;

    VectorMesh();

    // RGBA8 to four floats in 0..1; gradient colours travel in this form.
    static Vec4 Col(uint32_t c);
    // The scaled miter normal at p of the path prev -> p -> next: unit length on a straight path,
    // longer at corners (at most 1/0.35 times), the plain perpendicular of the incoming segment
    // when the path doubles back.
    static Vec2 Normal(Vec2 prev, Vec2 p, Vec2 next);

    void Clear();

    // Discs (type 0).
    void Circle(float x, float y, float r, uint32_t c, float hdr = 0);
    void GlowCircle(float x, float y, float r, float sigma, uint32_t c, float hdr = 0);
    void SoftCircle(float x, float y, float r, uint32_t inner, uint32_t outer, float hdr = 0);
    // A disc fading from c (alpha kept) at `start` of the radius to transparent at the rim.
    void Halo(float x, float y, float r, uint32_t c, float start, float hdr = 0);
    // Three-stop radial gradient: c0 at the centre, c1 at midT of the radius, c2 at the rim.
    void Disc(float x, float y, float r, uint32_t c0, uint32_t c1, float midT, uint32_t c2, float hdr = 0);

    // Rings (type 1) and arcs (type 3). Arc angles are radians counter-clockwise from +x.
    void Ring(float x, float y, float r, float width, uint32_t c, float hdr = 0);
    void GlowRing(float x, float y, float r, float coreWidth, float sigma, uint32_t c, float hdr = 0);
    void SoftRing(float x, float y, float r, float width, uint32_t c, float hdr = 0);
    void Arc(float x, float y, float r, float width, float a0, float a1, uint32_t c, float hdr = 0,
             float sigma = 0);

    // Segments with round ends (type 2).
    void Capsule(float x0, float y0, float x1, float y1, float halfW, float sigma, uint32_t c, float hdr = 0);
    void Line(float x0, float y0, float x1, float y1, float w, uint32_t c, float hdr = 0);
    void GlowLine(float x0, float y0, float x1, float y1, float w, uint32_t c, float hdr = 0);

    // Rounded rectangle centred on (cx, cy) (type 4); the radius is capped at half the shorter side.
    void RoundRect(float cx, float cy, float w, float h, float rad, uint32_t c, float hdr = 0,
                   float sigma = 0);

    // Liquid inside a disc (type 7): filled below the surface
    // level + tilt*x + amp*(0.86 sin(k x + phase) + 0.14 sin(2.17 k x - 1.63 phase + 1.7)),
    // shaded from col at the surface towards deep, with a bright band `rim` wide along the surface;
    // `flat` fills it in col alone.
    void Tide(float x, float y, float r, float level, float amp, float phase, float k, float tilt,
              uint32_t col, uint32_t deep, float rim, bool flat, float hdr = 0);

    // Cell-atlas sprite (type 8), a square of half size `half` turned to the axis (ux, uy).
    // rect = (x, y, width, height) of the image in the atlas, as fractions of the atlas size measured
    // from the atlas image's top-left corner (the way the packer lays out the PNG): the image's top
    // edge is drawn along the sprite's local +y side. A rect without width draws nothing.
    void Sprite(float x, float y, float half, float ux, float uy, Vec4 rect, uint32_t tint, float hdr = 0);

    // Bands along paths (type 5).
    void Strip(std::span<const Vec2> pts, bool closed, float w0, float w1, uint32_t c0, uint32_t c1,
               float sigma, float hdr = 0);
    // An open band whose width and colour are given per point; the three lists must be equally long.
    void Ribbon(std::span<const Vec2> pts, std::span<const float> widths, std::span<const uint32_t> cols,
                float sigma, float hdr = 0);
    void Polyline(std::span<const Vec2> pts, float w0, float w1, uint32_t c0, uint32_t c1, float hdr = 0);
    void GlowPolyline(std::span<const Vec2> pts, float coreW, float sigma, uint32_t c, float hdr = 0);
    void Outline(std::span<const Vec2> pts, float width, uint32_t c, float hdr = 0);
    void GlowOutline(std::span<const Vec2> pts, float coreW, float sigma, uint32_t c, float hdr = 0);

    // Plain triangles in vertex colour (type 6).
    void Rect(float x, float y, float w, float h, uint32_t c, float hdr = 0);
    void RectGradient(float x, float y, float w, float h, uint32_t bottom, uint32_t top);
    void FillFan(float cx, float cy, std::span<const Vec2> pts, uint32_t center, uint32_t edge,
                 float hdr = 0);
    // Three-stop fill of a closed outline: c0 at the gradient centre g, c1 on the outline shrunk
    // towards g by midT, c2 on the outline.
    void BlobFill(std::span<const Vec2> pts, float gx, float gy, uint32_t c0, uint32_t c1, float midT,
                  uint32_t c2, float hdr = 0);

    // Replaces the mesh's content with this frame's geometry. False when the mesh refuses it.
    bool WriteTo(Platform::Mesh& mesh) const;
    // Replaces a UI element's vertex list; u4 travels in the list's tangent channel.
    void WriteTo(Platform::UIVertexList& vh) const;

    size_t VertexCount() const { return _n; }
    size_t IndexCount() const { return _ni; }
    // Room in every vertex list and in the index list before they must grow.
    size_t VertexCapacity() const { return _v.capacity(); }
    size_t IndexCapacity() const { return _i.capacity(); }
    std::span<const Vec3> Positions() const { return {_v.data(), _n}; }
    std::span<const uint32_t> Colors() const { return {_c.data(), _n}; }
    // Shape channel 0..4 (u0..u4).
    std::span<const Vec4> Channel(int k) const;
    std::span<const uint32_t> Indices() const { return {_i.data(), _ni}; }

private:
    static constexpr int TTide = 7;

    // Makes sure that `vertices` more vertices and `indices` more indices fit; V and Triangle
    // write without checking, so every shape calls this first.
    void Room(size_t vertices, size_t indices);
    void V(float x, float y, uint32_t c, Vec4 u0, Vec4 u1, Vec4 u2, Vec4 u3, Vec4 u4);
    void Quad(float ox, float oy, float ux, float uy, float x0, float x1, float y0, float y1, uint32_t c,
              int type, float hdr, Vec4 prm, Vec4 g0, Vec4 g1, Vec4 g2);
    // A quad centred on (x, y), axis (1, 0), reaching h in every direction.
    void AxisQuad(float x, float y, float h, uint32_t c, int type, float hdr, Vec4 prm, Vec4 g0, Vec4 g1,
                  Vec4 g2);
    float Ext(float sigma) const;
    void Triangle(uint32_t a, uint32_t b, uint32_t c);
    void FlatVertex(float x, float y, uint32_t c, float hdr);

    // The first _n vertices and _ni indices of the lists are this frame's; what lies beyond was
    // written by larger frames and is overwritten in place by the next shapes.
    std::vector<Vec3> _v;
    std::vector<uint32_t> _c;
    std::vector<Vec4> _u0, _u1, _u2, _u3, _u4;
    std::vector<uint32_t> _i;
    size_t _n = 0;
    size_t _ni = 0;
};

}  // namespace Ovalisk::Game
