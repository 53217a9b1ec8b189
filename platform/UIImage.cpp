/*
 * Draws a texture or sprite as a UI graphic. The setters store the picture and mark the vertices
 * dirty, and a new texture or sprite also raises the version because the bound texture may differ.
 * On the next rebuild OnPopulateMesh picks one of two shapes: a nine-sliced grid when a texture
 * has borders, otherwise a single quad, optionally fitted to the picture's proportions. Both end
 * in AddQuad.
 */
#include "platform/UIImage.h"

#include <algorithm>

#include "platform/UICanvas.h"

namespace Ovalisk::Platform {

void UIImage::SetTexture(std::shared_ptr<Texture> texture) {
    // The same texture still has work to do when a sprite left borders behind, since they must be
    // cleared.
    if (texture == _texture && _border == Vec4{}) return;
    _texture = std::move(texture);
    _border = {};
    SetVerticesDirty();
    SetMaterialDirty();
}

void UIImage::SetSprite(const UISprite& sprite) {
    _texture = sprite.Tex;
    _border = sprite.Border;
    // A scale of zero or less falls back to 100, which keeps the division in AddSliced valid.
    _pixelsPerUnit = sprite.PixelsPerUnit > 0 ? sprite.PixelsPerUnit : 100;
    SetVerticesDirty();
    SetMaterialDirty();
}

void UIImage::SetUvRect(RectF uv) {
    if (uv == _uv) return;
    _uv = uv;
    SetVerticesDirty();
}

void UIImage::SetPreserveAspect(bool on) {
    if (on == _preserveAspect) return;
    _preserveAspect = on;
    SetVerticesDirty();
}

std::shared_ptr<Texture> UIImage::MainTexture() const {
    return _texture ? _texture : UICanvas::WhiteTexture();
}

void UIImage::AddQuad(UIVertexList& vh, RectF pos, RectF uv, uint32_t color) const {
    // Indices are relative to the whole list, so several quads can share one vertex list.
    uint32_t first = static_cast<uint32_t>(vh.VertexCount());
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (Vec2 k : corners) {
        UIVertex v;
        v.Position = {pos.X + k.X * pos.Width, pos.Y + k.Y * pos.Height, 0};
        v.Color = color;
        // y up on screen, v down in the image: the rectangle's top edge reads the uv rect's top.
        v.U0 = {uv.X + k.X * uv.Width, uv.Y + (1 - k.Y) * uv.Height, 0, 0};
        vh.AddVert(v);
    }
    vh.AddTriangle(first, first + 2, first + 1);
    vh.AddTriangle(first + 1, first + 2, first + 3);
}

// Needs a non-null _texture, which OnPopulateMesh checks first. The UV rectangle and
// PreserveAspect play no part here.
void UIImage::AddSliced(UIVertexList& vh, RectF r, uint32_t color) const {
    float tw = static_cast<float>(_texture->Width());
    float th = static_cast<float>(_texture->Height());
    // At 200 pixels per unit a 20-texel border is 20 * 0.5 = 10 UI units wide.
    float unitsPerTexel = 100.0f / _pixelsPerUnit;
    // Borders in UI units, shrunk together when the rectangle is smaller than both borders.
    float l = _border.X * unitsPerTexel, b = _border.Y * unitsPerTexel;
    float rr = _border.Z * unitsPerTexel, t = _border.W * unitsPerTexel;
    // Left and right borders of 40 units in a rectangle 40 wide give a factor of 0.5: each becomes
    // 20 and the middle column has no width.
    float sx = (l + rr) > r.Width && l + rr > 0 ? r.Width / (l + rr) : 1.0f;
    float sy = (b + t) > r.Height && b + t > 0 ? r.Height / (b + t) : 1.0f;
    l *= sx, rr *= sx, b *= sy, t *= sy;
    const float xs[4] = {r.X, r.X + l, r.X + r.Width - rr, r.X + r.Width};
    const float ys[4] = {r.Y, r.Y + b, r.Y + r.Height - t, r.Y + r.Height};
    // Texture coordinates with v = 0 at the top row: the bottom edge of the picture is v = 1.
    const float us[4] = {0, _border.X / tw, 1 - _border.Z / tw, 1};
    const float vs[4] = {1, 1 - _border.Y / th, _border.W / th, 0};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            RectF pos{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            // Cells without area, such as those of a missing border or a squeezed-out middle, add
            // no vertices.
            if (pos.Width <= 0 || pos.Height <= 0) continue;
            // Row j counts upward while v counts downward, so the cell's top edge, vs[j + 1], is
            // the smaller v and becomes the origin.
            RectF uv{us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]};
            AddQuad(vh, pos, uv, color);
        }
    }
}

void UIImage::OnPopulateMesh(UIVertexList& vh) {
    RectF r = PixelAdjustedRect();
    uint32_t color = PackColor(Color());
    bool sliced = _texture && (_border.X > 0 || _border.Y > 0 || _border.Z > 0 || _border.W > 0);
    if (sliced) {
        AddSliced(vh, r, color);
        return;
    }
    if (_preserveAspect && _texture && r.Width > 0 && r.Height > 0) {
        // The proportions are those of the shown part: half the width of a 200 x 100 texture
        // counts as 100 x 100, aspect 1.
        float pw = _uv.Width * static_cast<float>(_texture->Width());
        float ph = _uv.Height * static_cast<float>(_texture->Height());
        if (pw > 0 && ph > 0) {
            float aspect = pw / ph;
            if (r.Width / r.Height > aspect) {
                // Too wide, so height decides: aspect 1 in a 200 x 100 rectangle gives a width of
                // 100, moved right by 50.
                float w = r.Height * aspect;
                r = {r.X + (r.Width - w) * 0.5f, r.Y, w, r.Height};
            } else {
                float h = r.Width / aspect;
                r = {r.X, r.Y + (r.Height - h) * 0.5f, r.Width, h};
            }
        }
    }
    AddQuad(vh, r, _uv, color);
}

}  // namespace Ovalisk::Platform
