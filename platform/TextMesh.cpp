#include "platform/TextMesh.h"

#include <cstddef>

#include "platform/GlyphTextures.h"

namespace Ovalisk::Platform {

// Parts of the previous upload are refilled in place, so a label that changes every frame keeps
// its GPU buffers and its list.
bool TextMesh::Upload(const TextGeometry& geometry, GlyphAtlas& atlas, std::string& error) {
    const size_t count = geometry.Parts.size();
    if (_parts.size() > count)
        _parts.erase(_parts.begin() + static_cast<std::ptrdiff_t>(count), _parts.end());
    for (size_t i = 0; i < count; ++i) {
        const TextGeometry::Part& source = geometry.Parts[i];
        if (i == _parts.size()) _parts.push_back({0, std::make_unique<Mesh>(), nullptr});
        Part& part = _parts[i];
        part.Page = source.Page;
        part.Mat = GlyphTextures::MaterialFor(atlas, source.Page, error);
        if (!part.Mat || !part.Geometry->Upload(source.Streams(), source.Indices, error)) {
            _parts.clear();
            return false;
        }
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
