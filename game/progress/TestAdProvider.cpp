/*
 * Answers ad requests without a network, reporting success from timers unless an overlay takes
 * over playback.
 */
#include "game/progress/TestAdProvider.h"

#include <utility>

#include "game/progress/Runner.h"

namespace Ovalisk::Game {

std::function<void(std::function<void(bool)>)> TestAdProvider::Overlay;

void TestAdProvider::Load(std::function<void(bool)> ready) {
    Runner::After(LoadSeconds, [ready = std::move(ready)] { ready(true); });
}

void TestAdProvider::Play(std::function<void(bool)> completed) {
    if (Overlay) {
        // The overlay now holds the callback and decides the result, so no timer is started.
        Overlay(std::move(completed));
        return;
    }
    Runner::After(PlaySeconds, [completed = std::move(completed)] { completed(true); });
}

}  // namespace Ovalisk::Game
