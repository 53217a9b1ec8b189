/*
 * Holds a UI graphic's colour, material and vertices, and refills the vertices on demand. SetColor
 * only marks them dirty; Rebuild does the refill through OnPopulateMesh, then OnRebuilt, and
 * raises the version that tells readers their copy is old. Graphics on one node form a doubly
 * linked list, joined in Awake and left in the destructor.
 */
#include "platform/UIGraphic.h"

#include <algorithm>
#include <cmath>

namespace Ovalisk::Platform {

UIGraphic::~UIGraphic() {
    if (_prev) _prev->_next = _next;
    if (_next) _next->_prev = _prev;
}

void UIGraphic::Awake() {
    UIGraphic* first = FirstOn(GetNode());
    if (!first || first == this) return;
    UIGraphic* last = first;
    while (last->_next) last = last->_next;
    // Already linked at the tail: appending again would make the list point to itself.
    if (last == this) return;
    last->_next = this;
    _prev = last;
}

UIGraphic* UIGraphic::FirstEnabledOn(const Node* node) {
    for (UIGraphic* g = FirstOn(node); g; g = g->_next) {
        if (g->Enabled() && !g->IsDestroyed()) return g;
    }
    return nullptr;
}

void UIGraphic::SetColor(Vec4 color) {
    if (color == _color) return;
    _color = color;
    _verticesDirty = true;
}

void UIGraphic::SetMaterial(std::shared_ptr<Material> material) {
    _material = std::move(material);
    ++_version;
}

RectF UIGraphic::PixelAdjustedRect() const {
    UIRect* rect = Rect();
    return rect ? rect->Rect() : RectF{};
}

// The rectangle passed in is only compared and remembered. OnPopulateMesh here measures through
// PixelAdjustedRect, so callers must pass that same rectangle.
bool UIGraphic::Rebuild(const RectF& rect) {
    if (!_verticesDirty && rect == _builtRect) return false;
    _builtRect = rect;
    // Cleared before the fill, so a SetVerticesDirty made during it survives to the next Rebuild.
    _verticesDirty = false;
    _vertices.Clear();
    OnPopulateMesh(_vertices);
    OnRebuilt();
    ++_version;
    ++_rebuilds;
    return true;
}

UIGraphicSection UIGraphic::Section(size_t) const {
    std::shared_ptr<Texture> tex = MainTexture();
    // These are raw pointers: the local texture reference ends on return, so another owner must
    // keep the texture alive while the section is used.
    return {&_vertices, _material.get(), tex.get()};
}

void UIGraphic::FadeVertex(float alpha, uint32_t& color, std::array<Vec4, 5>&) const {
    color = ScaleAlpha(color, alpha);
}

void UIGraphic::OnPopulateMesh(UIVertexList& vh) {
    RectF r = PixelAdjustedRect();
    uint32_t c = PackColor(_color);
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (Vec2 k : corners) {
        UIVertex v;
        v.Position = {r.X + k.X * r.Width, r.Y + k.Y * r.Height, 0};
        v.Color = c;
        v.U0 = {k.X, 1 - k.Y, 0, 0};
        vh.AddVert(v);
    }
    vh.AddTriangle(0, 2, 1);
    vh.AddTriangle(1, 2, 3);
}

uint32_t UIGraphic::PackColor(Vec4 color) {
    auto byte = [](float v) {
        return static_cast<uint32_t>(std::nearbyint(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    // For example (1, 0.5, 0, 1) gives bytes 255, 128, 0, 255 and packs to 0xFF0080FF.
    return byte(color.X) | (byte(color.Y) << 8) | (byte(color.Z) << 16) | (byte(color.W) << 24);
}

uint32_t UIGraphic::ScaleAlpha(uint32_t color, float alpha) {
    if (alpha >= 1.0f) return color;
    // Only the top byte changes: 0x80FFFFFF at alpha 0.5 becomes 128 * 0.5 = 64, so 0x40FFFFFF.
    float a = static_cast<float>(color >> 24) * std::clamp(alpha, 0.0f, 1.0f);
    return (color & 0x00FFFFFFu) | (static_cast<uint32_t>(std::nearbyint(a)) << 24);
}

}  // namespace Ovalisk::Platform
