// Glyph distance fields are made by our own transform from FreeType's coverage bitmaps. Text must
// look as it did when FreeType's own bitmap distance renderer made them: the same field within a
// small tolerance, the same size and place for every glyph.

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/DistanceField.h"
#include "platform/Font.h"
#include "platform/FontLibrary.h"
#include "platform/TextUtf8.h"

namespace Ovalisk::Platform {
namespace {

constexpr int Spread = Font::Spread;

std::vector<uint8_t> FieldOf(const std::vector<uint8_t>& coverage, int width, int height) {
    std::vector<uint8_t> field;
    DistanceField::Make(coverage.data(), width, height, width, Spread, field);
    return field;
}

struct Probe {
    const char* What;
    int X, Y;  // in the field, whose (Spread, Spread) is the bitmap's (0, 0)
    int Expected;
};

// A 6 x 6 covered square in an 8 x 8 bitmap, and a tall bitmap whose rows are covered, covered,
// half covered, empty: the outline runs straight down the middle of the third column.
TEST(DistanceFieldTest, StraightOutlinesGiveTheirExactDistances) {
    std::vector<uint8_t> square(64, 0);
    for (int y = 1; y < 7; ++y)
        for (int x = 1; x < 7; ++x) square[static_cast<size_t>(y) * 8 + x] = 255;
    const std::vector<uint8_t> squareField = FieldOf(square, 8, 8);
    const int squareWidth = 8 + 2 * Spread;
    ASSERT_EQ(squareField.size(), static_cast<size_t>(squareWidth * squareWidth));

    std::vector<uint8_t> column(4 * 20);
    for (int y = 0; y < 20; ++y) {
        column[static_cast<size_t>(y) * 4 + 0] = 255;
        column[static_cast<size_t>(y) * 4 + 1] = 255;
        column[static_cast<size_t>(y) * 4 + 2] = 128;
        column[static_cast<size_t>(y) * 4 + 3] = 0;
    }
    const std::vector<uint8_t> columnField = FieldOf(column, 4, 20);
    const int columnWidth = 4 + 2 * Spread;

    // 128 on the outline, 16 levels a pixel (128 / Spread), more inside.
    const Probe squareProbes[] = {
        {"inside, half a pixel from the left side", Spread + 1, Spread + 3, 136},
        {"outside, half a pixel from the left side", Spread, Spread + 3, 120},
        {"inside, 2.5 pixels from every side", Spread + 3, Spread + 3, 168},
        {"outside, 1.5 pixels beyond the top", Spread + 3, Spread - 1, 104},
        {"the field's corner, far outside", 0, 0, 0},
    };
    for (const Probe& p : squareProbes)
        EXPECT_EQ(squareField[static_cast<size_t>(p.Y) * squareWidth + p.X], p.Expected) << p.What;

    const Probe columnProbes[] = {
        {"the half-covered pixel: on the outline", Spread + 2, Spread + 10, 128},
        {"one pixel inside", Spread + 1, Spread + 10, 144},
        {"one pixel outside", Spread + 3, Spread + 10, 112},
        {"four pixels outside", Spread + 6, Spread + 10, 64},
        {"7.5 pixels left of the covered side", 0, Spread + 10, 8},
    };
    for (const Probe& p : columnProbes)
        EXPECT_EQ(columnField[static_cast<size_t>(p.Y) * columnWidth + p.X], p.Expected) << p.What;
}

TEST(DistanceFieldTest, BlankBitmapIsFarOutsideEverywhere) {
    const std::vector<uint8_t> field = FieldOf(std::vector<uint8_t>(5 * 3, 0), 5, 3);
    ASSERT_EQ(field.size(), static_cast<size_t>((5 + 2 * Spread) * (3 + 2 * Spread)));
    for (uint8_t v : field) ASSERT_EQ(v, 0);
}

// Texel differences between our field and FreeType's, counted over many glyphs.
struct Tally {
    long Texels = 0, WithinOne = 0, WithinFour = 0, SidesFlipped = 0;
    int Worst = 0;

    void Add(int reference, int ours) {
        const int d = std::abs(reference - ours);
        ++Texels;
        WithinOne += d <= 1;
        WithinFour += d <= 4;
        SidesFlipped += d > 1 && (reference >= 128) != (ours >= 128);
        Worst = std::max(Worst, d);
    }
    double Share(long n) const { return static_cast<double>(n) / static_cast<double>(Texels); }
};

class DistanceFieldFreeTypeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(FT_Init_FreeType(&_freetype), 0);
        FT_Int spread = Spread;
        ASSERT_EQ(FT_Property_Set(_freetype, "bsdf", "spread", &spread), 0);
    }
    void TearDown() override {
        if (_freetype != nullptr) FT_Done_FreeType(_freetype);
    }

    // The game's face of `desc` at the base size, opened as the font library opens it.
    FT_Face Open(const FontFaceDesc& desc) {
        for (const auto& dir : _library.SearchDirs()) {
            const std::filesystem::path file = dir / desc.File;
            std::error_code ec;
            if (!std::filesystem::is_regular_file(file, ec)) continue;
            for (long index = 0;; ++index) {
                FT_Face face = nullptr;
                if (FT_New_Face(_freetype, file.c_str(), index, &face) != 0) break;
                if (desc.Family == face->family_name && desc.Style == face->style_name &&
                    FT_Set_Pixel_Sizes(face, 0, Font::BaseSize) == 0)
                    return face;
                FT_Done_Face(face);
            }
        }
        ADD_FAILURE() << desc.File << " not found";
        return nullptr;
    }

    // Compares one glyph's field with FreeType's, and where the font places it with where
    // FreeType's field sits.
    void Compare(FT_Face face, const FontFaceDesc& desc, Font& font, char32_t c, Tally& all, Tally& edge) {
        const FT_UInt index = FT_Get_Char_Index(face, c);
        if (index == 0) return;
        ASSERT_EQ(FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), 0);
        FT_GlyphSlot slot = face->glyph;
        if (desc.Embolden != 0)
            FT_Outline_Embolden(&slot->outline, std::lround(desc.Embolden * Font::BaseSize * 64.0f));
        ASSERT_EQ(FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL), 0);
        const int width = static_cast<int>(slot->bitmap.width), height = static_cast<int>(slot->bitmap.rows);
        if (width == 0 || height == 0) return;
        std::vector<uint8_t> coverage(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                coverage[static_cast<size_t>(y) * width + x] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
        const std::vector<uint8_t> ours = FieldOf(coverage, width, height);

        ASSERT_EQ(FT_Render_Glyph(slot, FT_RENDER_MODE_SDF), 0);
        const FT_Bitmap& reference = slot->bitmap;
        const int fieldWidth = width + 2 * Spread, fieldHeight = height + 2 * Spread;
        ASSERT_EQ(static_cast<int>(reference.width), fieldWidth);
        ASSERT_EQ(static_cast<int>(reference.rows), fieldHeight);
        for (int y = 0; y < fieldHeight; ++y) {
            for (int x = 0; x < fieldWidth; ++x) {
                const int r = reference.buffer[y * reference.pitch + x];
                const int o = ours[static_cast<size_t>(y) * fieldWidth + x];
                all.Add(r, o);
                // Two pixels either side of the outline: what the text's edge and thin outlines read.
                if (std::abs(r - 128) <= 32) edge.Add(r, o);
            }
        }

        const FontGlyph* placed = font.Glyph(c);
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(placed->Slot.Width, fieldWidth);
        EXPECT_EQ(placed->Slot.Height, fieldHeight);
        EXPECT_EQ(placed->Left, static_cast<float>(slot->bitmap_left));
        EXPECT_EQ(placed->Top, static_cast<float>(slot->bitmap_top));
    }

    FT_Library _freetype = nullptr;
    FontLibrary _library{1024};
};

TEST_F(DistanceFieldFreeTypeTest, GlyphsMatchFreeTypesFieldsWithinALevel) {
    const std::string latin = "AaBbEeGgKkMmQqRrSsWwXxyz&@";
    const std::string digits = "0123456789%,.";
    const std::string chinese = "开始游戏关卡商店设置金币第每个细胞都有自己的能量鑫龘";
    Tally all, edge;
    for (const FontLibrary::Entry& entry : FontLibrary::Faces()) {
        const FontFaceDesc& desc = entry.Face;
        std::string error;
        Font* font = _library.Get(desc.Name, error);
        ASSERT_NE(font, nullptr) << error;
        FT_Face face = Open(desc);
        ASSERT_NE(face, nullptr);
        std::u32string codes;
        TextUtf8::Decode(latin + digits + chinese, codes);
        for (char32_t c : codes) Compare(face, desc, *font, c, all, edge);
        FT_Done_Face(face);
    }
    ASSERT_GT(all.Texels, 100000);
    // One level is 1/16 of a pixel. Beyond a level the fields differ near sharp inner corners
    // and behind faint edge pixels, never by more than a pixel, and hardly a texel more than a level from the outline changes
    // side.
    EXPECT_GE(all.Share(all.WithinOne), 0.985);
    EXPECT_GE(all.Share(all.WithinFour), 0.995);
    EXPECT_LE(all.Worst, 16);
    EXPECT_GE(edge.Share(edge.WithinOne), 0.97);
    EXPECT_GE(edge.Share(edge.WithinFour), 0.99);
    EXPECT_LE(all.Share(all.SidesFlipped), 0.0001);
    std::printf("%ld texels: %.2f %% within 1 level, %.2f %% within 4, worst %d; near the outline %.2f %% / %.2f %%; "
                "%ld on the other side\n",
                all.Texels, 100 * all.Share(all.WithinOne), 100 * all.Share(all.WithinFour), all.Worst,
                100 * edge.Share(edge.WithinOne), 100 * edge.Share(edge.WithinFour), all.SidesFlipped);
}

}  // namespace
}  // namespace Ovalisk::Platform
