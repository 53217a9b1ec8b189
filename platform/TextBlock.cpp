#include "platform/TextBlock.h"

namespace Ovalisk::Platform {

void TextBlock::SetFont(Font* font) {
    if (font == _font) return;
    _font = font;
    _layoutDirty = _geometryDirty = _meshDirty = true;
}

void TextBlock::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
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
    _geometryDirty = _meshDirty = true;
}

void TextBlock::SetEffect(const TextEffect& effect) {
    if (effect == _effect) return;
    _effect = effect;
    _geometryDirty = _meshDirty = true;
}

const TextLayoutResult& TextBlock::Layout() {
    if (_layoutDirty) {
        _layout = _font != nullptr ? TextLayout::Lay(_text, *_font, _settings) : TextLayoutResult{};
        _layoutDirty = false;
    }
    return _layout;
}

const TextGeometry& TextBlock::Geometry() {
    if (_geometryDirty) {
        _geometry =
            _font != nullptr ? TextMeshBuilder::Build(Layout(), *_font, _colors, _effect) : TextGeometry{};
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
    if (!_mesh.Upload(geometry, _font->Atlas(), error)) return false;
    _meshDirty = false;
    return true;
}

float TextBlock::PreferredWidth() {
    return _font != nullptr ? TextLayout::PreferredWidth(_text, *_font, _settings) : 0.0f;
}

float TextBlock::PreferredHeight(float width) {
    return _font != nullptr ? TextLayout::PreferredHeight(_text, *_font, _settings, width) : 0.0f;
}

}  // namespace Ovalisk::Platform
