#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

#include "core/V2.h"
#include "game/draw/Theme.h"

// Small helpers shared by the match drawing's source files.
namespace Ovalisk::Game::MatchDraw {

constexpr float Pi = std::numbers::pi_v<float>;

inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// A colour written #RRGGBBAA.
constexpr uint32_t Hex(uint32_t rrggbbaa) {
    return PackRgba(uint8_t(rrggbbaa >> 24), uint8_t(rrggbbaa >> 16), uint8_t(rrggbbaa >> 8),
                    uint8_t(rrggbbaa));
}

inline float InOutSine(float t) {
    return 0.5f - 0.5f * std::cos(Pi * t);
}

// Overshoots above 1 before settling at 1.
inline float OutBack(float t) {
    const float u = t - 1;
    return 1 + 2.70158f * u * u * u + 1.70158f * u * u;
}

inline float Dist(Core::V2 a, Core::V2 b) {
    return std::hypot(a.X - b.X, a.Y - b.Y);
}

// A whole number as label text, after an optional sign character ('\0' for none), in a buffer of
// its own: the numbers change every few frames and must not cost a string each time.
class NumberText {
public:
    NumberText(char sign, int value) {
        char* out = _chars.data();
        if (sign != '\0') *out++ = sign;
        out = std::to_chars(out, _chars.data() + _chars.size(), value).ptr;
        _size = static_cast<size_t>(out - _chars.data());
    }
    std::string_view View() const { return {_chars.data(), _size}; }

private:
    std::array<char, 16> _chars{};  // a sign, a minus and ten digits fit
    size_t _size = 0;
};

}  // namespace Ovalisk::Game::MatchDraw
