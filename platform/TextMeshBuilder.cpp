#include "platform/TextMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Ovalisk::Platform {

namespace {

Vec4 Lerp(Vec4 a, Vec4 b, float t) {
    return {a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t, a.Z + (b.Z - a.Z) * t, a.W + (b.W - a.W) * t};
}

// The corner colours blended at a point of the block: s across (0 left), t up (0 bottom).
Vec4 ColorAt(const TextColors& c, const TextRect& block, float x, float y) {
    const float s = block.Width > 0 ? std::clamp((x - block.X) / block.Width, 0.0f, 1.0f) : 0.0f;
    const float t = block.Height > 0 ? std::clamp((y - block.Y) / block.Height, 0.0f, 1.0f) : 0.0f;
    return Lerp(Lerp(c.BottomLeft, c.BottomRight, s), Lerp(c.TopLeft, c.TopRight, s), t);
}

// Empties every part, keeping the streams' storage for the parts the next build claims.
void Empty(TextGeometry& geometry) {
    for (TextGeometry::Part& part : geometry.Parts) {
        part.Positions.clear();
        part.Colors.clear();
        for (auto& channel : part.Channels) channel.clear();
        part.Indices.clear();
    }
    geometry.QuadCount = 0;
}

// Room for a few glyphs at least, so a short label's streams are sized once instead of growing
// step by step as its number gains digits.
constexpr size_t MinReservedQuads = 6;

// Sizes a claimed part's streams for `quads` glyphs at once (all of the text could land on it).
void Reserve(TextGeometry::Part& part, size_t quads) {
    quads = std::max(quads, MinReservedQuads);
    part.Positions.reserve(quads * 4);
    part.Colors.reserve(quads * 4);
    for (auto& channel : part.Channels) channel.reserve(quads * 4);
    part.Indices.reserve(quads * 6);
}

// The part of `page` among the first `used` ones, else the next emptied part (or a spare one)
// claimed for it.
TextGeometry::Part& PartFor(TextGeometry& geometry, size_t& used, int page, size_t quads) {
    for (size_t i = 0; i < used; ++i) {
        if (geometry.Parts[i].Page == page) return geometry.Parts[i];
    }
    if (used == geometry.Parts.size()) {
        if (geometry.Spare.empty()) {
            geometry.Parts.emplace_back();
        } else {
            geometry.Parts.push_back(std::move(geometry.Spare.back()));
            geometry.Spare.pop_back();
        }
    }
    TextGeometry::Part& part = geometry.Parts[used++];
    part.Page = page;
    Reserve(part, quads);
    return part;
}

TextEffect Clamped(const TextEffect& e) {
    TextEffect c = e;
    c.FaceDilate = std::clamp(e.FaceDilate, -1.0f, 1.0f);
    c.OutlineWidth = std::clamp(e.OutlineWidth, 0.0f, 1.0f);
    c.UnderlayDilate = std::clamp(e.UnderlayDilate, -1.0f, 1.0f);
    c.UnderlaySoftness = std::clamp(e.UnderlaySoftness, 0.0f, 1.0f);
    c.UnderlayOffset = {std::clamp(e.UnderlayOffset.X, -1.0f, 1.0f),
                        std::clamp(e.UnderlayOffset.Y, -1.0f, 1.0f)};
    return c;
}

}  // namespace

MeshStreams TextGeometry::Part::Streams() const {
    MeshStreams streams;
    streams.Positions = Positions;
    streams.Colors = Colors;
    for (int i = 0; i < ChannelCount; ++i) streams.Channels[i] = Channels[i];
    return streams;
}

uint32_t TextMeshBuilder::Pack(Vec4 color) {
    auto byte = [](float v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return byte(color.X) | (byte(color.Y) << 8) | (byte(color.Z) << 16) | (byte(color.W) << 24);
}

TextGeometry TextMeshBuilder::Build(const TextLayoutResult& layout, Font& font, const TextColors& colors,
                                    const TextEffect& effect) {
    TextGeometry geometry;
    Build(layout, font, colors, effect, geometry);
    return geometry;
}

void TextMeshBuilder::Build(const TextLayoutResult& layout, Font& font, const TextColors& colors,
                            const TextEffect& rawEffect, TextGeometry& geometry) {
    Empty(geometry);
    size_t used = 0;
    const TextEffect effect = Clamped(rawEffect);
    const bool underlay = effect.UnderlayColor.W > 0;
    const float size = static_cast<float>(font.Atlas().PageSize());
    const float spread = font.Padding();
    const float scale = layout.Scale;
    // The shadow is moved by up to the whole distance range; the quads grow on that side so it is
    // not cut off at their edges.
    const float growX = underlay ? effect.UnderlayOffset.X * spread : 0;
    const float growY = underlay ? effect.UnderlayOffset.Y * spread : 0;
    const Vec4 shift{0, 0, growX / size, -growY / size};
    const Vec4 params{effect.FaceDilate, effect.OutlineWidth, effect.UnderlayDilate, effect.UnderlaySoftness};

    for (const PlacedGlyph& placed : layout.Glyphs) {
        const FontGlyph* glyph = font.Glyph(placed.CodePoint);
        if (glyph == nullptr) continue;
        const AtlasSlot& slot = glyph->Slot;
        // The quad in base pixels relative to the bitmap's top-left corner, x right, y down.
        const float left = std::min(0.0f, growX);
        const float right = static_cast<float>(slot.Width) + std::max(0.0f, growX);
        const float top = std::min(0.0f, -growY);
        const float bottom = static_cast<float>(slot.Height) + std::max(0.0f, -growY);

        const float originX = placed.X + glyph->Left * scale;
        const float originY = placed.Baseline + glyph->Top * scale;
        const float x0 = originX + left * scale, x1 = originX + right * scale;
        const float y0 = originY - bottom * scale, y1 = originY - top * scale;
        const float u0 = (static_cast<float>(slot.X) + left) / size,
                    u1 = (static_cast<float>(slot.X) + right) / size;
        const float v0 = (static_cast<float>(slot.Y) + top) / size,
                    v1 = (static_cast<float>(slot.Y) + bottom) / size;
        const Vec4 rect{static_cast<float>(slot.X) / size, static_cast<float>(slot.Y) / size,
                        static_cast<float>(slot.X + slot.Width) / size,
                        static_cast<float>(slot.Y + slot.Height) / size};

        TextGeometry::Part& part = PartFor(geometry, used, slot.Page, layout.Glyphs.size());
        const auto first = static_cast<uint32_t>(part.Positions.size());
        const std::array<Vec3, 4> corners = {Vec3{x0, y0, 0}, Vec3{x1, y0, 0}, Vec3{x1, y1, 0},
                                             Vec3{x0, y1, 0}};
        const std::array<Vec2, 4> uvs = {Vec2{u0, v1}, Vec2{u1, v1}, Vec2{u1, v0}, Vec2{u0, v0}};
        for (int k = 0; k < 4; ++k) {
            part.Positions.push_back(corners[k]);
            part.Colors.push_back(Pack(ColorAt(colors, layout.Bounds, corners[k].X, corners[k].Y)));
            part.Channels[0].push_back({uvs[k].X, uvs[k].Y, shift.Z, shift.W});
            part.Channels[1].push_back(effect.OutlineColor);
            part.Channels[2].push_back(underlay ? effect.UnderlayColor : Vec4{});
            part.Channels[3].push_back(params);
            part.Channels[4].push_back(rect);
        }
        for (uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u}) part.Indices.push_back(first + index);
        ++geometry.QuadCount;
    }
    while (geometry.Parts.size() > used) {
        geometry.Spare.push_back(std::move(geometry.Parts.back()));
        geometry.Parts.pop_back();
    }
    std::sort(geometry.Parts.begin(), geometry.Parts.end(),
              [](const auto& a, const auto& b) { return a.Page < b.Page; });
}

}  // namespace Ovalisk::Platform
