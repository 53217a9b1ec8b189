#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/V2.h"
#include "game/draw/VectorMesh.h"
#include "platform/Component.h"
#include "platform/Mat4.h"
#include "platform/Mesh.h"
#include "platform/TextBlock.h"

namespace Ovalisk::Platform {
class Node;
class Renderer;
}  // namespace Ovalisk::Platform

namespace Ovalisk::Game {

// The match's text layer in world units: the cells' numbers, the floating numbers and the link
// bubble. Each label is a text block centred on its anchor and scaled as a whole; the texts and the
// shapes in Back (the bubble's body) share one sorting order above the field and below the finger
// trails. Labels marked OverBack draw after the back shapes, so the bubble covers the cell numbers
// beneath it but not its own text. The frame's render pass hands every live layer to the renderer
// with SubmitAll, right after VectorBatch::SubmitAll.
class MatchLabels : public Platform::Component {
public:
    static constexpr int SortingOrder = 20;

    struct Label {
        Platform::TextBlock Text;
        Core::V2 Pos;
        float Scale = 1;
        bool Visible = true;
        // Drawn over the Back shapes (the bubble's own text); other labels lie under them.
        bool OverBack = false;
        // The RGBA colour last written, so an unchanged colour costs nothing.
        Platform::Vec4 Color{1, 1, 1, 1};
        // Outline and shadow at full opacity; they fade with the colour's alpha.
        Platform::TextEffect Effect;

        void SetColor(Platform::Vec4 c);
        // The text's width on one line, in the label's own units (before Scale).
        float PreferredWidth() { return Text.PreferredWidth(); }
    };

    // A node `name` under `parent` carrying a new layer.
    static MatchLabels* Create(std::string_view name, Platform::Node& parent);
    static void SubmitAll(Platform::Renderer& renderer);

    ~MatchLabels() override;

    // A label in font `font` (a face name such as "Num") of font size `size`, centred in a box
    // 240 wide and 1.4 x size high. Without the font the label exists but draws nothing.
    Label& NewText(std::string_view font, float size, uint32_t color, const Platform::TextEffect& effect);

    // Lays `label` out, builds and uploads it once with `sample` as its text, so that its lists,
    // its GPU buffers and the font's glyphs are ready for any text no longer than the sample: a
    // label made at set-up and given its texts mid-match then costs no allocation. The label then
    // shows `text`, or keeps the sample when that is empty. Needs the GL context; false when an
    // upload failed.
    bool Warm(Label& label, std::string_view sample, std::string_view text = {});

    // Drops every label (the references handed out die with them) and the back shapes.
    void Clear();

    // Brings every text and the back shapes to the GPU; needs the GL context. False when some
    // upload failed (the label then draws what it had).
    bool Sync();

    const std::vector<std::unique_ptr<Label>>& Labels() const { return _labels; }

    VectorMesh Back;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static std::vector<MatchLabels*>& Live();
    void SubmitLabels(Platform::Renderer& renderer, const Platform::Mat4& world, bool overBack) const;

    std::vector<std::unique_ptr<Label>> _labels;
    std::unique_ptr<Platform::Mesh> _backMesh;
};

}  // namespace Ovalisk::Game
