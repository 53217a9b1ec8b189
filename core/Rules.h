#pragma once

#include <array>

#include "core/Fac.h"

namespace Ovalisk::Core {

// Rule modifiers of one match (daily challenge rules, boosters).
struct Rules {
    float BurstMul = 1.0f;      // on the energy a cut turns into a burst
    int MaxTentacles = 0;       // per-cell cap for every faction; 0 or less: the tier alone decides
    float AcidInterval = 0.0f;  // seconds between acid ticks; 0 or less: no acid
    float AcidDamage = 5.0f;    // energy each acid tick takes from every owned cell
    bool Fog = false;           // hides far enemy energies; only drawing reads it
    std::array<float, Fac::Count> ExtendMul{1.0f, 1.0f, 1.0f, 1.0f};  // on extension speed, by faction
    std::array<float, Fac::Count> CostMul{1.0f, 1.0f, 1.0f, 1.0f};    // on a new tentacle's K, by faction
};

}  // namespace Ovalisk::Core
