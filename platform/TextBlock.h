#pragma once

#include <string>
#include <string_view>

#include "platform/Font.h"
#include "platform/TextLayout.h"
#include "platform/TextMesh.h"
#include "platform/TextMeshBuilder.h"

namespace Ovalisk::Platform {

// One text as a label keeps it: font, string, layout settings, colours and effects, with the
// layout, the glyph quads and the GPU mesh each redone only after a change that affects it (a new
// colour keeps the layout; setting the same text again redoes nothing). Every list is refilled in
// place, so a label whose number or colour changes each frame allocates nothing once warm.
class TextBlock {
public:
    void SetFont(Font* font);
    void SetText(std::string_view text);
    void SetSettings(const TextLayoutSettings& settings);
    void SetColors(const TextColors& colors);
    void SetEffect(const TextEffect& effect);

    Font* GetFont() const { return _font; }
    const std::string& Text() const { return _text; }
    const TextLayoutSettings& Settings() const { return _settings; }
    const TextColors& Colors() const { return _colors; }
    const TextEffect& Effect() const { return _effect; }

    // The current layout (empty without a font).
    const TextLayoutResult& Layout();
    // The current glyph quads; rendering missing glyphs into the font's atlas.
    const TextGeometry& Geometry();
    // Brings the GPU mesh up to date (needs the GL context). False and a message when the text
    // shader is missing or the mesh refused the data.
    bool Sync(std::string& error);
    const TextMesh& Mesh() const { return _mesh; }

    float PreferredWidth();
    float PreferredHeight(float width);

private:
    // The layout of the text under `settings` (needs the font).
    const TextLayoutResult& Measure(const TextLayoutSettings& settings);

    Font* _font = nullptr;
    std::string _text;
    std::u32string _codePoints;
    TextLayoutSettings _settings;
    TextColors _colors;
    TextEffect _effect;

    TextLayoutResult _layout;
    // Scratch for measuring under other settings than the block's own.
    TextLayoutResult _measure;
    TextGeometry _geometry;
    TextMesh _mesh;
    bool _layoutDirty = true;
    bool _geometryDirty = true;
    bool _meshDirty = true;
};

}  // namespace Ovalisk::Platform
