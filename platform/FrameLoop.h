#pragma once

#include <functional>

#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace Ovalisk::Platform {

class Window;

// One displayed frame, in the game's order: time advances, input events are gathered, OnUpdate
// runs (the shell), the scene updates its components and carries out destructions, OnLateUpdate
// runs (tweens and delayed actions), OnRender draws, the frame is shown.
class FrameLoop {
public:
    FrameLoop(Window& window, Scene& scene, Time::Clock clock = {});

    // False once quitting was asked for (the window closed, Device::Quit); nothing is run then.
    bool Step();
    // Steps until quitting is asked for.
    void Run();

    Input& GetInput() { return _input; }
    const Time& GetTime() const { return _time; }

    std::function<void(float dt)> OnUpdate;
    std::function<void(float dt)> OnLateUpdate;
    std::function<void(float dt)> OnRender;

private:
    void Pace();

    Window& _window;
    Scene& _scene;
    Time _time;
    Input _input;
    uint64_t _frameStart = 0;
};

}  // namespace Ovalisk::Platform
