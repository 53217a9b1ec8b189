#include "platform/TextMesh.h"

#include "platform/GlyphTextures.h"

namespace Ovalisk::Platform {

// Meshes of the previous upload are refilled in place, so a label that changes every frame keeps
// its GPU buffers.
bool TextMesh::Upload(const TextGeometry& geometry, GlyphAtlas& atlas, std::string& error) {
    std::vector<Part> previous = std::move(_parts);
    _parts.clear();
    for (size_t i = 0; i < geometry.Parts.size(); ++i) {
        const TextGeometry::Part& source = geometry.Parts[i];
        Part part;
        part.Page = source.Page;
        part.Mat = GlyphTextures::MaterialFor(atlas, source.Page, error);
        if (!part.Mat) {
            _parts.clear();
            return false;
        }
        part.Geometry = i < previous.size() ? std::move(previous[i].Geometry) : std::make_unique<Mesh>();
        if (!part.Geometry->Upload(source.Streams(), source.Indices, error)) {
            _parts.clear();
            return false;
        }
        _parts.push_back(std::move(part));
    }
    return true;
}

void TextMesh::Submit(Renderer& renderer, const Mat4& model, int sortingOrder) const {
    for (const Part& part : _parts) renderer.Submit(*part.Geometry, *part.Mat, model, sortingOrder);
}

void TextMesh::Draw(const Mat4& viewProj) const {
    for (const Part& part : _parts) {
        part.Mat->Bind(viewProj);
        part.Geometry->Draw();
    }
}

}  // namespace Ovalisk::Platform
