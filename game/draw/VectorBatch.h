#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/draw/VectorMesh.h"
#include "platform/Component.h"
#include "platform/Material.h"
#include "platform/Mesh.h"

namespace Ovalisk::Platform {
class Node;
class Renderer;
}  // namespace Ovalisk::Platform

namespace Ovalisk::Game {

// A layer of the field's vector drawing: one VectorMesh, the GPU mesh it is committed to, and a
// fixed sorting order. Every batch draws with one shared "SDFShape" material, so the whole field
// costs one draw call per batch. Each frame the owner clears V, adds shapes and calls Commit; the
// frame's render pass hands every live batch to the renderer with SubmitAll.
class VectorBatch : public Platform::Component {
public:
    // A node `name` under `parent` (identity placement) carrying a new batch.
    static VectorBatch* Create(const std::string& name, Platform::Node& parent, int sortingOrder);

    // The material of every batch, made from the shader resource "SDFShape" on first use and kept
    // for the process. nullptr when the shader cannot be loaded (MaterialError says why); batches
    // then draw nothing. The cell atlas is set on it as the texture "_CellAtlas".
    static Platform::Material* SharedMaterial();
    static const std::string& MaterialError();

    // Queues every live, non-empty batch with its node's transform and sorting order.
    static void SubmitAll(Platform::Renderer& renderer);

    explicit VectorBatch(int sortingOrder) : _sortingOrder(sortingOrder) {}
    ~VectorBatch() override;

    // Uploads V to the GPU mesh. False when the mesh refuses the data.
    bool Commit();

    int SortingOrder() const { return _sortingOrder; }
    const Platform::Mesh& GetMesh() const { return *_mesh; }

    VectorMesh V;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Shared {
        bool Tried = false;
        std::string Error;
        std::unique_ptr<Platform::Material> Mat;
        std::vector<VectorBatch*> Live;  // in the order they became live
    };
    static Shared& Get();

    int _sortingOrder;
    std::unique_ptr<Platform::Mesh> _mesh;
};

}  // namespace Ovalisk::Game
