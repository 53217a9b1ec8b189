#pragma once

#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/Node.h"
#include "platform/RenderTarget.h"
#include "platform/UIImage.h"
#include "platform/UIText.h"
#include "platform/Vector.h"

namespace Ovalisk::UI {

// A soft coloured glow (or drop shadow) behind a text label: the label's letters are drawn once
// as a coverage mask into a half-resolution texture, blurred, and shown tinted in Color. It is
// drawn again only when the text, the label's colour or its size changes; Color itself is applied
// every frame without a new picture. A glow inside a group faded out (as screens wait to
// enter) is drawn when the group starts to show.
class TextGlow : public Platform::Component {
public:
    static constexpr const char* NodeName = "Glow";
    static constexpr const char* MaskShader = "SDFTextMask";
    static constexpr float Scale = 0.5f;

    Platform::UIText* Source = nullptr;
    Platform::Vec4 Color{1, 1, 1, 1};
    // Blur radius in design units; half of it is the Gaussian standard deviation.
    float BlurPx = 0;
    // Design units, x right and y down as in the documents.
    Platform::Vec2 Offset;

    // A node "Glow" made the owner's first child (so it draws behind the owner's content),
    // anchored at the owner's centre, following `source`.
    static TextGlow* Add(Platform::Node* owner, Platform::UIText* source, Platform::Vec4 color, float blur,
                         Platform::Vec2 offset);

    std::shared_ptr<Platform::Texture> GlowTexture() const { return _rt ? _rt->Color() : nullptr; }
    Platform::UIImage* Image() const { return _img; }
    int RenderCount() const { return _renders; }
    const std::string& Error() const { return _error; }

protected:
    void LateUpdate(float dt) override;
    void OnDestroy() override;

private:
    bool NeedsRender() const;
    bool Seen() const;
    void Rebuild();
    bool DrawMask(Platform::RenderTarget& target, Platform::Vec2 min, Platform::Vec2 max);
    static Platform::Material* Mask(std::string& error);

    Platform::NodeRef _sourceNode;
    Platform::UIImage* _img = nullptr;
    std::unique_ptr<Platform::RenderTarget> _rt;
    std::string _last;
    Platform::Vec4 _lastColor;
    float _lastSize = -1;
    bool _rendered = false;
    int _renders = 0;
    std::string _error;
    // Reused between renders: the label's pages uploaded one after the other.
    Platform::Mesh _cb;
};

}  // namespace Ovalisk::UI
