#pragma once

#include <string>

namespace Ovalisk::Platform {

class Window;

// Services of the device the game runs on. On the desktop: the safe area is the whole window,
// the refresh rate is the display's, keep-awake holds off the screen saver, and quitting ends the
// frame loop.
class Device {
public:
    // A rectangle in drawable pixels, from the top-left corner.
    struct Rect {
        int X = 0, Y = 0, W = 0, H = 0;
        bool operator==(const Rect&) const = default;
    };

    // The window whose size the safe area and refresh rate refer to (nullptr to forget it).
    static void Attach(Window* window);
    // The part of the screen free of notches and rounded corners; empty without a window.
    static Rect SafeArea();
    // Hz of the window's display; 60 when the display does not say.
    static int RefreshRate();

    // Frames per second the loop aims at when vsync does not pace it; 0 for no limit.
    static void SetTargetFrameRate(int fps);
    static int TargetFrameRate();

    static void SetKeepAwake(bool on);
    static bool KeepAwake();

    // Asks the frame loop to end after the current frame.
    static void Quit();
    static bool QuitRequested();
    // Clears a quit request (a test, or a loop started again).
    static void ResetQuit();

    static std::string AppVersion();

private:
    struct State {
        Window* Win = nullptr;
        int TargetFps = 0;
        bool Awake = false;
        bool QuitAsked = false;
    };
    static State& Get();
};

}  // namespace Ovalisk::Platform
