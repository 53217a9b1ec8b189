/*
 * Gives a label its stroke and its glow, each independent of the other. A stroke is turned into a
 * relative width, matched to a shared record in Outlines, and copied into the label's effect; a
 * glow becomes a separate node under the owner. The label's font and size must be set before
 * Apply, because the width is computed from both.
 */
#include "ui/TextEffects.h"

#include <algorithm>
#include <cstdio>

#include "ui/TextGlow.h"

namespace Ovalisk::UI {

std::map<std::string, std::unique_ptr<TextEffects::Outline>>& TextEffects::Outlines() {
    static std::map<std::string, std::unique_ptr<Outline>> outlines;
    return outlines;
}

float TextEffects::RelativeWidth(const Platform::UIText& tmp, float strokeW) {
    const Platform::Font* font = tmp.GetFont();
    float padding = font ? font->Padding() : 0;
    float pointSize = font ? font->PointSize() : 1;
    // Design units that the atlas padding spans at this font size.
    float b = tmp.Settings().FontSize * (padding / std::max(pointSize, 1.0f));
    // At size 40 with padding 9 and point size 90, b is 4: a stroke of 2 gives 0.5, and one of 6
    // is capped at 1. The 0.01 floor avoids dividing by zero when there is no font or padding.
    return std::clamp(strokeW / std::max(b, 0.01f), 0.0f, 1.0f);
}

const TextEffects::Outline* TextEffects::OutlineFor(const Platform::UIText& tmp, Platform::Vec4 color,
                                                    float strokeW) {
    const Platform::Font* font = tmp.GetFont();
    if (!font) return nullptr;
    // Keyed by the width the style really carries, so two labels share a style only when they
    // would draw the same outline.
    float width = RelativeWidth(tmp, strokeW);
    char key[160];
    // Three decimals decide equality: widths 0.5001 and 0.5004 share the record made first.
    std::snprintf(key, sizeof key, "%s %.3f,%.3f,%.3f,%.3f %.3f", font->Name().c_str(), color.X, color.Y,
                  color.Z, color.W, width);
    auto& outlines = Outlines();
    auto it = outlines.find(key);
    if (it == outlines.end()) {
        auto outline = std::make_unique<Outline>();
        outline->Name = std::string("TMP ") + key;
        outline->Effect.OutlineWidth = width;
        outline->Effect.OutlineColor = color;
        it = outlines.emplace(key, std::move(outline)).first;
    }
    return it->second.get();
}

void TextEffects::Apply(Platform::UIText* tmp, std::optional<Platform::Vec4> stroke, float strokeW,
                        std::optional<Platform::Vec4> glow, float blur, Platform::Vec2 offset, Platform::Node* owner) {
    if (!tmp) return;
    if (stroke) {
        if (const Outline* outline = OutlineFor(*tmp, *stroke, strokeW)) {
            // Starts from the current effect so its other fields survive.
            Platform::TextEffect effect = tmp->Effect();
            effect.OutlineWidth = outline->Effect.OutlineWidth;
            effect.OutlineColor = outline->Effect.OutlineColor;
            tmp->SetEffect(effect);
        }
    }
    // Each call adds another glow node, so apply a glow once per label.
    if (glow && glow->W > 0.001f && owner) TextGlow::Add(owner, tmp, *glow, blur, offset);
}

}  // namespace Ovalisk::UI
