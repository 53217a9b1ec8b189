#pragma once

#include <cstdint>

namespace Ovalisk::Platform {

// The one wall clock and tick of the game. Real by default; tests set it to a fixed moment and move
// it, so day changes, midnight and regeneration are checked without waiting.
class Clock {
public:
    // UTC time in milliseconds since 1970-01-01T00:00:00Z.
    static int64_t UtcMilliseconds();
    // UTC time in whole seconds (rounded down).
    static int64_t UtcSeconds();
    // Offset of local time from UTC, in seconds, in force at the given UTC second.
    static int32_t LocalOffsetAt(int64_t utcSeconds);
    // Milliseconds of a steady tick with an arbitrary origin; never goes backwards on its own.
    static int64_t TickMilliseconds();

    // Fixes the wall clock at a UTC moment with a constant local offset (seconds east of UTC).
    static void Set(int64_t utcMilliseconds, int32_t localOffsetSeconds);
    // Moves a set wall clock by the given milliseconds, backwards too (a player changing the device's
    // time); a set tick moves along forwards only, as a steady tick would.
    static void Advance(int64_t milliseconds);
    // Fixes the tick at a value.
    static void SetTick(int64_t milliseconds);
    // Back to the system clocks.
    static void UseReal();
    static bool IsSet();
};

}  // namespace Ovalisk::Platform
