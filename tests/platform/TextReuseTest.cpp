// Labels refill their layout and glyph lists in place instead of building new ones. Whatever a
// text left behind - more lines, more glyphs, parts on other atlas pages - must not show in the
// next one: every refilled result has to equal a fresh build of the same text.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/FontLibrary.h"
#include "platform/TextBlock.h"
#include "platform/TextLayout.h"
#include "platform/TextMeshBuilder.h"
#include "platform/TextUtf8.h"

using namespace Ovalisk::Platform;

namespace {

// Floats are compared exactly, because both layouts come from the same input and have to match to
// the last bit. A size mismatch ends only this helper, before the loops could index past the
// shorter list; the calling test goes on.
void ExpectSameLayout(const TextLayoutResult& a, const TextLayoutResult& b, const std::string& text) {
    SCOPED_TRACE(text);
    ASSERT_EQ(a.Glyphs.size(), b.Glyphs.size());
    for (size_t i = 0; i < a.Glyphs.size(); ++i) {
        EXPECT_EQ(a.Glyphs[i].CodePoint, b.Glyphs[i].CodePoint);
        EXPECT_EQ(a.Glyphs[i].X, b.Glyphs[i].X);
        EXPECT_EQ(a.Glyphs[i].Baseline, b.Glyphs[i].Baseline);
        EXPECT_EQ(a.Glyphs[i].Line, b.Glyphs[i].Line);
    }
    ASSERT_EQ(a.Lines.size(), b.Lines.size());
    for (size_t i = 0; i < a.Lines.size(); ++i) {
        const TextLine& x = a.Lines[i];
        const TextLine& y = b.Lines[i];
        EXPECT_EQ(x.FirstGlyph, y.FirstGlyph);
        EXPECT_EQ(x.GlyphCount, y.GlyphCount);
        EXPECT_EQ(x.TextBegin, y.TextBegin);
        EXPECT_EQ(x.TextEnd, y.TextEnd);
        EXPECT_EQ(x.X, y.X);
        EXPECT_EQ(x.Baseline, y.Baseline);
        EXPECT_EQ(x.Width, y.Width);
    }
    EXPECT_EQ(a.Scale, b.Scale);
    EXPECT_EQ(a.Width, b.Width);
    EXPECT_EQ(a.Height, b.Height);
    EXPECT_EQ(a.Bounds, b.Bounds);
    EXPECT_EQ(a.HasInk, b.HasInk);
    // Without ink the Ink rectangle is not compared, so a refilled result may hold an old one
    // there as long as HasInk is false.
    if (a.HasInk && b.HasInk) {
        EXPECT_EQ(a.Ink, b.Ink);
    }
    EXPECT_EQ(a.Overflows, b.Overflows);
}

// Compares the parts in order, with their pages and vertex data. Spare is left out on purpose: a
// refilled geometry may hold parts from earlier texts that a fresh one does not have.
void ExpectSameGeometry(const TextGeometry& a, const TextGeometry& b, const std::string& text) {
    SCOPED_TRACE(text);
    EXPECT_EQ(a.QuadCount, b.QuadCount);
    ASSERT_EQ(a.Parts.size(), b.Parts.size());
    for (size_t i = 0; i < a.Parts.size(); ++i) {
        const TextGeometry::Part& x = a.Parts[i];
        const TextGeometry::Part& y = b.Parts[i];
        EXPECT_EQ(x.Page, y.Page);
        EXPECT_EQ(x.Positions, y.Positions);
        EXPECT_EQ(x.Colors, y.Colors);
        for (size_t k = 0; k < x.Channels.size(); ++k)
            EXPECT_EQ(x.Channels[k], y.Channels[k]) << "channel " << k;
        EXPECT_EQ(x.Indices, y.Indices);
    }
}

// Small pages, so that a longer Chinese text spreads over several of them.
class TextReuseTest : public ::testing::Test {
protected:
    TextReuseTest() : _library(128) {
        std::string error;
        _font = _library.Get("Body", error);
        EXPECT_NE(_font, nullptr) << error;
        // The tests dereference the font unchecked, and a constructor cannot be left through a
        // fatal assertion.
        if (_font == nullptr) std::abort();
        _settings.FontSize = 24;
        // Wrapping in a narrow rectangle breaks the long text into several lines, so line lists
        // shrink and grow between texts as well as glyph lists.
        _settings.Wrap = true;
        _settings.Rect = {0, 0, 120, 100};
        _settings.AlignH = TextAlignH::Center;
    }

    FontLibrary _library;
    Font* _font = nullptr;
    TextLayoutSettings _settings;
};

// Long to short and back, across pages, lines and the empty text.
const std::vector<std::string> Sequence = {
    "初次接触 关卡星币体力挑战每日悬赏皮肤商店", "7", "", "+128", "第一行\n第二行\n第三行", "-3", "?",
};

TEST_F(TextReuseTest, RefilledLayoutsAndQuadsEqualFreshOnes) {
    // Both live outside the loop so that each text is written over what the one before left
    // behind.
    TextLayoutResult layout;
    TextGeometry geometry;
    bool spreadOverPages = false;
    for (const std::string& text : Sequence) {
        const std::u32string codePoints = TextUtf8::Decode(text);
        // The refilled layout takes decoded code points and an output argument, the fresh one
        // takes UTF-8 and returns its result, so the comparison also holds the two overloads to
        // the same outcome.
        TextLayout::Lay(codePoints, *_font, _settings, layout);
        const TextLayoutResult fresh = TextLayout::Lay(text, *_font, _settings);
        ExpectSameLayout(layout, fresh, text);

        const TextColors colors = TextColors::Vertical({1, 0.5f, 0, 1}, {0, 0.5f, 1, 1});
        TextMeshBuilder::Build(layout, *_font, colors, {}, geometry);
        const TextGeometry freshGeometry = TextMeshBuilder::Build(fresh, *_font, colors);
        ExpectSameGeometry(geometry, freshGeometry, text);
        spreadOverPages = spreadOverPages || geometry.Parts.size() > 1;
    }
    EXPECT_TRUE(spreadOverPages) << "the sequence must exercise parts on several pages";
}

// A text on several pages, then one on none, then the first again: the parts it left wait as
// spares and are taken back with their storage instead of being made anew.
TEST_F(TextReuseTest, PartsLeftBehindAreTakenBackWithTheirStorage) {
    const std::string& wide = Sequence[0];
    const TextColors colors = TextColors::Solid({1, 1, 1, 1});
    TextGeometry geometry;
    TextMeshBuilder::Build(TextLayout::Lay(wide, *_font, _settings), *_font, colors, {}, geometry);
    ASSERT_GT(geometry.Parts.size(), 1u);
    // Addresses of the position arrays identify the storage. The parts stay alive in Spare during
    // the empty build, so a matching address later means reuse and not a new allocation that
    // happened to land in the same place.
    std::set<const Vec3*> storage;
    for (const TextGeometry::Part& part : geometry.Parts) storage.insert(part.Positions.data());
    const size_t pages = geometry.Parts.size();

    TextMeshBuilder::Build(TextLayout::Lay(std::string(""), *_font, _settings), *_font, colors, {}, geometry);
    EXPECT_TRUE(geometry.Parts.empty());
    EXPECT_EQ(geometry.Spare.size(), pages);

    TextMeshBuilder::Build(TextLayout::Lay(wide, *_font, _settings), *_font, colors, {}, geometry);
    ASSERT_EQ(geometry.Parts.size(), pages);
    EXPECT_TRUE(geometry.Spare.empty());
    // Refilling must also fit the capacity already there, since a vector that has to grow moves to
    // another address.
    for (const TextGeometry::Part& part : geometry.Parts) EXPECT_EQ(storage.count(part.Positions.data()), 1u);
}

// Reads layout and geometry straight after the setters, with no Sync and no GL fixture, then
// compares them with a block that has seen just the current text.
TEST_F(TextReuseTest, TextBlockThroughChangesMatchesAFreshBlock) {
    TextBlock reused;
    reused.SetFont(_font);
    reused.SetSettings(_settings);
    for (const std::string& text : Sequence) {
        reused.SetText(text);
        // The alpha follows the byte length and takes the values 0, 0.5 and 1: the empty text
        // gives 0, "7" gives 0.5 and "-3" gives 1. Colours therefore change along with most texts,
        // and a block that kept old ones would differ from the fresh one.
        reused.SetColors(TextColors::Solid({0.2f, 0.9f, 0.4f, static_cast<float>(text.size() % 3) / 2}));
        TextBlock fresh;
        fresh.SetFont(_font);
        fresh.SetSettings(_settings);
        fresh.SetText(text);
        // Copied from the reused block, so that any difference in vertex colours comes from the
        // rebuild and not from the input.
        fresh.SetColors(reused.Colors());
        ExpectSameLayout(reused.Layout(), fresh.Layout(), text);
        ExpectSameGeometry(reused.Geometry(), fresh.Geometry(), text);
        EXPECT_EQ(reused.PreferredWidth(), TextLayout::PreferredWidth(text, *_font, _settings)) << text;
        EXPECT_EQ(reused.PreferredHeight(60), TextLayout::PreferredHeight(text, *_font, _settings, 60))
            << text;
    }
}

}  // namespace
