// The splash renders the glyphs its screens will write on worker threads. What it leaves behind must
// be what rendering them one by one on first use leaves: the same pages, texel for texel, and the
// same places.

#include <gtest/gtest.h>

#include <string>

#include "platform/Font.h"
#include "platform/FontLibrary.h"

namespace Ovalisk::Platform {
namespace {

// Ideographs from the regular cut, a character the face's fallback draws, a blank, repeats and a
// code point no face has; enough glyphs for two workers (Font::GlyphsPerWorker each) or more.
const std::u32string Sample =
    U"开始游戏关卡商店设置金币 1,200 第07关 开始▾\U0010FFFD"
    U"每个细胞都有自己的能量从己方拖向另一即可伸出触手会把源不断地输送过去敌或中立削弱它直到改换阵营";

struct Case {
    const char* Face;
    int Threads;
};

class FontPrerenderTest : public ::testing::TestWithParam<Case> {};

Font& Open(FontLibrary& library, const char* face) {
    std::string error;
    Font* font = library.Get(face, error);
    EXPECT_NE(font, nullptr) << error;
    if (font == nullptr) std::abort();
    return *font;
}

TEST_P(FontPrerenderTest, LeavesTheAtlasOneByOneRenderingLeaves) {
    FontLibrary serialLibrary(256), parallelLibrary(256);
    Font& serial = Open(serialLibrary, GetParam().Face);
    Font& parallel = Open(parallelLibrary, GetParam().Face);
    for (char32_t c : Sample) serial.Glyph(c);
    parallel.Prerender(Sample, GetParam().Threads);

    ASSERT_EQ(parallel.RenderedCount(), serial.RenderedCount());
    EXPECT_GT(serial.RenderedCount(), static_cast<int>(2 * Font::GlyphsPerWorker));
    ASSERT_EQ(parallel.Atlas().PageCount(), serial.Atlas().PageCount());
    for (int page = 0; page < serial.Atlas().PageCount(); ++page)
        EXPECT_TRUE(parallel.Atlas().Page(page).Pixels == serial.Atlas().Page(page).Pixels) << "page " << page;
    for (char32_t c : Sample) {
        const FontGlyph* a = serial.Glyph(c);
        const FontGlyph* b = parallel.Glyph(c);
        ASSERT_EQ(a == nullptr, b == nullptr) << static_cast<uint32_t>(c);
        if (a == nullptr) continue;
        EXPECT_EQ(b->Slot.Page, a->Slot.Page);
        EXPECT_EQ(b->Slot.X, a->Slot.X);
        EXPECT_EQ(b->Slot.Y, a->Slot.Y);
        EXPECT_EQ(b->Slot.Width, a->Slot.Width);
        EXPECT_EQ(b->Slot.Height, a->Slot.Height);
        EXPECT_EQ(b->Left, a->Left);
        EXPECT_EQ(b->Top, a->Top);
    }
    // Nothing is rendered twice: the glyphs are all there already.
    parallel.Prerender(Sample, GetParam().Threads);
    EXPECT_EQ(parallel.RenderedCount(), serial.RenderedCount());
}

// A small page makes the sample spill onto a second one; the emboldened and fallback faces go
// through their own outlines.
INSTANTIATE_TEST_SUITE_P(Faces, FontPrerenderTest,
                         ::testing::Values(Case{"Body", 1}, Case{"Body", 4}, Case{"BodyMedium", 3},
                                           Case{"Num", 8}, Case{"UIFont", 64}));

TEST(FontPrerenderLibraryTest, FontsOfOneFaceShareItsHandleButNotTheirGlyphs) {
    // Body and BodyMedium are the same regular cut; the medium weight is thickened, so its ink is wider.
    FontLibrary library(256);
    Font& body = Open(library, "Body");
    Font& medium = Open(library, "BodyMedium");
    const GlyphMetrics& thin = body.Metrics(U'关');
    const GlyphMetrics& thick = medium.Metrics(U'关');
    EXPECT_GT(thick.InkRight - thick.InkLeft, thin.InkRight - thin.InkLeft);
    const FontGlyph* a = body.Glyph(U'关');
    const FontGlyph* b = medium.Glyph(U'关');
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_GT(b->Slot.Width, a->Slot.Width);
    EXPECT_EQ(body.FamilyName(), "Noto Sans CJK SC");
    EXPECT_EQ(medium.StyleName(), "Regular");
}

}  // namespace
}  // namespace Ovalisk::Platform
