#include "platform/Time.h"

#include <algorithm>
#include <chrono>

namespace Ovalisk::Platform {

namespace {

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Time::Time(Clock clock) : _clock(clock ? std::move(clock) : Clock(SteadySeconds)) {}

void Time::NextFrame() {
    double now = _clock();
    if (_frames == 0) {
        _delta = 0;
    } else {
        // A clock that steps back gives 0, never a negative frame.
        _delta = static_cast<float>(std::clamp(now - _last, 0.0, static_cast<double>(MaxDelta)));
    }
    _last = now;
    _elapsed += _delta;
    ++_frames;
}

}  // namespace Ovalisk::Platform
