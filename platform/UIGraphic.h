#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/UIVertexList.h"
#include "platform/Component.h"
#include "platform/Material.h"
#include "platform/Texture.h"
#include "platform/UIRect.h"
#include "platform/Vector.h"

namespace Ovalisk::Platform {

// One run of vertices a graphic hands to the canvas with the material that draws it. MainTexture,
// when set, is bound to the material's "uMainTex" sampler for this run.
struct UIGraphicSection {
    const UIVertexList* Vertices = nullptr;
    Material* Mat = nullptr;
    Texture* MainTexture = nullptr;
};

// A drawable element of a UI node. The graphic fills its vertex list in its own node space (the
// node's rectangle, y up) only when marked dirty (SetVerticesDirty, a new colour, a new size of the
// rectangle); the canvas places it, fades it by the canvas groups above it and batches it with the
// graphics around it that share its material and texture. RaycastTarget makes its rectangle take
// touches; Maskable lets UIClip ancestors clip it. A node may carry several graphics; they draw in
// the order they were added.
class UIGraphic : public Component {
public:
    UIGraphic() = default;
    ~UIGraphic() override;

    static constexpr const char* MainTextureUniform = "uMainTex";

    bool RaycastTarget = true;
    bool Maskable = true;

    Vec4 Color() const { return _color; }
    // The tint; a change marks the vertices dirty.
    void SetColor(Vec4 color);

    // nullptr draws with the canvas's default material ("UIDefault": colour x main texture).
    void SetMaterial(std::shared_ptr<Material> material);
    const std::shared_ptr<Material>& GetMaterial() const { return _material; }
    // The texture bound as "uMainTex" while this graphic draws; nullptr leaves the material's own.
    virtual std::shared_ptr<Texture> MainTexture() const { return nullptr; }

    void SetVerticesDirty() { _verticesDirty = true; }
    // A new material or main texture: the canvas re-batches.
    void SetMaterialDirty() { ++_version; }

    // Refills the vertex list when it is dirty or the rectangle changed size; true if it did.
    bool Rebuild() { return Rebuild(PixelAdjustedRect()); }
    // The same with the node's rectangle already known.
    bool Rebuild(const RectF& rect);
    const UIVertexList& Vertices() const { return _vertices; }
    // Changes whenever the vertices, the material or the texture changed.
    uint64_t Version() const { return _version; }

    UIRect* Rect() const { return UIRect::Of(GetNode()); }
    // The node's graphics in the order they were added: the first, and each one's successor.
    static UIGraphic* FirstOn(const Node* node) { return node ? node->GetComponent<UIGraphic>() : nullptr; }
    UIGraphic* NextOnNode() const { return _next; }
    // The first enabled graphic of the node, or nullptr.
    static UIGraphic* FirstEnabledOn(const Node* node);
    // The node's rectangle in its own space.
    RectF PixelAdjustedRect() const;

    // What the canvas draws for this graphic, in drawing order. One section by default.
    virtual size_t SectionCount() const { return _vertices.VertexCount() ? 1 : 0; }
    virtual UIGraphicSection Section(size_t index) const;
    // Multiplies a canvas group alpha into one vertex: the colour's alpha by default; graphics whose
    // channels carry further colours fade those too.
    virtual void FadeVertex(float alpha, uint32_t& color, std::array<Vec4, 5>& channels) const;
    // Called every frame the graphic is drawn, before its sections are read (the GL context is
    // current): brings shared GPU state, such as glyph atlas pages, up to date.
    virtual void BeforeDraw() {}
    // Further test of a touch at `local` (node space) that lies inside the rectangle.
    virtual bool HitsAt(Vec2 /*local*/) const { return true; }

    // RGBA 0..1 -> RGBA8 with r lowest; each component clamped, times 255, rounded halves to even.
    static uint32_t PackColor(Vec4 color);
    static uint32_t ScaleAlpha(uint32_t color, float alpha);
    // Vertex-list refills of every graphic in the process so far.
    static uint64_t RebuildCount() { return _rebuilds; }

protected:
    // Links the graphic behind the node's other graphics. Subclasses set themselves up in their
    // constructors.
    void Awake() final;
    // Fills `vh` (already cleared) for the current rectangle.
    virtual void OnPopulateMesh(UIVertexList& vh);
    // Refreshes state the sections need before they are read (e.g. text materials).
    virtual void OnRebuilt() {}

private:
    UIGraphic* _next = nullptr;
    UIGraphic* _prev = nullptr;
    Vec4 _color{1, 1, 1, 1};
    std::shared_ptr<Material> _material;
    UIVertexList _vertices;
    RectF _builtRect;
    bool _verticesDirty = true;
    uint64_t _version = 1;
    static inline uint64_t _rebuilds = 0;
};

}  // namespace Ovalisk::Platform
