#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/shell/MatchStage.h"
#include "platform/FrameLoop.h"

namespace Ovalisk::Platform {
class UICanvas;
}

namespace Ovalisk::UI {
class App;
}

namespace Ovalisk::Game {

// Start-up of the game: the display's frame rate with vertical sync off, the screen kept awake,
// multi-touch, the services in their order (the stage), the UI canvas with its event system, and
// the one App shell. Owns the frame: the shell's update, the scene (match view and canvas input),
// tweens and delayed actions, then the drawing of world, bloom and vignette, live backdrop blur,
// the canvas and the snapshot backdrops.
class Boot {
public:
    struct Options {
        bool Hidden = false;
        int Width = 1600;
        int Height = 720;
        // Real seconds for the frame loop (the developer tours step time by fixed frames).
        Platform::Time::Clock Clock;
    };

    // nullptr and a message when the stage cannot be opened or a shell already runs.
    static std::unique_ptr<Boot> Start(const Options& options, std::string& error);
    ~Boot();

    // The frame rate for a display of `hz`: rounded, halves to even; 60 for 60 or less or for a
    // rate that is not a number.
    static int FrameRateFor(double hz);

    MatchStage& Stage() { return *_stage; }
    Platform::FrameLoop& Loop() { return *_loop; }
    Platform::UICanvas& Canvas() { return *_canvas; }
    UI::App& Shell() { return *_app; }

    // The shell started again over the same window and services, as the next launch of the game
    // finds them: the save read anew from the store, a fresh shell from its splash on.
    void Relaunch();

    // One whole frame; false once quitting was asked for.
    bool Step();
    // The frame's drawing into whatever target is bound, of that size.
    void RenderTo(int width, int height);
    // Runs after each frame's drawing, before it is shown (the tours read the picture here).
    std::function<void(int width, int height)> AfterRender;
    // Draws only every n-th frame while everything else runs every frame: the developer tours
    // fast-forward through long matches with it. 1 draws every frame.
    int DrawEvery = 1;
    // The first drawing error of the frame pipeline (a shader that did not build), or empty.
    const std::string& DrawError() const { return _drawError; }

private:
    Boot() = default;
    void Update(float dt);
    void Render();

    std::unique_ptr<MatchStage> _stage;
    std::unique_ptr<Platform::FrameLoop> _loop;
    Platform::UICanvas* _canvas = nullptr;
    UI::App* _app = nullptr;
    std::string _drawError;
    int _undrawn = 0;
};

}  // namespace Ovalisk::Game
