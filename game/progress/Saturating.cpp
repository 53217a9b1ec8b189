#include "game/progress/Saturating.h"

#include <algorithm>
#include <limits>

namespace Ovalisk::Game {

int32_t Saturating::Add(int32_t value, int64_t delta) {
    constexpr int64_t top = std::numeric_limits<int32_t>::max();
    // Bounded first, so that the wide sum itself cannot overflow.
    const int64_t step = std::clamp<int64_t>(delta, -2 * top, 2 * top);
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t(value) + step, 0, top));
}

}  // namespace Ovalisk::Game
