#pragma once

#include <memory>
#include <string>

#include "platform/Audio.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/Window.h"

namespace Ovalisk::Platform {
class Camera;
class Node;
}  // namespace Ovalisk::Platform

namespace Ovalisk::Game {

class PostProcess;

// Everything a match needs to be seen and heard, set up in the start-up order: the save, the
// sound and vibration service, the reminders, the cell atlas and the fonts, the camera and
// post-processing.
// Advance() moves tweens and delayed actions on after the scene's update; Render() is the frame's
// drawing half: the world layers into the high-dynamic-range target, bloom and vignette, into the
// window.
class MatchStage {
public:
    struct Options {
        bool Hidden = false;
        bool VSync = true;
        int Width = 1600;
        int Height = 720;
    };

    // nullptr and a message when the window, the GL context or the fonts cannot be had.
    static std::unique_ptr<MatchStage> Open(const Options& options, std::string& error);
    ~MatchStage();

    Platform::Window& GetWindow() { return *_window; }
    Platform::Scene& GetScene() { return _scene; }
    Platform::Camera& Camera() { return *_camera; }
    // The node match views hang under.
    Platform::Node& Field() { return *_field; }

    // Start of a frame: the camera follows the drawable's size.
    void BeginFrame();
    void Advance(float dt);
    void Render();
    // The same drawing into whatever target is bound, of that size (screenshots of screens over
    // the field).
    void RenderTo(int width, int height);

private:
    MatchStage() = default;

    std::unique_ptr<Platform::Window> _window;
    Platform::Scene _scene;
    Platform::Audio _mixer;
    Platform::Renderer _renderer;
    Platform::Camera* _camera = nullptr;
    PostProcess* _post = nullptr;
    Platform::Node* _field = nullptr;
};

}  // namespace Ovalisk::Game
