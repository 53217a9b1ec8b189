/*
 * Keeps text, font and styling, and derives layout, geometry and mesh from them only when asked.
 * Each setter marks the stages its value affects, and a later stage is marked along with an
 * earlier one. Sync pulls Geometry, which pulls Layout, so calling Sync after any number of
 * changes does the work once.
 */
#include "platform/TextBlock.h"

#include "platform/TextUtf8.h"

namespace Ovalisk::Platform {

void TextBlock::SetFont(Font* font) {
    // Compares the pointer only; the block does not own the font, which must stay alive while it
    // is set here.
    if (font == _font) return;
    _font = font;
    _layoutDirty = _geometryDirty = _meshDirty = true;
}

void TextBlock::SetText(std::string_view text) {
    if (text == _text) return;
    _text.assign(text);
    // Decoded once here, since both the layout and the measuring read the code points.
    TextUtf8::Decode(_text, _codePoints);
    _layoutDirty = _geometryDirty = _meshDirty = true;
}

void TextBlock::SetSettings(const TextLayoutSettings& settings) {
    if (settings == _settings) return;
    _settings = settings;
    _layoutDirty = _geometryDirty = _meshDirty = true;
}

void TextBlock::SetColors(const TextColors& colors) {
    if (colors == _colors) return;
    _colors = colors;
    // Colours do not move glyphs, so the layout is kept and only the later stages are redone.
    _geometryDirty = _meshDirty = true;
}

void TextBlock::SetEffect(const TextEffect& effect) {
    if (effect == _effect) return;
    _effect = effect;
    _geometryDirty = _meshDirty = true;
}

const TextLayoutResult& TextBlock::Layout() {
    if (_layoutDirty) {
        if (_font != nullptr) {
            TextLayout::Lay(_codePoints, *_font, _settings, _layout);
        } else {
            _layout = TextLayoutResult{};
        }
        _layoutDirty = false;
    }
    return _layout;
}

const TextGeometry& TextBlock::Geometry() {
    if (_geometryDirty) {
        if (_font != nullptr) {
            // Calling Layout() here refreshes a stale layout before its glyphs are turned into
            // geometry.
            TextMeshBuilder::Build(Layout(), *_font, _colors, _effect, _geometry);
        } else {
            _geometry = TextGeometry{};
        }
        _geometryDirty = false;
    }
    return _geometry;
}

bool TextBlock::Sync(std::string& error) {
    if (!_meshDirty) return true;
    const TextGeometry& geometry = Geometry();
    if (_font == nullptr || geometry.Parts.empty()) {
        _mesh.Clear();
        _meshDirty = false;
        return true;
    }
    // On failure the mesh stays marked, so the next Sync tries the upload again.
    if (!_mesh.Upload(geometry, _font->Atlas(), error)) return false;
    _meshDirty = false;
    return true;
}

// Measured with the block's own layout when the settings match, else into the scratch layout;
// the same figures as TextLayout::PreferredWidth / PreferredHeight without their fresh lists.
float TextBlock::PreferredWidth() {
    if (_font == nullptr) return 0.0f;
    TextLayoutSettings unwrapped = _settings;
    // Without wrapping, the measured width does not depend on the current box breaking the lines.
    unwrapped.Wrap = false;
    return Measure(unwrapped).Width + _settings.Margins.Left + _settings.Margins.Right;
}

float TextBlock::PreferredHeight(float width) {
    if (_font == nullptr) return 0.0f;
    TextLayoutSettings sized = _settings;
    sized.Rect.Width = width;
    return Measure(sized).Height + _settings.Margins.Top + _settings.Margins.Bottom;
}

// Callers must have checked the font, which is dereferenced here. The result refers to a member,
// and the next measurement with other settings overwrites the scratch one, so read it at once.
const TextLayoutResult& TextBlock::Measure(const TextLayoutSettings& settings) {
    if (settings == _settings) return Layout();
    TextLayout::Lay(_codePoints, *_font, settings, _measure);
    return _measure;
}

}  // namespace Ovalisk::Platform
