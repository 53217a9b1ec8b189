#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/Font.h"
#include "platform/Mesh.h"
#include "platform/TextLayout.h"
#include "platform/Vector.h"

namespace Ovalisk::Platform {

// Colours (RGBA, 0..1) at the four corners of the text block, blended across it: equal corners
// give a plain colour, equal top and bottom pairs a vertical gradient.
struct TextColors {
    Vec4 TopLeft{1, 1, 1, 1};
    Vec4 TopRight{1, 1, 1, 1};
    Vec4 BottomLeft{1, 1, 1, 1};
    Vec4 BottomRight{1, 1, 1, 1};

    static TextColors Solid(Vec4 c) { return {c, c, c, c}; }
    static TextColors Vertical(Vec4 top, Vec4 bottom) { return {top, top, bottom, bottom}; }
    static TextColors Horizontal(Vec4 left, Vec4 right) { return {left, right, left, right}; }
    bool operator==(const TextColors&) const = default;
};

// The signed-distance effects of a text. Widths and distances are fractions of the font's
// distance range (Font::Padding base pixels, so they scale with the font size):
// - FaceDilate (-1..1) grows or thins the letters by up to half the range;
// - OutlineWidth (0..1) is a band of that thickness centred on the letters' edge, in OutlineColor;
// - the underlay is a copy of the (outlined) letters behind them in UnderlayColor (alpha 0 for
//   none), moved by UnderlayOffset (x right, y up), grown by UnderlayDilate (-1..1) and softened
//   over UnderlaySoftness (0..1) of the range: a drop shadow or a soft glow.
struct TextEffect {
    float FaceDilate = 0;
    float OutlineWidth = 0;
    Vec4 OutlineColor{0, 0, 0, 1};
    Vec4 UnderlayColor{0, 0, 0, 0};
    Vec2 UnderlayOffset;
    float UnderlayDilate = 0;
    float UnderlaySoftness = 0;
    bool operator==(const TextEffect&) const = default;
};

// Text as vertex streams in the mesh layout, one part per atlas page its glyphs sit on. Every
// glyph is a quad (four vertices: bottom-left, bottom-right, top-right, top-left; two triangles).
// Channels of each vertex, read by the "Text" shader:
// - U0 = (u, v, du, dv): atlas coordinate (v = 0 at the page's top row) and the shift of the
//   underlay lookup in atlas coordinates;
// - U1 = outline colour, U2 = underlay colour (RGBA 0..1);
// - U3 = (face dilate, outline width, underlay dilate, underlay softness) as in TextEffect;
// - U4 = (u0, v0, u1, v1): the glyph's rectangle in the atlas, which lookups stay inside.
// A coverage mask of the letters (for a glow picture) is the same text built in white with no
// underlay, drawn with the page materials into a cleared target.
struct TextGeometry {
    struct Part {
        int Page = 0;
        std::vector<Vec3> Positions;
        std::vector<uint32_t> Colors;
        std::array<std::vector<Vec4>, ChannelCount> Channels;
        std::vector<uint32_t> Indices;

        MeshStreams Streams() const;
    };
    std::vector<Part> Parts;
    // Parts a rebuild no longer needed, emptied but keeping their streams' storage for the next
    // text that lands on more pages.
    std::vector<Part> Spare;
    // Quads made (blanks and glyphs the font could not render make none).
    int QuadCount = 0;
};

// Turns laid-out text into glyph quads on the font's atlas, rendering missing glyphs into it.
class TextMeshBuilder {
public:
    static TextGeometry Build(const TextLayoutResult& layout, Font& font, const TextColors& colors,
                              const TextEffect& effect = {});
    // The same into `out`, replacing its contents but keeping the storage of its parts' streams
    // (parts no longer needed wait in Spare), so a label rebuilt every frame (a fading colour, a
    // text that comes and goes) allocates nothing once they have grown.
    static void Build(const TextLayoutResult& layout, Font& font, const TextColors& colors,
                      const TextEffect& effect, TextGeometry& out);
    // RGBA 0..1 packed as RGBA8 with r in the lowest byte (values outside 0..1 are clamped).
    static uint32_t Pack(Vec4 color);
};

}  // namespace Ovalisk::Platform
