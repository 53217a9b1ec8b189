/*
 * Serves wall time, local offset and a steady tick, each from the system unless a fixed value has
 * been set. The wall and tick overrides are independent: Set leaves the tick real, SetTick leaves
 * the wall clock real, and UseReal clears both.
 */
#include "platform/Clock.h"

#include <chrono>
#include <ctime>
#include <optional>

namespace Ovalisk::Platform {

namespace {

struct SetWall {
    int64_t UtcMs;
    int32_t Offset;
};

std::optional<SetWall> _wall;
std::optional<int64_t> _tick;

int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    // Integer division truncates towards zero, so negative inexact quotients go one lower: -1500
    // ms gives -1 and then -2 seconds.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

int64_t Clock::UtcMilliseconds() {
    if (_wall) return _wall->UtcMs;
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t Clock::UtcSeconds() {
    return FloorDiv(UtcMilliseconds(), 1000);
}

int32_t Clock::LocalOffsetAt(int64_t utcSeconds) {
    if (_wall) return _wall->Offset;
    std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    // When the time cannot be converted, local time falls back to UTC.
    if (localtime_r(&t, &local) == nullptr) return 0;
    return static_cast<int32_t>(local.tm_gmtoff);
}

int64_t Clock::TickMilliseconds() {
    if (_tick) return *_tick;
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void Clock::Set(int64_t utcMilliseconds, int32_t localOffsetSeconds) {
    _wall = SetWall{utcMilliseconds, localOffsetSeconds};
}

void Clock::Advance(int64_t milliseconds) {
    // A clock running on system time is not affected.
    if (_wall) _wall->UtcMs += milliseconds;
    if (_tick && milliseconds > 0) *_tick += milliseconds;
}

void Clock::SetTick(int64_t milliseconds) {
    _tick = milliseconds;
}

void Clock::UseReal() {
    _wall.reset();
    _tick.reset();
}

bool Clock::IsSet() {
    return _wall.has_value();
}

}  // namespace Ovalisk::Platform
