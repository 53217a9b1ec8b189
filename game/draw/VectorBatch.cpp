/*
 * Keeps one process-wide list of enabled batches and one material that is loaded on first need.
 * Enabling a batch lists it, and disabling or destroying it takes it off. Commit moves the shapes
 * into the batch's GPU mesh, and SubmitAll later queues those meshes, so shapes added after the
 * last Commit are not drawn.
 */
#include "game/draw/VectorBatch.h"

#include <algorithm>

#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/Node.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/Shader.h"

namespace Ovalisk::Game {

VectorBatch* VectorBatch::Create(const std::string& name, Platform::Node& parent, int sortingOrder) {
    Platform::Node* node = parent.GetScene().CreateNode(name, &parent);
    return node->AddComponent<VectorBatch>(sortingOrder);
}

VectorBatch::Shared& VectorBatch::Get() {
    static Shared shared;
    return shared;
}

Platform::Material* VectorBatch::SharedMaterial() {
    Shared& s = Get();
    if (!s.Tried) {
        // A missing or broken shader is not retried every frame: it is a broken installation.
        s.Tried = true;
        if (auto shader = Platform::Shader::Load("SDFShape", s.Error)) {
            s.Mat = std::make_unique<Platform::Material>(std::move(shader), "SDFShape");
            s.Mat->Blend = Platform::BlendMode::Alpha;
        }
    }
    return s.Mat.get();
}

const std::string& VectorBatch::MaterialError() {
    return Get().Error;
}

void VectorBatch::SubmitAll(Platform::Renderer& renderer) {
    Platform::Material* material = SharedMaterial();
    if (!material) return;
    for (VectorBatch* batch : Get().Live) {
        // Dereferences _mesh unchecked: Awake, which makes it, has to run before OnEnable lists
        // the batch.
        if (batch->_mesh->IndexCount() == 0) continue;
        renderer.Submit(*batch->_mesh, *material, batch->GetNode()->WorldMatrix(), batch->_sortingOrder);
    }
}

VectorBatch::~VectorBatch() {
    // A batch freed with its scene skips OnDisable; it must not stay listed.
    auto& live = Get().Live;
    // Finds nothing to erase when OnDisable has already run; the others keep their order.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void VectorBatch::Awake() {
    _mesh = std::make_unique<Platform::Mesh>();
    // Called for its side effect: the shader loads now rather than in the first SubmitAll.
    SharedMaterial();
}

void VectorBatch::OnEnable() {
    Get().Live.push_back(this);
}

void VectorBatch::OnDisable() {
    auto& live = Get().Live;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

bool VectorBatch::Commit() {
    return V.WriteTo(*_mesh);
}

}  // namespace Ovalisk::Game
