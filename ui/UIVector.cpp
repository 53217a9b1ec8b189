/*
 * Shows a vector mesh as a UI graphic. Each Update with a Draw callback refills V and marks the
 * vertices dirty, and OnPopulateMesh then copies V into the vertex list. Section fills in the
 * shared material where the base has none, and FadeVertex fades colours that are kept outside the
 * vertex colour.
 */
#include "ui/UIVector.h"

#include <cmath>

#include "game/draw/CellAtlas.h"
#include "platform/Shader.h"

namespace Ovalisk::UI {

UIVector::UIVector() {
    V.AA = 2;
    // A drawing takes no presses, so it cannot block controls behind it.
    RaycastTarget = false;
}

const std::shared_ptr<Platform::Material>& UIVector::SharedMaterial() {
    static std::shared_ptr<Platform::Material> material;
    static bool tried = false;
    if (!tried) {
        // Set before loading, so a shader that fails to load is tried once and later calls return
        // the empty pointer.
        tried = true;
        std::string error;
        std::shared_ptr<Platform::Shader> shader = Platform::Shader::Load(ShaderName, error);
        if (shader) material = std::make_shared<Platform::Material>(shader, ShaderName);
    }
    return material;
}

UIVector* UIVector::NewVector(Platform::Node* parent, std::string name) {
    Platform::UIRect* parentRect = Platform::UIRect::Of(parent);
    if (!parentRect) return nullptr;
    Platform::UIRect* rect = Platform::UIRect::Create(parent, std::move(name));
    rect->GetNode()->SetAsFirstSibling();
    rect->SetAnchor({0.5f, 0.5f});
    rect->Pivot = {0.5f, 0.5f};
    rect->AnchoredPosition = {0, 0};
    // With a single anchor point this is the full size, taken once: later changes to the parent's
    // size do not carry over.
    rect->SizeDelta = parentRect->Size();
    return rect->GetNode()->AddComponent<UIVector>();
}

// Live cells drawn in the interface take their shells and scales from the cell atlas, which may
// load before or after the first vector graphic is made.
void UIVector::BindAtlas(Platform::Material& material) {
    const std::shared_ptr<Platform::Texture>& atlas = Game::CellAtlas::Texture();
    // Comparing first leaves the material alone on repeated calls, yet still picks up an atlas
    // texture that has been replaced.
    if (atlas && material.GetTexture(AtlasUniform) != atlas) material.SetTexture(AtlasUniform, atlas);
}

Platform::UIGraphicSection UIVector::Section(size_t index) const {
    Platform::UIGraphicSection s = UIGraphic::Section(index);
    // A material from the base section is kept, and then no atlas is bound to it.
    if (!s.Mat && SharedMaterial()) {
        BindAtlas(*SharedMaterial());
        s.Mat = SharedMaterial().get();
    }
    return s;
}

void UIVector::FadeVertex(float alpha, uint32_t& color, std::array<Platform::Vec4, 5>& channels) const {
    color = ScaleAlpha(color, alpha);
    // A radial disc carries its inner two gradient colours in U2 and U3.
    const bool disc = std::fabs(channels[0].Z) < 0.5f;
    // Scaling the vertex colour alone would leave a disc's inner colours at full strength, so
    // their alpha in W is scaled too.
    if (disc && channels[4].Y > 0.5f) {
        channels[2].W *= alpha;
        channels[3].W *= alpha;
    }
}

void UIVector::Update(float dt) {
    // Returning before Clear keeps a still drawing that was filled in by hand.
    if (!Draw) return;
    V.Clear();
    Draw(V, dt);
    SetVerticesDirty();
}

void UIVector::OnPopulateMesh(Platform::UIVertexList& vh) {
    V.WriteTo(vh);
}

}  // namespace Ovalisk::UI
