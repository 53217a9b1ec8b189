#pragma once

#include <functional>
#include <vector>

namespace Ovalisk::Game {

// Delayed actions that belong to no screen or node: the simulated ad and the test purchase wait on
// it. An action runs even when whoever asked for it is gone, so callers guard their own state.
class Runner {
public:
    // One waiting action: counts real seconds frame by frame and fires once.
    class Routine {
    public:
        Routine(float seconds, std::function<void()> action);

        // Advances by one frame's real duration; calls the action and returns true once the wait
        // is over. Never fires before its first frame, so a zero wait still lands on a later frame.
        bool Step(float frameSeconds);

    private:
        float _seconds;
        float _waited = 0;
        std::function<void()> _action;
    };

    // Calls `action` once, on the first frame by which `seconds` real seconds have passed.
    static void After(float seconds, std::function<void()> action);
    // The waiting routine that After starts.
    static Routine Co(float seconds, std::function<void()> action);

    // Runs once per displayed frame, after the tweens, with the frame's unscaled duration.
    // Actions started from inside an action begin counting on the next frame.
    static void Update(float frameSeconds);

    // Number of actions still waiting.
    static int Pending();
    // Drops every waiting action without calling it (process shutdown, test isolation).
    static void Clear();

private:
    static std::vector<Routine> _routines;
    static unsigned _generation;
};

}  // namespace Ovalisk::Game
