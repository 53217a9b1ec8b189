#pragma once

#include <future>
#include <memory>
#include <string>

#include "game/match/Feedback.h"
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
        // The sounds and the cell atlas are handed over by Settle while the first frames are
        // drawn (the splash's) instead of before Open returns.
        bool Deferred = false;
    };

    // nullptr and a message when the window, the GL context or the fonts cannot be had.
    static std::unique_ptr<MatchStage> Open(const Options& options, std::string& error);
    ~MatchStage();

    Platform::Window& GetWindow() { return *_window; }
    Platform::Scene& GetScene() { return _scene; }
    Platform::Camera& Camera() { return *_camera; }
    // The node match views hang under.
    Platform::Node& Field() { return *_field; }

    // Hands over what start-up's workers made, each part once it is ready, or with `wait` all of
    // it now: the sounds to the sound service (until then there is no Feedback::I) and the cell
    // atlas to the GPU. Called after a frame is shown; with a single core the work only begins
    // after the first one, which would otherwise share the core with it.
    void Settle(bool wait);
    // Start of a frame: the camera follows the drawable's size.
    void BeginFrame();
    void Advance(float dt);
    void Render();
    // The same drawing into whatever target is bound, of that size (screenshots of screens over
    // the field).
    void RenderTo(int width, int height);

private:
    MatchStage() = default;
    void StartWorkers();

    std::unique_ptr<Platform::Window> _window;
    Platform::Scene _scene;
    Platform::Audio _mixer;
    Platform::Renderer _renderer;
    Platform::Camera* _camera = nullptr;
    PostProcess* _post = nullptr;
    Platform::Node* _field = nullptr;
    bool _workersStarted = false;
    // Joined when it is dropped, so the stage never closes under a synthesis still running.
    std::future<Feedback::Sounds> _sounds;
};

}  // namespace Ovalisk::Game
