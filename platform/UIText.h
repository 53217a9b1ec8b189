#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/TextBlock.h"
#include "platform/UIGraphic.h"

namespace Ovalisk::Platform {

// A text label set into its node's rectangle with the game's signed-distance text. The layout
// follows the rectangle; changing the text, the font, the settings, the colours or the effect
// rebuilds it once. The label's colour multiplies the optional four-corner gradient.
class UIText : public UIGraphic {
public:
    UIText();

    void SetFont(Font* font);
    Font* GetFont() const { return _block.GetFont(); }
    void SetText(std::string text);
    const std::string& Text() const { return _block.Text(); }

    // Everything but the rectangle, which is the node's.
    void SetSettings(const TextLayoutSettings& settings);
    const TextLayoutSettings& Settings() const { return _settings; }
    void SetFontSize(float size);
    void SetAlignment(TextAlignH h, TextAlignV v);
    void SetWrap(bool wrap);

    void SetGradient(std::optional<TextColors> corners);
    const std::optional<TextColors>& Gradient() const { return _gradient; }
    void SetEffect(const TextEffect& effect);
    const TextEffect& Effect() const { return _block.Effect(); }

    // Width the text needs unwrapped, margins included.
    float PreferredWidth();
    float PreferredHeight(float width);
    // The current layout inside the node's rectangle.
    const TextLayoutResult& Layout();
    // The last error of building the text materials (missing shader), empty when fine.
    const std::string& Error() const { return _error; }

    size_t SectionCount() const override { return _sections.size(); }
    UIGraphicSection Section(size_t index) const override;
    void FadeVertex(float alpha, uint32_t& color, std::array<Vec4, 5>& channels) const override;
    void BeforeDraw() override;

protected:
    void OnPopulateMesh(UIVertexList& vh) override;
    void OnRebuilt() override;

private:
    void SyncBlock();

    TextBlock _block;
    TextLayoutSettings _settings;
    std::optional<TextColors> _gradient;
    std::vector<UIVertexList> _pages;
    std::vector<UIGraphicSection> _sections;
    std::vector<int> _sectionPages;
    std::string _error;
};

}  // namespace Ovalisk::Platform
