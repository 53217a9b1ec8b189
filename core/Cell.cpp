/*
 * Starts a cell with its energy limited to its capacity, and moves its tier as that energy
 * changes.
 */
#include "core/Cell.h"

#include <algorithm>

namespace Ovalisk::Core {

Cell::Cell(int id, float x, float y, int f, float e, float cap) : Id(id), X(x), Y(y), Faction(f), Cap(cap) {
    Energy = std::min(e, Max());
    _tier = Cfg::TierOf(Energy);
}

void Cell::Retier() {
    const int last = static_cast<int>(Cfg::Tiers.size()) - 1;
    while (_tier < last && Energy >= Cfg::Tiers[_tier + 1].Min) ++_tier;
    while (_tier >= 1 && Energy < Cfg::Tiers[_tier].Min - Cfg::TierHysteresis) --_tier;
}

}  // namespace Ovalisk::Core
