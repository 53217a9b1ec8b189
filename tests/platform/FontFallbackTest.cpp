// The Latin number and display faces have no Chinese; their labels still say "金币 1,200" and
// "第 07 关", so the characters they lack come from Noto Sans CJK, drawn into the face's atlas.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Font.h"
#include "platform/FontLibrary.h"
#include "tests/support/FontFixture.h"

namespace Ovalisk::Platform {
namespace {

class FontFallbackTest : public Testing::FontFixture {
protected:
    FontFallbackTest() : FontFixture(256) {}
};

TEST_F(FontFallbackTest, LatinFacesDrawChineseFromNoto) {
    for (const char* name : {"Num", "NumSemi", "Display", "UIFont"}) {
        Font& font = Face(name);
        // Digits come from the face itself, an ideograph missing from it from the fallback.
        EXPECT_EQ(font.FamilyOf(U'7'), font.FamilyName()) << name;
        const char32_t ideograph = font.FamilyName() == "Smiley Sans" ? U'龘' : U'关';
        EXPECT_EQ(font.FamilyOf(ideograph), "Noto Sans CJK SC") << name;
        EXPECT_TRUE(font.HasGlyph(ideograph)) << name;

        const GlyphMetrics& m = font.Metrics(ideograph);
        EXPECT_TRUE(m.HasInk) << name;
        // A full-width ideograph: about one em wide at the base size.
        EXPECT_NEAR(m.Advance, Font::BaseSize, Font::BaseSize * 0.1f) << name;
        const FontGlyph* glyph = font.Glyph(ideograph);
        ASSERT_NE(glyph, nullptr) << name;
        EXPECT_GT(glyph->Slot.Width, Font::Spread * 2) << name;
        EXPECT_GT(glyph->Slot.Height, Font::Spread * 2) << name;
    }
}

TEST_F(FontFallbackTest, TheFallbackGlyphIsTheNotoOutline) {
    // The same character drawn by Noto Bold and by the number face's fallback has the same ink.
    const GlyphMetrics& fromNum = Face("Num").Metrics(U'金');
    const GlyphMetrics& fromNoto = Face("BodyBold").Metrics(U'金');
    EXPECT_FLOAT_EQ(fromNum.Advance, fromNoto.Advance);
    EXPECT_FLOAT_EQ(fromNum.InkLeft, fromNoto.InkLeft);
    EXPECT_FLOAT_EQ(fromNum.InkTop, fromNoto.InkTop);
}

TEST_F(FontFallbackTest, SymbolsNoGameFaceHasComeFromDejaVu) {
    // The level map's current tag ends in "▾", which neither Noto Sans CJK nor the Latin faces draw.
    for (const char* name : {"Body", "BodyBold", "UIFont", "Num", "Display"}) {
        Font& font = Face(name);
        EXPECT_TRUE(font.HasGlyph(U'▾')) << name;
        EXPECT_EQ(font.FamilyOf(U'▾'), "DejaVu Sans") << name;
        EXPECT_NE(font.FamilyOf(U'关'), "DejaVu Sans") << name << ": the symbols come last";
    }
}

TEST_F(FontFallbackTest, CharacterNoFaceHasStaysMissing) {
    Font& font = Face("Display");
    // A private-use code point: neither face draws it, and nothing is put into the atlas.
    EXPECT_FALSE(font.HasGlyph(U'\U000F0001'));
    EXPECT_EQ(font.FamilyOf(U'\U000F0001'), font.FamilyName());
}

TEST(FontFallbackLibraryTest, MissingFaceNamesItsPackage) {
    // A folder holding only the Noto files: the body faces open, the number face names its own
    // package.
    FontLibrary library;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ovalisk-noto-only";
    std::filesystem::create_directories(dir);
    std::string error;
    for (const char* file : {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc"}) {
        std::filesystem::path target = dir / file;
        std::filesystem::remove(target);
        std::filesystem::create_symlink(std::filesystem::path("/usr/share/fonts/opentype/noto") / file, target);
    }
    library.SetFontDir(dir);
    EXPECT_NE(library.Get("Body", error), nullptr) << error;
    EXPECT_EQ(library.Get("Num", error), nullptr);
    EXPECT_NE(error.find("fonts-league-spartan"), std::string::npos) << error;
    EXPECT_NE(error.find("LeagueSpartan-Bold.otf"), std::string::npos) << error;
    error.clear();
    EXPECT_EQ(library.Get("UIFont", error), nullptr);
    EXPECT_NE(error.find("fonts-smiley-sans"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Ovalisk::Platform
