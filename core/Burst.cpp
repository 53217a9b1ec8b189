/*
 * Launches a burst towards dst, which must not be null because its faction is read here, once.
 */
#include "core/Burst.h"

#include "core/Cell.h"

namespace Ovalisk::Core {

Burst::Burst(float x0, float y0, Cell* dst, int faction, float energy, float length)
    : X0(x0),
      Y0(y0),
      Energy(energy),
      Length(length),
      Dst(dst),
      Faction(faction),
      Done(false),
      Friendly(dst->Faction == faction) {}

}  // namespace Ovalisk::Core
