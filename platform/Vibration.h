#pragma once

#include <cstddef>
#include <vector>

namespace Ovalisk::Platform {

// The device vibrator: one-shot effects of a duration and an amplitude. The desktop has no
// vibrator, so there the latest requests are only recorded (tests read Requests()); the record
// keeps at most Kept of them and never grows past that, so a long session does not allocate.
class Vibration {
public:
    static constexpr size_t Kept = 256;

    struct Request {
        int DurationMs;
        int Amplitude;  // 1..255
        bool operator==(const Request&) const = default;
    };

    // Amplitudes outside 1..255 are clamped into it; a duration below 1 ms is no request (false).
    static bool Vibrate(int durationMs, int amplitude);
    static const std::vector<Request>& Requests() { return History(); }
    static void ClearRequests() { History().clear(); }

private:
    static std::vector<Request>& History();
};

}  // namespace Ovalisk::Platform
