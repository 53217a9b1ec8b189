/*
 * Advances a 64-bit counter by a fixed step and scrambles it for each draw; bounded integers use
 * the top 32 bits, reals the top 53.
 */
#include "core/Rng.h"

#include <chrono>

namespace Ovalisk::Core {

// Going through uint32_t prevents sign extension, so seed -1 starts at 0xFFFFFFFF.
Rng::Rng(int32_t seed) : _state(static_cast<uint64_t>(static_cast<uint32_t>(seed))) {}

Rng Rng::FromClock() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    return Rng(static_cast<int32_t>(static_cast<uint32_t>(ms ^ (ms >> 32))));
}

uint64_t Rng::NextRaw() {
    _state += 0x9E3779B97F4A7C15ull;
    uint64_t z = _state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int32_t Rng::Next(int32_t n) {
    if (n <= 0) return 0;
    // Lemire's multiply-shift with rejection: exact uniformity without a modulo bias.
    const auto bound = static_cast<uint32_t>(n);
    // This equals 2^32 mod bound: for n = 6, low words 0 to 3 are redrawn, leaving each result
    // equally many draws.
    const uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        const auto r = static_cast<uint32_t>(NextRaw() >> 32);
        const uint64_t m = static_cast<uint64_t>(r) * bound;
        if (static_cast<uint32_t>(m) >= threshold) return static_cast<int32_t>(m >> 32);
    }
}

double Rng::NextDouble() { return static_cast<double>(NextRaw() >> 11) * 0x1.0p-53; }

}  // namespace Ovalisk::Core
