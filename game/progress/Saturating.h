#pragma once

#include <cstdint>

namespace Ovalisk::Game {

// Arithmetic on the stored counts and balances (coins, shards, counters, streaks): none of them
// is ever below 0, and a sum past the int32 limit stops there instead of wrapping to a debt.
class Saturating {
public:
    static int32_t Add(int32_t value, int64_t delta);
};

}  // namespace Ovalisk::Game
