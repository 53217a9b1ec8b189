#pragma once

// Drives a UI canvas through the real input path: SDL events into Platform::Input, then a scene
// frame, in which the canvas turns the frame's touches into pointer events.

#include <SDL.h>

#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/UICanvas.h"
#include "platform/UIEventSystem.h"

namespace Ovalisk::Platform::Testing {

class UIPointer {
public:
    // A canvas of the given screen size (pixels) at the scene's root, listening to `Input`.
    UIPointer(Scene& scene, int width = 2400, int height = 1080) : _scene(scene) {
        Canvas = UICanvas::Create(scene);
        Canvas->SetScreenSize(width, height);
        In.SetScreen(width, height, {1, 1});
        Canvas->SetInput(&In);
    }

    Input In;
    UICanvas* Canvas;

    // Screen pixels (top-left origin) of a canvas point.
    Vec2 Screen(Vec2 canvas) const { return Canvas->CanvasToScreen(canvas); }

    void MouseDown(Vec2 canvas) { Send(SDL_MOUSEBUTTONDOWN, canvas); }
    void MouseMove(Vec2 canvas) { Send(SDL_MOUSEMOTION, canvas); }
    void MouseUp(Vec2 canvas) { Send(SDL_MOUSEBUTTONUP, canvas); }

    void FingerDown(int64_t id, Vec2 canvas) { Finger(SDL_FINGERDOWN, id, canvas); }
    void FingerMove(int64_t id, Vec2 canvas) { Finger(SDL_FINGERMOTION, id, canvas); }
    void FingerUp(int64_t id, Vec2 canvas) { Finger(SDL_FINGERUP, id, canvas); }

    // Ends the frame: the scene updates (the canvas processes input) and the next frame begins.
    void Frame(float dt = 1.0f / 60.0f) {
        _scene.Update(dt);
        In.BeginFrame();
    }

    // Press and release on one point, a frame each.
    void Tap(Vec2 canvas) {
        MouseDown(canvas);
        Frame();
        MouseUp(canvas);
        Frame();
    }

private:
    void Send(Uint32 type, Vec2 canvas) {
        Vec2 s = Screen(canvas);
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = 0;
            e.motion.x = static_cast<Sint32>(s.X);
            e.motion.y = static_cast<Sint32>(s.Y);
        } else {
            e.button.which = 0;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(s.X);
            e.button.y = static_cast<Sint32>(s.Y);
        }
        In.HandleEvent(e);
    }

    void Finger(Uint32 type, int64_t id, Vec2 canvas) {
        Vec2 s = Screen(canvas);
        Vec2 size = Canvas->ScreenSize();
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = s.X / size.X;
        e.tfinger.y = s.Y / size.Y;
        In.HandleEvent(e);
    }

    Scene& _scene;
};

}  // namespace Ovalisk::Platform::Testing
