/*
 * Stateless curves that all map 0 to 0 and 1 to 1.
 */
#include "ui/Ease.h"

#include <cmath>
#include <numbers>

namespace Ovalisk::UI {

float Ease::Linear(float t) {
    return t;
}

float Ease::OutQuad(float t) {
    float u = 1 - t;
    return 1 - u * u;
}

float Ease::OutCubic(float t) {
    float u = 1 - t;
    return 1 - u * u * u;
}

float Ease::InOutSine(float t) {
    return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t);
}

float Ease::InCubic(float t) {
    return t * t * t;
}

// At t = 0.5, u is -0.5 and the result is 1 - 0.338 + 0.425 = 1.088.
float Ease::OutBack(float t) {
    float u = t - 1;
    return 1 + 2.70158f * u * u * u + 1.70158f * u * u;
}

}  // namespace Ovalisk::UI
