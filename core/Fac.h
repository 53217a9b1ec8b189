#pragma once

namespace Ovalisk::Core {

// Faction numbers. Every faction-indexed array has Count entries. Neutral cells never grow and
// never own tentacles.
struct Fac {
    static constexpr int Neutral = 0;
    static constexpr int Player = 1;
    static constexpr int Red = 2;
    static constexpr int Orange = 3;
    static constexpr int Count = 4;
};

}  // namespace Ovalisk::Core
