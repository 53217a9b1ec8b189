/*
 * Pins the palette, the skin table and the colour arithmetic of Theme to exact packed values.
 * SetSkin changes a selection shared by the whole process, which CurrentSkin and the player's
 * FactionColor then read; the fixture puts it back after each test. SkinColor, A and Mul are
 * checked on colours passed in directly.
 */
#include <gtest/gtest.h>

#include "game/draw/Theme.h"

namespace Ovalisk::Game {
namespace {

class ThemeTest : public ::testing::Test {
protected:
    // Without this a skin chosen in one test would still be selected in the next, making results
    // depend on test order.
    void TearDown() override { Theme::SetSkin("green"); }
};

TEST_F(ThemeTest, PaletteConstants) {
    EXPECT_EQ(Theme::Background, 0xFF140905u) << "#050914FF with r in the lowest byte";
    EXPECT_EQ(Theme::Accent, PackRgba(0x5A, 0xFF, 0xAA, 0xFF));
    EXPECT_EQ(Theme::White, 0xFFFFFFFFu);
    // PackRgba with three arguments gives an opaque colour, the same as passing 0xFF for alpha.
    EXPECT_EQ(Theme::FactionColors[0], PackRgba(0x96, 0xA2, 0xB4));
    EXPECT_EQ(Theme::FactionColors[1], PackRgba(0x5A, 0xFF, 0x82));
    EXPECT_EQ(Theme::FactionColors[2], PackRgba(0xFF, 0x40, 0x58));
    EXPECT_EQ(Theme::FactionColors[3], PackRgba(0xFF, 0xAA, 0x28));
}

TEST_F(ThemeTest, SkinTableInShopOrder) {
    struct Row {
        const char* Id;
        const char* Name;
        int32_t Price;
        uint32_t Color;
        bool Rainbow;
    };
    const Row rows[] = {
        {"green", "荧光绿", 0, PackRgba(0x5A, 0xFF, 0x82), false},
        {"cyan", "荧光蓝", 300, PackRgba(0x46, 0xD2, 0xFF), false},
        {"purple", "暗黑紫", 500, PackRgba(0xBE, 0x6E, 0xFF), false},
        {"galaxy", "星空流光", 800, PackRgba(0xFF, 0xFF, 0xFF), true},
    };
    ASSERT_EQ(Theme::Skins.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Theme::Skins[i].Id, rows[i].Id);
        EXPECT_EQ(Theme::Skins[i].Name, rows[i].Name);
        EXPECT_EQ(Theme::Skins[i].Price, rows[i].Price);
        EXPECT_EQ(Theme::Skins[i].Color, rows[i].Color);
        EXPECT_EQ(Theme::Skins[i].Rainbow, rows[i].Rainbow);
        // Compares addresses: FindSkin must return the table's own entry, not an equal copy.
        EXPECT_EQ(Theme::FindSkin(rows[i].Id), &Theme::Skins[i]);
    }
    EXPECT_EQ(Theme::FindSkin("red"), nullptr);
}

TEST_F(ThemeTest, SetSkinFallsBackToTheFirstSkin) {
    Theme::SetSkin("purple");
    EXPECT_EQ(Theme::CurrentSkin().Id, "purple");
    Theme::SetSkin("no-such-skin");
    EXPECT_EQ(Theme::CurrentSkin().Id, "green");
    Theme::SetSkin("");
    EXPECT_EQ(Theme::CurrentSkin().Id, "green");
}

TEST_F(ThemeTest, PlayerColourFollowsTheSkinOthersTheTable) {
    Theme::SetSkin("cyan");
    // Faction 1 is the player. Its table entry is the green of the first skin, so cyan here shows
    // that the skin replaces the table.
    EXPECT_EQ(Theme::FactionColor(1, 3.0f), PackRgba(0x46, 0xD2, 0xFF));
    EXPECT_EQ(Theme::FactionColor(0, 3.0f), Theme::FactionColors[0]);
    EXPECT_EQ(Theme::FactionColor(2, 3.0f), Theme::FactionColors[2]);
    EXPECT_EQ(Theme::FactionColor(3, 3.0f), Theme::FactionColors[3]);
    EXPECT_EQ(Theme::FactionColor(9, 3.0f), Theme::FactionColors[0]) << "unknown factions read as neutral";
    Theme::SetSkin("galaxy");
    // The time argument matters only for a rainbow skin, so the player's colour must match
    // SkinColor at the same moment.
    EXPECT_EQ(Theme::FactionColor(1, 0.0f), Theme::SkinColor(Theme::Skins[3], 0.0f));
}

TEST_F(ThemeTest, RainbowSkinCyclesItsHueEveryTwelveAndAHalfSeconds) {
    const Theme::Skin& galaxy = Theme::Skins[3];
    struct Case {
        float Time;
        uint32_t Color;
    };
    // Saturation 0.5 and value 1: the weakest channel is 0.5 (127.5 rounds to even, 128).
    const Case cases[] = {
        {0.0f, PackRgba(255, 128, 128)},          {12.5f, PackRgba(255, 128, 128)},
        {6.25f, PackRgba(128, 255, 255)},         {12.5f / 3, PackRgba(128, 255, 128)},
        {12.5f * 2 / 3, PackRgba(128, 128, 255)}, {12.5f / 6, PackRgba(255, 255, 128)},
        {-6.25f, PackRgba(128, 255, 255)},        {12.5f / 12, PackRgba(255, 191, 128)},
    };
    for (const Case& c : cases) EXPECT_EQ(Theme::SkinColor(galaxy, c.Time), c.Color) << c.Time;
    EXPECT_EQ(Theme::SkinColor(Theme::Skins[2], 5.0f), Theme::Skins[2].Color) << "plain skins do not change";
}

// Unlike the rainbow colours, these bytes are cut and not rounded: 0.5 * 255 = 127.5 gives 127,
// and 0.07 * 255 = 17.85 gives 17.
TEST_F(ThemeTest, AlphaAndMultiplyTruncateAndClamp) {
    const uint32_t c = PackRgba(200, 100, 10, 77);
    struct ACase {
        float Alpha;
        uint8_t Byte;
    };
    for (ACase a :
         {ACase{0.5f, 127}, ACase{1.0f, 255}, ACase{2.0f, 255}, ACase{-1.0f, 0}, ACase{0.07f, 17}}) {
        uint32_t out = Theme::A(c, a.Alpha);
        EXPECT_EQ(Theme::Alpha(out), a.Byte) << a.Alpha;
        // Only the top byte may change; the three colour bytes stay as they were.
        EXPECT_EQ(out & 0xFFFFFFu, c & 0xFFFFFFu);
    }
    struct MCase {
        float K;
        uint32_t Out;
    };
    const MCase cases[] = {
        {0.5f, PackRgba(100, 50, 5, 255)}, {1.5f, PackRgba(255, 150, 15, 255)},
        {0.22f, PackRgba(44, 22, 2, 255)}, {0.0f, PackRgba(0, 0, 0, 255)},
        {-1.0f, PackRgba(0, 0, 0, 255)},
    };
    // Mul scales the colour bytes and takes alpha from its last argument, so the 77 in c is
    // dropped. With 1.5 the red 200 becomes 300 and is held at 255; with 0.22 the blue 10 becomes
    // 2.2 and is cut to 2.
    for (const MCase& m : cases) EXPECT_EQ(Theme::Mul(c, m.K, 1.0f), m.Out) << m.K;
    EXPECT_EQ(Theme::Alpha(Theme::Mul(c, 1.0f, 0.4f)), 102);
}

}  // namespace
}  // namespace Ovalisk::Game
