/*
 * Checks the path from a font face to texels: glyph bitmaps are packed into square atlas pages,
 * faces are found by name and folder, glyphs are rendered on first use, and text is laid out with
 * the resulting metrics. The atlas tests feed hand-made bitmaps straight to GlyphAtlas, so they
 * need no font. The FontTest cases open the real faces through the fixture and need them
 * installed. They use small pages, so that a dozen glyphs already spill over, and compare slots,
 * counters and pointers to show that nothing is rendered twice or moved.
 */
#include "platform/FontLibrary.h"
#include "platform/GlyphAtlas.h"
#include "platform/TextLayout.h"
#include "platform/TextUtf8.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "tests/support/FontFixture.h"

using namespace Ovalisk::Platform;

namespace {

// Widens both rectangles by the gap before comparing, so slots that are too close count as
// overlapping too. A distance of exactly the gap is allowed: with a gap of 2, a slot at X 2 that
// is 20 wide ends at 22, and a neighbour at X 24 passes while one at 23 fails.
bool Overlap(const AtlasSlot& a, const AtlasSlot& b, int gap) {
    if (a.Page != b.Page) return false;
    return a.X < b.X + b.Width + gap && b.X < a.X + a.Width + gap && a.Y < b.Y + b.Height + gap &&
           b.Y < a.Y + a.Height + gap;
}

TEST(GlyphAtlas, PacksDistinctBitmapsApartAndKeepsTheirPixels) {
    constexpr int gap = 2;
    GlyphAtlas atlas(128, gap);
    struct Sized {
        int W, H;
    };
    const std::vector<Sized> sizes = {{20, 30}, {31, 30}, {5, 7},   {60, 62},
                                      {40, 12}, {13, 30}, {62, 60}, {9, 9}};
    std::vector<AtlasSlot> slots;
    for (size_t i = 0; i < sizes.size(); ++i) {
        std::vector<uint8_t> bitmap(sizes[i].W * sizes[i].H);
        // Each bitmap gets its own range of values, 10 to 16 for the first and 80 to 86 for the
        // last, so a texel overwritten by another bitmap or left at zero shows up. No width here
        // is a multiple of 7, so a row copied with the wrong stride shows up as well.
        for (size_t p = 0; p < bitmap.size(); ++p) bitmap[p] = static_cast<uint8_t>(10 * (i + 1) + p % 7);
        auto slot = atlas.Add(sizes[i].W, sizes[i].H, bitmap.data(), sizes[i].W);
        ASSERT_TRUE(slot) << "bitmap " << i;
        EXPECT_EQ(slot->Width, sizes[i].W);
        EXPECT_EQ(slot->Height, sizes[i].H);
        // The gap is kept towards the page border too, not just between neighbours.
        EXPECT_GE(slot->X, gap);
        EXPECT_GE(slot->Y, gap);
        EXPECT_LE(slot->X + slot->Width + gap, atlas.PageSize());
        EXPECT_LE(slot->Y + slot->Height + gap, atlas.PageSize());
        slots.push_back(*slot);
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        for (size_t j = i + 1; j < slots.size(); ++j) {
            EXPECT_FALSE(Overlap(slots[i], slots[j], gap)) << i << " " << j;
        }
        const GlyphAtlasPage& page = atlas.Page(slots[i].Page);
        for (int y = 0; y < slots[i].Height; ++y) {
            for (int x = 0; x < slots[i].Width; ++x) {
                // The source index uses the bitmap's own width, while the page is read with
                // page.Size as its stride. For the first bitmap, x 3 and y 1 give index 23, 23 % 7
                // is 2, and the expected texel is 12.
                const uint8_t expected = static_cast<uint8_t>(10 * (i + 1) + (y * slots[i].Width + x) % 7);
                ASSERT_EQ(page.Pixels[(slots[i].Y + y) * page.Size + slots[i].X + x], expected)
                    << "bitmap " << i;
            }
        }
    }
}

TEST(GlyphAtlas, AddsAPageWhenFullAndRefusesWhatNeverFits) {
    // Each cell is 14 texels plus the gap of 2. With the gap at the border, three cells end at 2 +
    // 3 * 16 = 50, and a fourth would need 66 of the 64 texels.
    GlyphAtlas atlas(64, 2);  // 16-texel cells: three by three per page
    std::vector<uint8_t> bitmap(14 * 14, 200);
    for (int i = 0; i < 9; ++i) ASSERT_EQ(atlas.Add(14, 14, bitmap.data(), 14)->Page, 0);
    EXPECT_EQ(atlas.PageCount(), 1);
    auto tenth = atlas.Add(14, 14, bitmap.data(), 14);
    ASSERT_TRUE(tenth);
    EXPECT_EQ(tenth->Page, 1);
    EXPECT_EQ(atlas.PageCount(), 2);

    // A width of 64 leaves no room for the gap on a 64-texel page, so a new page would not help.
    // An empty bitmap is refused as well, and neither refusal may leave an extra page behind.
    std::vector<uint8_t> huge(64 * 64, 1);
    EXPECT_FALSE(atlas.Add(64, 10, huge.data(), 64));
    EXPECT_FALSE(atlas.Add(0, 10, huge.data(), 64));
    EXPECT_EQ(atlas.PageCount(), 2);
}

// The dirty rows are a half-open range, from DirtyTop up to but not including DirtyBottom, so
// equal values mean nothing is waiting. MarkUploaded empties the range but leaves Version alone,
// which goes up by one with each bitmap added here.
TEST(GlyphAtlas, TracksTheRowsToSendAgain) {
    GlyphAtlas atlas(64, 2);
    std::vector<uint8_t> bitmap(10 * 10, 9);
    auto a = atlas.Add(10, 10, bitmap.data(), 10);
    const GlyphAtlasPage& page = atlas.Page(0);
    EXPECT_EQ(page.Version, 1u);
    EXPECT_EQ(page.DirtyTop, a->Y);
    EXPECT_EQ(page.DirtyBottom, a->Y + 10);
    atlas.MarkUploaded(0);
    EXPECT_EQ(page.DirtyBottom, page.DirtyTop);
    std::vector<uint8_t> tall(10 * 30, 9);
    auto b = atlas.Add(10, 30, tall.data(), 10);
    EXPECT_EQ(page.Version, 2u);
    EXPECT_EQ(page.DirtyTop, b->Y);
    EXPECT_EQ(page.DirtyBottom, b->Y + 30);
}

// The real faces, with small atlas pages so that a few glyphs fill one.
class FontTest : public Testing::FontFixture {
protected:
    FontTest() : FontFixture(128) {}
};

TEST_F(FontTest, FacesAreTheCutsChosenByName) {
    struct Expect {
        const char* Name;
        const char* Family;
        const char* Style;
    };
    for (const Expect& e : {Expect{"Body", "Noto Sans CJK SC", "Regular"},
                            Expect{"BodyMedium", "Noto Sans CJK SC", "Regular"},
                            Expect{"BodyBold", "Noto Sans CJK SC", "Bold"}, Expect{"Num", "League Spartan", "Bold"},
                            Expect{"NumSemi", "League Spartan", "SemiBold"}, Expect{"Display", "Bebas Neue", "Bold"},
                            Expect{"UIFont", "Smiley Sans", "Oblique"}}) {
        Font& font = Face(e.Name);
        EXPECT_EQ(font.FamilyName(), e.Family) << e.Name;
        EXPECT_EQ(font.StyleName(), e.Style) << e.Name;
    }
    std::string error;
    // The longer asset-style name must lead to the very same Font object, not to a second one with
    // an atlas of its own.
    EXPECT_EQ(_library.Get("Fonts/Body SDF", error), &Face("Body"));
    EXPECT_TRUE(_library.OpenAll(error)) << error;
}

TEST_F(FontTest, UnknownFaceIsAnError) {
    std::string error;
    EXPECT_EQ(_library.Get("Fonts/Comic SDF", error), nullptr);
    EXPECT_NE(error.find("Comic"), std::string::npos) << error;
}

TEST(FontLibrary, MissingFontNamesThePackage) {
    FontLibrary library;
    library.SetFontDir("/nonexistent/fonts");
    std::string error;
    EXPECT_EQ(library.Get("Body", error), nullptr);
    EXPECT_NE(error.find("fonts-noto-cjk"), std::string::npos) << error;
    EXPECT_NE(error.find("/nonexistent/fonts"), std::string::npos) << error;
    EXPECT_NE(error.find("OVALISK_FONT_DIR"), std::string::npos) << error;
    // Cleared so that the text checked below can only come from OpenAll.
    error.clear();
    EXPECT_FALSE(library.OpenAll(error));
    EXPECT_FALSE(error.empty());
}

TEST(FontLibrary, FolderComesFromTheSettingThenTheEnvironment) {
    FontLibrary library;
    const char* saved = std::getenv(FontLibrary::DirVariable);
    // Copied into a string at once, because the setenv call below may invalidate the pointer
    // getenv returned.
    const std::string restore = saved != nullptr ? saved : "";
    setenv(FontLibrary::DirVariable, "/tmp/ovalisk-fonts", 1);
    EXPECT_EQ(library.SearchDirs(), std::vector<std::filesystem::path>{"/tmp/ovalisk-fonts"});
    library.SetFontDir("/opt/fonts");
    // The variable is still set at this point, so this shows that the explicit folder wins over
    // it. An empty folder, set next, gives up that override.
    EXPECT_EQ(library.SearchDirs(), std::vector<std::filesystem::path>{"/opt/fonts"});
    library.SetFontDir("");
    unsetenv(FontLibrary::DirVariable);
    EXPECT_EQ(library.SearchDirs().front(), std::filesystem::path("/usr/share/fonts/opentype/noto"));
    if (saved != nullptr) setenv(FontLibrary::DirVariable, restore.c_str(), 1);
}

TEST_F(FontTest, GlyphsAreRenderedOnceAndReused) {
    Font& font = Face("Body");
    const FontGlyph* first = font.Glyph(U'初');
    ASSERT_NE(first, nullptr);
    const AtlasSlot slot = first->Slot;
    EXPECT_EQ(font.RenderedCount(), 1);
    EXPECT_EQ(font.Glyph(U'初'), first);
    EXPECT_EQ(font.RenderedCount(), 1);
    EXPECT_EQ(font.Atlas().Page(0).Version, 1u);

    const FontGlyph* second = font.Glyph(U'次');
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(font.RenderedCount(), 2);
    EXPECT_FALSE(Overlap(slot, second->Slot, 0));
    EXPECT_EQ(font.Glyph(U' '), nullptr);
    EXPECT_EQ(font.RenderedCount(), 2);
    // The bitmap reaches the distance range beyond the outline on each side.
    const GlyphMetrics& m = font.Metrics(U'初');
    // Left and Top are offsets from the glyph origin with y pointing up, so the padding is
    // subtracted on the left and added at the top. Reading first here also relies on its pointer
    // staying valid after another glyph was rendered.
    EXPECT_NEAR(first->Left, m.InkLeft - font.Padding(), 1.5f);
    EXPECT_NEAR(first->Top, m.InkTop + font.Padding(), 1.5f);
}

TEST_F(FontTest, ManyGlyphsSpillOntoNewPagesAndKeepTheirPlaces) {
    Font& font = Face("BodyBold");
    const std::u32string text = TextUtf8::Decode("初次接触关卡星币体力挑战");
    std::vector<AtlasSlot> slots;
    for (char32_t c : text) {
        const FontGlyph* g = font.Glyph(c);
        ASSERT_NE(g, nullptr);
        slots.push_back(g->Slot);
    }
    EXPECT_GE(font.Atlas().PageCount(), 3);
    std::set<int> pages;
    for (size_t i = 0; i < slots.size(); ++i) {
        pages.insert(slots[i].Page);
        EXPECT_LT(slots[i].Page, font.Atlas().PageCount());
        for (size_t j = i + 1; j < slots.size(); ++j) EXPECT_FALSE(Overlap(slots[i], slots[j], 0));
        const FontGlyph* again = font.Glyph(text[i]);
        EXPECT_EQ(again->Slot.Page, slots[i].Page);
        EXPECT_EQ(again->Slot.X, slots[i].X);
        EXPECT_EQ(again->Slot.Y, slots[i].Y);
    }
    // Every page must hold at least one of these glyphs, so no page was opened and then left
    // empty.
    EXPECT_EQ(static_cast<int>(pages.size()), font.Atlas().PageCount());
}

// The horizontal stroke of 一: inside above 128, outside below, falling away from the stroke.
TEST_F(FontTest, DistanceFieldIsInsideOnTheStrokeAndFadesOutside) {
    Font& font = Face("Body");
    const FontGlyph* g = font.Glyph(U'一');
    ASSERT_NE(g, nullptr);
    const GlyphAtlasPage& page = font.Atlas().Page(g->Slot.Page);
    auto at = [&](int x, int y) { return page.Pixels[(g->Slot.Y + y) * page.Size + g->Slot.X + x]; };
    const int cx = g->Slot.Width / 2;
    // Ends as the first row with the highest value in the middle column, since ties do not replace
    // it. The checks below allow equal neighbours, so a flat top of several rows still passes.
    int peakRow = 0;
    for (int y = 0; y < g->Slot.Height; ++y) {
        if (at(cx, y) > at(cx, peakRow)) peakRow = y;
    }
    EXPECT_GT(at(cx, peakRow), 128);
    EXPECT_LT(at(cx, 0), 20);
    EXPECT_LT(at(0, peakRow), 20);
    for (int y = 1; y <= peakRow; ++y) EXPECT_GE(at(cx, y), at(cx, y - 1)) << "row " << y;
    for (int y = peakRow + 1; y < g->Slot.Height; ++y) EXPECT_LE(at(cx, y), at(cx, y - 1)) << "row " << y;
}

TEST_F(FontTest, MetricsOfTheFace) {
    Font& font = Face("Body");
    const FaceMetrics face = font.Face();
    EXPECT_EQ(face.PointSize, 48);
    EXPECT_GT(face.Ascender, 40);
    EXPECT_LT(face.Descender, -5);
    // The descender is negative, so subtracting it adds the depth below the baseline to the height
    // above it.
    EXPECT_NEAR(face.LineHeight, face.Ascender - face.Descender, 2);
    EXPECT_FLOAT_EQ(font.Metrics(U'中').Advance, 48);  // ideographs are one em wide
    EXPECT_LT(font.Metrics(U'l').Advance, font.Metrics(U'W').Advance);
    EXPECT_FALSE(font.Metrics(U' ').HasInk);
    EXPECT_TRUE(font.HasGlyph(U'★'));
    EXPECT_FLOAT_EQ(font.Kerning(U'A', U'V'), 0);  // these cuts carry no kerning table
}

TEST_F(FontTest, MediumIsTheRegularOutlineThickened) {
    Font& regular = Face("Body");
    Font& medium = Face("BodyMedium");
    const GlyphMetrics& r = regular.Metrics(U'口');
    const GlyphMetrics& m = medium.Metrics(U'口');
    const float grown = (m.InkRight - m.InkLeft) - (r.InkRight - r.InkLeft);
    // The ink grows by 0.022 em over its whole width, about 1.06 units at size 48. The advance
    // stays the same, so both weights break lines at the same places.
    EXPECT_NEAR(grown, 0.022f * 48, 0.2f);
    EXPECT_FLOAT_EQ(m.Advance, r.Advance);
}

TEST_F(FontTest, ChineseWrapsBetweenCharactersWithTheRealFace) {
    Font& font = Face("Body");
    TextLayoutSettings s;
    s.FontSize = 48;
    s.Wrap = true;
    // Four ideographs of 48 take 192 of the 200 units and a fifth would need 240, so the first
    // line holds four. The remaining two form the second line and "Level 1" the third, whose count
    // of 6 leaves out the space.
    s.Rect = {0, 0, 200, 400};
    const TextLayoutResult r = TextLayout::Lay("初次接触关卡 Level 1", font, s);
    ASSERT_EQ(r.Lines.size(), 3u);
    EXPECT_EQ(r.Lines[0].GlyphCount, 4);
    EXPECT_FLOAT_EQ(r.Lines[0].Width, 192);
    EXPECT_EQ(r.Lines[1].GlyphCount, 2);
    EXPECT_EQ(r.Lines[2].GlyphCount, 6);
    EXPECT_FLOAT_EQ(TextLayout::PreferredWidth("初次接触", font, s), 192);
}

}  // namespace
