/*
 * Holds the skin table and turns faction, skin and time into packed RGBA8 colours. SetSkin stores
 * an index that CurrentSkin reads, and FactionColor sends faction 1 through that skin, so a new
 * choice shows in the next colour asked for. Rainbow skins take their colour from the clock
 * through an HSV conversion.
 */
#include "game/draw/Theme.h"

#include <algorithm>
#include <cmath>

namespace Ovalisk::Game {

const std::array<Theme::Skin, 4> Theme::Skins{{
    {"green", "荧光绿", 0, PackRgba(0x5A, 0xFF, 0x82, 0xFF), false},
    {"cyan", "荧光蓝", 300, PackRgba(0x46, 0xD2, 0xFF, 0xFF), false},
    {"purple", "暗黑紫", 500, PackRgba(0xBE, 0x6E, 0xFF, 0xFF), false},
    {"galaxy", "星空流光", 800, PackRgba(0xFF, 0xFF, 0xFF, 0xFF), true},
}};

// SetSkin stores only a position found in the table or 0, so CurrentSkin indexes without a check.
int32_t Theme::_skin = 0;

namespace {

// Alpha 0..1 to a byte: scaled, clamped, truncated.
uint8_t AlphaByte(float alpha) {
    return static_cast<uint8_t>(std::clamp(alpha * 255.0f, 0.0f, 255.0f));
}

// Rounds where AlphaByte truncates: 0.5 gives 127.5, which becomes 128 here in the default
// rounding mode and 127 there.
uint8_t RoundByte(float unit) {
    return static_cast<uint8_t>(std::nearbyint(std::clamp(unit, 0.0f, 1.0f) * 255.0f));
}

// Hue, saturation and value in 0..1 to RGBA8 with full alpha.
uint32_t FromHsv(float h, float s, float v) {
    // For h = 0.25, s = 0.5, v = 1: h6 is 1.5, sector 1, f 0.5, so red is q = 0.75, green 1 and
    // blue 0.5.
    float h6 = h * 6.0f;
    float sector = std::floor(h6);
    float f = h6 - sector;
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    float r = 0, g = 0, b = 0;
    // The remainder brings h = 1, sector 6, back to sector 0.
    switch (static_cast<int>(sector) % 6) {
        case 0:
            r = v, g = t, b = p;
            break;
        case 1:
            r = q, g = v, b = p;
            break;
        case 2:
            r = p, g = v, b = t;
            break;
        case 3:
            r = p, g = q, b = v;
            break;
        case 4:
            r = t, g = p, b = v;
            break;
        default:
            r = v, g = p, b = q;
            break;
    }
    return PackRgba(RoundByte(r), RoundByte(g), RoundByte(b), 255);
}

}  // namespace

const Theme::Skin* Theme::FindSkin(const std::string& id) {
    for (const Skin& s : Skins) {
        if (s.Id == id) return &s;
    }
    return nullptr;
}

void Theme::SetSkin(const std::string& id) {
    const Skin* found = FindSkin(id);
    _skin = found != nullptr ? static_cast<int32_t>(found - Skins.data()) : 0;
}

const Theme::Skin& Theme::CurrentSkin() {
    return Skins[static_cast<size_t>(_skin)];
}

uint32_t Theme::FactionColor(int32_t faction, float time) {
    if (faction == 1) return SkinColor(CurrentSkin(), time);
    if (faction < 0 || faction >= static_cast<int32_t>(FactionColors.size())) return FactionColors[0];
    return FactionColors[static_cast<size_t>(faction)];
}

uint32_t Theme::SkinColor(const Skin& skin, float time) {
    if (!skin.Rainbow) return skin.Color;
    float turns = 0.08f * time;
    // Keeps the fraction of a turn: at 20 s, 1.6 turns leave hue 0.6.
    float hue = turns - std::floor(turns);
    return FromHsv(hue, 0.5f, 1.0f);
}

uint32_t Theme::A(uint32_t c, float alpha) {
    return (c & 0x00FFFFFFu) | uint32_t(AlphaByte(alpha)) << 24;
}

uint32_t Theme::Mul(uint32_t c, float k, float alpha) {
    // The clamp must precede the cast, since converting an out-of-range float to a byte is
    // undefined.
    auto scale = [k](uint8_t v) { return static_cast<uint8_t>(std::clamp(v * k, 0.0f, 255.0f)); };
    return PackRgba(scale(R(c)), scale(G(c)), scale(B(c)), AlphaByte(alpha));
}

}  // namespace Ovalisk::Game
