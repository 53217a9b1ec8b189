/*
 * Searches from the top tier down: 100 gives 2, 99 gives 1.
 */
#include "core/Cfg.h"

namespace Ovalisk::Core {

int Cfg::TierOf(float energy) {
    for (int i = static_cast<int>(Tiers.size()) - 1; i >= 1; --i) {
        if (Tiers[i].Min <= energy) return i;
    }
    return 0;
}

}  // namespace Ovalisk::Core
