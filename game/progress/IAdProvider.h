#pragma once

#include <functional>

namespace Ovalisk::Game {

// The rewarded-ad network as the game sees it. Each call reports back exactly once, on the main
// thread; only those reports end an ad in progress.
class IAdProvider {
public:
    virtual ~IAdProvider() = default;

    // Prepares an ad; `ready(true)` when one can be played, `ready(false)` when none could be loaded.
    virtual void Load(std::function<void(bool)> ready) = 0;
    // Shows the prepared ad; `completed(true)` when it was watched to the end.
    virtual void Play(std::function<void(bool)> completed) = 0;
};

}  // namespace Ovalisk::Game
