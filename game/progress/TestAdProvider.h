#pragma once

#include "game/progress/IAdProvider.h"

namespace Ovalisk::Game {

// The built-in stand-in for an ad network: every load succeeds shortly, and an ad either runs on
// the shell's simulated ad screen (`Overlay`) or simply counts as watched after a second.
class TestAdProvider : public IAdProvider {
public:
    static constexpr float LoadSeconds = 0.9f;
    static constexpr float PlaySeconds = 1.0f;

    // When set, Play hands its completion callback to this (the simulated ad screen).
    static std::function<void(std::function<void(bool)>)> Overlay;

    void Load(std::function<void(bool)> ready) override;
    void Play(std::function<void(bool)> completed) override;
};

}  // namespace Ovalisk::Game
