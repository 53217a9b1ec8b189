#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/GlyphAtlas.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/Renderer.h"
#include "platform/TextMeshBuilder.h"

namespace Ovalisk::Platform {

// The GPU copy of one text: a mesh per atlas page its glyphs use, each with that page's text
// material. Rebuilt when the text changes; drawn as often as needed.
class TextMesh {
public:
    struct Part {
        int Page = 0;
        std::unique_ptr<Mesh> Geometry;
        std::shared_ptr<Material> Mat;
    };

    // Sends the geometry (built on `atlas`) to the GPU. False and a message when the shader is
    // missing or a mesh refuses the data; the previous contents are gone either way.
    bool Upload(const TextGeometry& geometry, GlyphAtlas& atlas, std::string& error);
    void Clear() { _parts.clear(); }

    // Queues every part with the renderer (the mesh must outlive the renderer's flush).
    void Submit(Renderer& renderer, const Mat4& model, int sortingOrder) const;
    // Draws at once into whatever framebuffer is bound, viewProj mapping text units to clip space.
    void Draw(const Mat4& viewProj) const;

    const std::vector<Part>& Parts() const { return _parts; }
    bool Empty() const { return _parts.empty(); }

private:
    std::vector<Part> _parts;
};

}  // namespace Ovalisk::Platform
