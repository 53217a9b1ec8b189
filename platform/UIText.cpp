/*
 * Turns a string, a font, settings and colours into one vertex list per geometry part, each drawn
 * with the material of its glyph page. The setters compare first, so only a real change marks the
 * vertices dirty. Measuring and mesh filling both go through SyncBlock, which hands the block the
 * current rectangle and colours. On a rebuild OnPopulateMesh fills _pages, and OnRebuilt then
 * points _sections at those lists, so it has to run second.
 */
#include "platform/UIText.h"

#include "platform/GlyphTextures.h"

namespace Ovalisk::Platform {

namespace {

Vec4 Mul(Vec4 a, Vec4 b) {
    return {a.X * b.X, a.Y * b.Y, a.Z * b.Z, a.W * b.W};
}

}  // namespace

UIText::UIText() {
    RaycastTarget = false;
}

void UIText::SetFont(Font* font) {
    if (font == _block.GetFont()) return;
    _block.SetFont(font);
    SetVerticesDirty();
}

void UIText::SetText(std::string text) {
    if (text == _block.Text()) return;
    _block.SetText(std::move(text));
    SetVerticesDirty();
}

void UIText::SetSettings(const TextLayoutSettings& settings) {
    if (settings == _settings) return;
    _settings = settings;
    SetVerticesDirty();
}

void UIText::SetFontSize(float size) {
    // Edits a copy, because SetSettings compares against _settings: changed in place, the two
    // would be equal and the rebuild would be skipped.
    TextLayoutSettings s = _settings;
    s.FontSize = size;
    SetSettings(s);
}

void UIText::SetAlignment(TextAlignH h, TextAlignV v) {
    TextLayoutSettings s = _settings;
    s.AlignH = h;
    s.AlignV = v;
    SetSettings(s);
}

void UIText::SetWrap(bool wrap) {
    TextLayoutSettings s = _settings;
    s.Wrap = wrap;
    SetSettings(s);
}

void UIText::SetGradient(std::optional<TextColors> corners) {
    if (corners == _gradient) return;
    _gradient = corners;
    SetVerticesDirty();
}

void UIText::SetEffect(const TextEffect& effect) {
    if (effect == _block.Effect()) return;
    _block.SetEffect(effect);
    SetVerticesDirty();
}

void UIText::SyncBlock() {
    // The node's rectangle goes into a copy only, so Settings() keeps returning what the caller
    // set.
    TextLayoutSettings s = _settings;
    RectF r = PixelAdjustedRect();
    s.Rect = {r.X, r.Y, r.Width, r.Height};
    _block.SetSettings(s);
    TextColors c = _gradient.value_or(TextColors{});
    Vec4 tint = Color();
    _block.SetColors(
        {Mul(c.TopLeft, tint), Mul(c.TopRight, tint), Mul(c.BottomLeft, tint), Mul(c.BottomRight, tint)});
}

float UIText::PreferredWidth() {
    SyncBlock();
    return _block.PreferredWidth();
}

float UIText::PreferredHeight(float width) {
    SyncBlock();
    return _block.PreferredHeight(width);
}

const TextLayoutResult& UIText::Layout() {
    SyncBlock();
    return _block.Layout();
}

void UIText::OnPopulateMesh(UIVertexList&) {
    SyncBlock();
    const TextGeometry& geometry = _block.Geometry();
    // Resizing can move the lists and leave the pointers in _sections stale until OnRebuilt renews
    // them.
    _pages.resize(geometry.Parts.size());
    for (size_t i = 0; i < geometry.Parts.size(); ++i) {
        const TextGeometry::Part& part = geometry.Parts[i];
        UIVertexList& list = _pages[i];
        list.Clear();
        list.Reserve(part.Positions.size(), part.Indices.size());
        for (size_t v = 0; v < part.Positions.size(); ++v) {
            UIVertex vert;
            vert.Position = part.Positions[v];
            // Missing colours fall back to opaque white, and missing channel values stay zero.
            vert.Color = v < part.Colors.size() ? part.Colors[v] : 0xFFFFFFFFu;
            Vec4* channels[5] = {&vert.U0, &vert.U1, &vert.U2, &vert.U3, &vert.U4};
            for (int c = 0; c < ChannelCount; ++c) {
                if (v < part.Channels[c].size()) *channels[c] = part.Channels[c][v];
            }
            list.AddVert(vert);
        }
        // An incomplete last triple is dropped: 7 indices give two triangles.
        for (size_t k = 0; k + 2 < part.Indices.size(); k += 3) {
            list.AddTriangle(part.Indices[k], part.Indices[k + 1], part.Indices[k + 2]);
        }
    }
}

void UIText::OnRebuilt() {
    // Cleared before the font check, so a label without a font has no sections left to draw.
    _sections.clear();
    _sectionPages.clear();
    _error.clear();
    Font* font = _block.GetFont();
    if (!font) return;
    const TextGeometry& geometry = _block.Geometry();
    for (size_t i = 0; i < geometry.Parts.size(); ++i) {
        std::shared_ptr<Material> mat =
            GlyphTextures::MaterialFor(font->Atlas(), geometry.Parts[i].Page, _error);
        // A skipped page shifts the later ones: if part 1 of three fails, section 1 is part 2.
        // That is why the page numbers are kept beside the sections.
        if (!mat) continue;
        _sections.push_back({&_pages[i], mat.get(), nullptr});
        _sectionPages.push_back(geometry.Parts[i].Page);
    }
}

void UIText::BeforeDraw() {
    Font* font = _block.GetFont();
    if (!font) return;
    for (int page : _sectionPages) GlyphTextures::Page(font->Atlas(), page);
}

UIGraphicSection UIText::Section(size_t index) const {
    return index < _sections.size() ? _sections[index] : UIGraphicSection{};
}

// Outline and underlay carry their own alpha, so fading the vertex colour alone would leave them
// at full strength.
void UIText::FadeVertex(float alpha, uint32_t& color, std::array<Vec4, 5>& channels) const {
    color = ScaleAlpha(color, alpha);
    channels[1].W *= alpha;  // outline colour
    channels[2].W *= alpha;  // underlay colour
}

}  // namespace Ovalisk::Platform
