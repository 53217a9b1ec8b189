#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Ovalisk::Game {

// An RGBA8 colour packed into 32 bits, r in the lowest byte.
constexpr uint32_t PackRgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

// The palette: faction colours, the player's skins and the colour helpers every drawing routine
// uses. Colours are RGBA8 packed into 32 bits with r in the lowest byte (the GPU mesh's colour
// stream takes them as they are).
class Theme {
public:
    struct Skin {
        std::string Id;
        std::string Name;
        int32_t Price = 0;
        uint32_t Color = 0;
        bool Rainbow = false;
    };

    static constexpr uint8_t R(uint32_t c) { return uint8_t(c & 0xFF); }
    static constexpr uint8_t G(uint32_t c) { return uint8_t(c >> 8 & 0xFF); }
    static constexpr uint8_t B(uint32_t c) { return uint8_t(c >> 16 & 0xFF); }
    static constexpr uint8_t Alpha(uint32_t c) { return uint8_t(c >> 24); }

    static constexpr uint32_t Background = PackRgba(0x05, 0x09, 0x14, 0xFF);
    static constexpr uint32_t Accent = PackRgba(0x5A, 0xFF, 0xAA, 0xFF);
    static constexpr uint32_t White = PackRgba(0xFF, 0xFF, 0xFF, 0xFF);
    // Neutral, player (the skin's colour is used instead), red, orange.
    static constexpr std::array<uint32_t, 4> FactionColors{
        PackRgba(0x96, 0xA2, 0xB4, 0xFF), PackRgba(0x5A, 0xFF, 0x82, 0xFF), PackRgba(0xFF, 0x40, 0x58, 0xFF),
        PackRgba(0xFF, 0xAA, 0x28, 0xFF)};

    // In shop order; the first is the starting skin.
    static const std::array<Skin, 4> Skins;

    // Selects the skin with this id; an unknown id selects the first.
    static void SetSkin(const std::string& id);
    static const Skin& CurrentSkin();
    // The skin with this id, or null.
    static const Skin* FindSkin(const std::string& id);

    // The colour of a faction at a time in seconds; the player's follows the current skin.
    static uint32_t FactionColor(int32_t faction, float time);
    // A skin's colour; the rainbow skin cycles its hue every 12.5 s.
    static uint32_t SkinColor(const Skin& skin, float time);
    // c with its alpha set to alpha (0..1).
    static uint32_t A(uint32_t c, float alpha);
    // c with r, g, b scaled by k (capped at 255) and its alpha set to alpha (0..1).
    static uint32_t Mul(uint32_t c, float k, float alpha);

private:
    static int32_t _skin;  // index into Skins
};

}  // namespace Ovalisk::Game
