#pragma once

#include <array>

namespace Ovalisk::Core {

// Tuning of the level catalogue, kept apart from the layouts so that a level's difficulty can be
// adjusted without touching its cells: per level a factor on the computer factions' starting
// energies, a raise of their difficulty and the par time in seconds.
class LevelBalance {
public:
    static constexpr int Count = 50;

    static constexpr std::array<float, Count> Enemy = {
        1.0f,  1.0f,  1.0f,  1.0f,  1.0f,  1.02f, 1.99f, 1.86f, 0.83f, 1.83f,  // 0-9
        1.99f, 1.51f, 0.96f, 1.48f, 0.97f, 1.96f, 1.0f,  1.23f, 1.09f, 0.34f,  // 10-19
        1.13f, 1.3f,  1.11f, 1.13f, 1.3f,  1.79f, 1.58f, 0.27f, 1.9f,  1.75f,  // 20-29
        1.96f, 0.38f, 1.37f, 0.82f, 1.1f,  0.38f, 0.3f,  0.45f, 1.52f, 0.24f,  // 30-39
        0.46f, 0.65f, 0.33f, 1.09f, 1.13f, 0.64f, 0.45f, 0.3f,  1.13f, 0.37f,  // 40-49
    };

    static constexpr std::array<int, Count> AIBoost = {
        0, 0, 0, 0, 0, 2, 1, 0, 1, 0,  // 0-9
        0, 0, 0, 1, 1, 1, 0, 0, 1, 0,  // 10-19
        1, 1, 0, 1, 0, 0, 0, 1, 1, 0,  // 20-29
        0, 0, 0, 0, 1, 1, 1, 0, 0, 0,  // 30-39
        0, 0, 0, 1, 0, 0, 0, 0, 0, 0,  // 40-49
    };

    static constexpr std::array<float, Count> Par = {
        60,  75,  90,  100, 110, 145, 255, 175, 195, 160,  // 0-9
        205, 360, 410, 280, 250, 180, 120, 270, 195, 295,  // 10-19
        180, 160, 295, 220, 320, 295, 295, 185, 170, 160,  // 20-29
        285, 270, 120, 255, 175, 215, 190, 185, 150, 200,  // 30-39
        250, 135, 225, 160, 195, 185, 130, 170, 120, 195,  // 40-49
    };
};

}  // namespace Ovalisk::Core
