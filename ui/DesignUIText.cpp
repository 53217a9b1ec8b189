#include <algorithm>
#include <cmath>

#include "platform/UIRect.h"
#include "ui/DesignUI.h"
#include "ui/Fonts.h"
#include "ui/TextEffects.h"

namespace Ovalisk::UI {

using Platform::TextAlignH;
using Platform::TextAlignV;
using Platform::Vec4;

namespace {

// The four corners of a label from the first and last stop of its gradient: near-vertical
// angles run top to bottom (0°: bottom colour first), everything else left to right.
Platform::TextColors Corners(const DesignUI::Grad& g) {
    Vec4 c0 = DesignUI::Col(g.stops.front().c);
    Vec4 c1 = DesignUI::Col(g.stops.back().c);
    float b = std::cos(g.angle * 3.14159265f / 180.0f);
    if (std::fabs(b) > 0.7f) return b > 0 ? Platform::TextColors::Vertical(c1, c0) : Platform::TextColors::Vertical(c0, c1);
    return Platform::TextColors::Horizontal(c0, c1);
}

}  // namespace

void DesignUI::AddText(Platform::Node* node, const Node& n) {
    // A text node without a style still gets its (empty) label, so screens can fill it in.
    static const TextStyle NoStyle;
    const TextStyle& s = n.text ? *n.text : NoStyle;
    Platform::Node* child = NewRect(node, "Text");
    Stretch(child);
    auto* label = child->AddComponent<Platform::UIText>();
    label->RaycastTarget = false;

    Platform::Font* font = Fonts::Tmp(s.font.value_or(""), s.weight);
    label->SetFont(font);
    label->SetText(Rename(s.s.value_or("")));

    Platform::TextLayoutSettings settings;
    settings.FontSize = s.size;
    settings.Wrap = s.wrap;
    settings.CharacterSpacing = s.size > 0 ? s.ls / s.size * 100 : 0;
    bool multiLine = (s.s && s.s->find('\n') != std::string::npos) || (s.wrap && n.h > 1.9f * s.size);
    // A view of the style's own string: value_or would hand back a temporary that dies at once.
    std::string_view align = s.align ? std::string_view(*s.align) : std::string_view();
    settings.AlignH = align == "center" ? TextAlignH::Center : align == "right" ? TextAlignH::Right : TextAlignH::Left;
    settings.AlignV = multiLine ? TextAlignV::Top : TextAlignV::Middle;
    if (s.lh > 0 && font && s.size > 0) {
        Platform::FaceMetrics face = font->Face();
        float natural = s.size * (face.LineHeight / std::max(face.PointSize, 1.0f));
        settings.LineSpacing = (s.lh - natural) / s.size * 100;
        if (multiLine) settings.Margins.Top = (s.lh - natural) * 0.5f;
    }
    label->SetSettings(settings);

    if (!s.grad.empty() && s.grad[0].stops.size() >= 2) {
        label->SetGradient(Corners(s.grad[0]));
        label->SetColor({1, 1, 1, 1});
    } else {
        label->SetColor(Col(s.color));
    }

    std::optional<Vec4> stroke;
    float strokeW = 0;
    if (s.stroke) {
        stroke = Col(s.stroke->color);
        strokeW = s.stroke->w;
    }
    const Shadow* glow = nullptr;
    for (const Shadow& shadow : n.shadow) {
        if (shadow.kind == "drop" && shadow.color) {
            glow = &shadow;
            break;
        }
    }
    if (!stroke && !glow) return;
    TextEffects::Apply(label, stroke, strokeW, glow ? std::optional<Vec4>(Col(glow->color)) : std::nullopt,
                       glow ? glow->blur : 0, glow ? Platform::Vec2{glow->x, glow->y} : Platform::Vec2{}, node);
}

}  // namespace Ovalisk::UI
