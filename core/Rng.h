#pragma once

#include <cstdint>

namespace Ovalisk::Core {

// The game's own pseudo-random generator (SplitMix64). Its sequence is fixed by the algorithm
// alone, so a seed gives the same numbers on every device, compiler and standard library: the
// daily challenge and the bounty cards of a date are the same for every player.
class Rng {
public:
    explicit Rng(int32_t seed);

    // A generator seeded from the wall clock's milliseconds; no two are expected to agree.
    static Rng FromClock();

    // Uniform integer in [0, n); 0 when n <= 0.
    int32_t Next(int32_t n);
    // Uniform real in [0, 1) with 53 random bits.
    double NextDouble();
    // Uniform real in [lo, hi).
    double Range(double lo, double hi) { return lo + (hi - lo) * NextDouble(); }

private:
    uint64_t NextRaw();

    uint64_t _state;
};

}  // namespace Ovalisk::Core
