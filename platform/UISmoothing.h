#pragma once

#include <algorithm>

namespace Ovalisk::Platform {

// Critically damped spring towards `target` with smoothing time `smoothTime` (seconds), over one
// step of `dt` seconds; `velocity` carries over between steps. Never overshoots the target.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0;
    }
    return output;
}

}  // namespace Ovalisk::Platform
