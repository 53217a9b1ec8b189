/*
 * Makes UI nodes with a centred pivot, and draws in code a rounded square whose texture is shared
 * by all callers of Round. Stretch builds on Rect, and Round on RoundPixels.
 */
#include "ui/UIFactory.h"

#include <algorithm>
#include <cmath>

namespace Ovalisk::UI {

using Platform::UIRect;
using Platform::Vec2;

UIRect* UIFactory::Rect(Platform::Node* parent, std::string name, Vec2 size, Vec2 pos,
                        std::optional<Vec2> anchor) {
    UIRect* rect = UIRect::Create(parent, std::move(name));
    if (!rect) return nullptr;
    rect->SetAnchor(anchor.value_or(Vec2{0.5f, 0.5f}));
    rect->Pivot = {0.5f, 0.5f};
    rect->SizeDelta = size;
    rect->AnchoredPosition = pos;
    return rect;
}

UIRect* UIFactory::Stretch(Platform::Node* parent, std::string name) {
    UIRect* rect = Rect(parent, std::move(name), {0, 0}, {0, 0});
    if (rect) rect->Stretch();
    return rect;
}

std::vector<uint8_t> UIFactory::RoundPixels() {
    std::vector<uint8_t> pixels(static_cast<size_t>(RoundSize) * RoundSize * 4);
    const float lo = RoundRadius, hi = RoundSize - RoundRadius;
    for (int j = 0; j < RoundSize; ++j) {
        for (int i = 0; i < RoundSize; ++i) {
            const float x = static_cast<float>(i) + 0.5f, y = static_cast<float>(j) + 0.5f;
            // Distance outside the inner square from 24 to 40. Both parts are non-zero only in the
            // corners, which makes those round and the sides straight.
            const float dx = std::max({lo - x, 0.0f, x - hi});
            const float dy = std::max({lo - y, 0.0f, y - hi});
            const float d = std::sqrt(dx * dx + dy * dy);
            // The added half centres a one-texel soft edge on the radius. Texel (0, 32) has d =
            // 23.5 and alpha 1; texel (0, 0) has d of about 33.2 and clamps to 0.
            const float a = std::clamp(RoundRadius - d + 0.5f, 0.0f, 1.0f);
            uint8_t* p = &pixels[(static_cast<size_t>(j) * RoundSize + i) * 4];
            // White even where alpha is 0, so edge filtering mixes in no dark colour.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(a * 255.0f);
        }
    }
    return pixels;
}

const Platform::UISprite& UIFactory::Round() {
    static Platform::UISprite sprite;
    if (!sprite.Tex) {
        std::vector<uint8_t> pixels = RoundPixels();
        sprite.Tex = Platform::Texture::FromPixels(RoundSize, RoundSize, pixels);
        // Borders as wide as the radius keep each arc inside its corner slice, leaving 16 texels
        // in the middle to stretch.
        sprite.Border = {RoundRadius, RoundRadius, RoundRadius, RoundRadius};
        sprite.PixelsPerUnit = 100;
    }
    return sprite;
}

}  // namespace Ovalisk::UI
