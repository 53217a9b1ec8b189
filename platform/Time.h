#pragma once

#include <cstdint>
#include <functional>

namespace Ovalisk::Platform {

// Real (unscaled) frame time. The clock is injectable so that tests decide how much time passes.
class Time {
public:
    // Seconds on a monotonic clock.
    using Clock = std::function<double()>;
    // A longer gap (a breakpoint, the app in the background) counts as this much, so nothing
    // that advances by frame time jumps.
    static constexpr float MaxDelta = 0.25f;

    // Without a clock, the system's steady clock.
    explicit Time(Clock clock = {});

    // Called once at the start of each frame: measures the time since the previous call.
    // The first frame has a delta of 0.
    void NextFrame();

    float Delta() const { return _delta; }
    // Sum of the deltas so far.
    double Elapsed() const { return _elapsed; }
    uint64_t FrameCount() const { return _frames; }

private:
    Clock _clock;
    double _last = 0;
    float _delta = 0;
    double _elapsed = 0;
    uint64_t _frames = 0;
};

}  // namespace Ovalisk::Platform
