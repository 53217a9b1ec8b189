#pragma once

#include <string>

namespace Ovalisk::Game {

// The -gesturetest switch: plays synthetic touch sequences (fingers and the mouse) through the
// real input path - SDL events queued with SDL_PushEvent, gathered by Platform::Input, read by
// GameView::HandleInput - into small headless matches, and logs how each came out.
class GestureTest {
public:
    // Runs every case and writes the log to logPath. 0 when every case came out as expected,
    // 1 on any mismatch, 2 when the test could not run at all (message in `error`).
    static int Run(const std::string& logPath, std::string& error);
};

}  // namespace Ovalisk::Game
