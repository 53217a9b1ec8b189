#include "platform/Vibration.h"

#include <algorithm>

namespace Ovalisk::Platform {

std::vector<Vibration::Request>& Vibration::History() {
    static std::vector<Request> history;
    return history;
}

bool Vibration::Vibrate(int durationMs, int amplitude) {
    if (durationMs < 1) return false;
    History().push_back({durationMs, std::clamp(amplitude, 1, 255)});
    return true;
}

}  // namespace Ovalisk::Platform
