#pragma once

#include <memory>

#include "platform/Texture.h"
#include "platform/UIGraphic.h"

namespace Ovalisk::Platform {

// A texture with stretchable borders: Border (left, bottom, right, top) in texels stays
// unscaled at PixelsPerUnit / 100 texels per UI unit while the middle stretches.
struct UISprite {
    std::shared_ptr<Texture> Tex;
    Vec4 Border;
    float PixelsPerUnit = 100;
};

// A textured rectangle: the texture (white when none) times the colour. UvRect picks the part of
// the texture shown (u, v, width, height; v = 0 at the image's top row). With PreserveAspect the
// picture keeps the shown part's proportions, centred in the rectangle. A sprite with borders is
// drawn nine-sliced.
class UIImage : public UIGraphic {
public:
    void SetTexture(std::shared_ptr<Texture> texture);
    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    void SetSprite(const UISprite& sprite);
    // The texture with its borders as set (no borders after SetTexture).
    UISprite Sprite() const { return {_texture, _border, _pixelsPerUnit}; }
    void SetUvRect(RectF uv);
    RectF UvRect() const { return _uv; }
    void SetPreserveAspect(bool on);
    bool PreserveAspect() const { return _preserveAspect; }

    std::shared_ptr<Texture> MainTexture() const override;

protected:
    void OnPopulateMesh(UIVertexList& vh) override;

private:
    void AddQuad(UIVertexList& vh, RectF pos, RectF uv, uint32_t color) const;
    void AddSliced(UIVertexList& vh, RectF r, uint32_t color) const;

    std::shared_ptr<Texture> _texture;
    RectF _uv{0, 0, 1, 1};
    Vec4 _border;
    float _pixelsPerUnit = 100;
    bool _preserveAspect = false;
};

}  // namespace Ovalisk::Platform
