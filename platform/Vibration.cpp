/*
 * Records each accepted vibration request in one process-wide list and drops the older half when
 * it is full.
 */
#include "platform/Vibration.h"

#include <algorithm>

namespace Ovalisk::Platform {

std::vector<Vibration::Request>& Vibration::History() {
    static std::vector<Request> history = [] {
        std::vector<Request> h;
        h.reserve(Kept);
        return h;
    }();
    return history;
}

bool Vibration::Vibrate(int durationMs, int amplitude) {
    if (durationMs < 1) return false;
    // At 256 entries the first 128 go, and the push leaves 129.
    std::vector<Request>& h = History();
    // The older half goes, within the same storage.
    if (h.size() == Kept) h.erase(h.begin(), h.begin() + Kept / 2);
    h.push_back({durationMs, std::clamp(amplitude, 1, 255)});
    return true;
}

}  // namespace Ovalisk::Platform
