#pragma once

#include "platform/Camera.h"
#include "platform/Component.h"

namespace Ovalisk::Platform {
class Scene;
}

namespace Ovalisk::Game {

// The one orthographic camera through which the field is seen, living on the node "Main Camera"
// for the whole run. World x and y map straight to the screen with the origin at its centre; the
// orthographic half height is the visible half height in world units, driven by a CameraFit.
// The frame loop sets the camera's viewport to the drawable size each frame, draws the world
// through the post-processing stage (high dynamic range, bloom, vignette) and the UI on top.
class FieldCamera : public Platform::Component {
public:
    static constexpr const char* NodeName = "Main Camera";

    // The scene's main camera, created on first call: at (0, 0, -10), clearing to the field's
    // background colour, near plane 0.1, far plane 100, with a CameraFit.
    static Platform::Camera* Setup(Platform::Scene& scene);
    // The scene's main camera, or nullptr before Setup.
    static Platform::Camera* Main(const Platform::Scene& scene);

    Platform::Camera Camera;
};

}  // namespace Ovalisk::Game
