/*
 * Finds or builds the camera component on a named scene node; Setup asks Main first, so repeated
 * calls return the same camera and leave its settings alone.
 */
#include "game/draw/FieldCamera.h"

#include "game/draw/CameraFit.h"
#include "game/draw/Theme.h"
#include "game/draw/VectorMesh.h"
#include "platform/Node.h"
#include "platform/Scene.h"

namespace Ovalisk::Game {

Platform::Camera* FieldCamera::Main(const Platform::Scene& scene) {
    Platform::Node* node = scene.Find(NodeName);
    FieldCamera* field = node ? node->GetComponent<FieldCamera>() : nullptr;
    return field ? &field->Camera : nullptr;
}

Platform::Camera* FieldCamera::Setup(Platform::Scene& scene) {
    if (Platform::Camera* existing = Main(scene)) return existing;
    Platform::Node* node = scene.Find(NodeName);
    // A node of this name may exist without the component; it is then reused, not doubled.
    if (!node) node = scene.CreateNode(NodeName);
    Platform::Camera& cam = node->AddComponent<FieldCamera>()->Camera;
    cam.Position = {0, 0, -10};
    cam.Background = VectorMesh::Col(Theme::Background);
    cam.NearPlane = 0.1f;
    cam.FarPlane = 100;
    node->AddComponent<CameraFit>(cam);
    return &cam;
}

}  // namespace Ovalisk::Game
