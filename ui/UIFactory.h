#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/UIImage.h"
#include "platform/UIRect.h"

namespace Ovalisk::UI {

// Plain UI nodes made in code, and the shared rounded-square sprite.
class UIFactory {
public:
    static constexpr int RoundSize = 64;
    static constexpr float RoundRadius = 24;

    // A node `name` under `parent`, anchored at `anchor` (the centre when none), pivot at its
    // centre, of `size` at `pos`. nullptr without a parent.
    static Platform::UIRect* Rect(Platform::Node* parent, std::string name, Platform::Vec2 size,
                                  Platform::Vec2 pos, std::optional<Platform::Vec2> anchor = std::nullopt);
    // The same, filling the parent.
    static Platform::UIRect* Stretch(Platform::Node* parent, std::string name);

    // 64 x 64 white rounded square (corner radius 24) with 24-texel borders, for nine-slicing.
    static const Platform::UISprite& Round();
    // Its pixels (64 x 64 RGBA8, top row first).
    static std::vector<uint8_t> RoundPixels();
};

}  // namespace Ovalisk::UI
