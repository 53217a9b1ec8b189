#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/Node.h"
#include "platform/TextMeshBuilder.h"
#include "platform/UIText.h"
#include "platform/Vector.h"

namespace Ovalisk::UI {

// Outline and glow of the design texts. An outline is a shared style per font, colour and
// relative width, made once and kept for the process, so equal outlines are one record; a glow
// is a TextGlow behind the label.
class TextEffects {
public:
    struct Outline {
        std::string Name;
        Platform::TextEffect Effect;
    };

    // strokeW and blur are in design units, offset as in the documents (y down). `owner` is the
    // node that receives the glow node.
    static void Apply(Platform::UIText* tmp, std::optional<Platform::Vec4> stroke, float strokeW,
                      std::optional<Platform::Vec4> glow, float blur, Platform::Vec2 offset, Platform::Node* owner);

    // The outline width as a fraction of the font's distance range at the label's size.
    static float RelativeWidth(const Platform::UIText& tmp, float strokeW);
    // The shared outline style; nullptr for a label without a font.
    static const Outline* OutlineFor(const Platform::UIText& tmp, Platform::Vec4 color, float strokeW);
    static size_t OutlineCount() { return Outlines().size(); }

private:
    static std::map<std::string, std::unique_ptr<Outline>>& Outlines();
};

}  // namespace Ovalisk::UI
