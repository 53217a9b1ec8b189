#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/draw/VectorMesh.h"
#include "platform/Material.h"
#include "platform/UIGraphic.h"

namespace Ovalisk::UI {

// A UI graphic that shows a vector mesh in its node's space (UI units, y up, origin at the pivot).
// Fill V once and mark the vertices dirty for a still drawing, or set Draw to redraw every frame.
class UIVector : public Platform::UIGraphic {
public:
    static constexpr const char* ShaderName = "SDFShapeUI";
    static constexpr const char* AtlasUniform = "_CellAtlas";

    // Created with the graphic and never replaced.
    Game::VectorMesh V;
    // Called every frame with the cleared mesh and the frame's real duration.
    std::function<void(Game::VectorMesh&, float)> Draw;

    UIVector();

    // The material every vector graphic draws with; nullptr without the shader.
    static const std::shared_ptr<Platform::Material>& SharedMaterial();
    // Gives the material the cell atlas, once there is one.
    static void BindAtlas(Platform::Material& material);

    // A node `name` under `parent`, drawn behind the parent's other children, centred with the
    // parent's current size, carrying a UIVector. nullptr without a UI parent.
    static UIVector* NewVector(Platform::Node* parent, std::string name);

    Platform::UIGraphicSection Section(size_t index) const override;
    void FadeVertex(float alpha, uint32_t& color, std::array<Platform::Vec4, 5>& channels) const override;

protected:
    void Update(float dt) override;
    void OnPopulateMesh(Platform::UIVertexList& vh) override;
};

}  // namespace Ovalisk::UI
