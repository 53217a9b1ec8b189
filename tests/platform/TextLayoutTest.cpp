/*
 * Checks line breaking, placement, measuring and the UTF-8 conversion behind them, without a real
 * font. FixedGlyphs supplies round metrics, so expected positions can be worked out by hand: at
 * size 10 a Latin letter is 6 wide, an ideograph 10 and a space 3. Most tests take settings from
 * Box, change a field or two, call TextLayout::Lay and compare lines and glyph positions. The y
 * axis points up, so the first line has the highest baseline.
 */
#include "platform/TextLayout.h"
#include "platform/TextUtf8.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

using namespace Ovalisk::Platform;

namespace {

// Round numbers instead of a real face: at base size 10, ideographs advance 10, Latin 6, a space
// 3; ascender 8, descender -2, line height 12; "AV" kerns by -1.
class FixedGlyphs : public GlyphSource {
public:
    FaceMetrics Face() const override { return {10, 8, -2, 12}; }
    const GlyphMetrics& Metrics(char32_t c) override {
        // The reference returned below stays valid when later characters are added, because
        // unordered_map does not move its elements on a rehash.
        auto [it, added] = _cache.try_emplace(c);
        if (added) {
            const float advance = c == U' ' ? 3.0f : TextLayout::IsIdeographic(c) ? 10.0f : 6.0f;
            // The outline runs from 0.5 to advance - 0.5 across and from -1 to 7 around the
            // baseline. For a letter that is 0.5 to 5.5; a space has the flag cleared and counts
            // as no ink.
            it->second = {advance, 0.5f, -1, advance - 0.5f, 7, c != U' '};
        }
        return it->second;
    }
    float Kerning(char32_t left, char32_t right) override {
        // The order matters: "AV" moves closer, "VA" does not.
        return left == U'A' && right == U'V' ? -1.0f : 0.0f;
    }

private:
    std::unordered_map<char32_t, GlyphMetrics> _cache;
};

TextLayoutSettings Box(float width, float height, bool wrap = true) {
    TextLayoutSettings s;
    // Equal to the face's base size, so the metrics apply unscaled.
    s.FontSize = 10;
    s.Wrap = wrap;
    s.Rect = {0, 0, width, height};
    return s;
}

// The lines as the texts they were set from, without the spaces a wrap left at their ends.
std::vector<std::string> LineTexts(const std::string& utf8, const TextLayoutResult& r) {
    // Line ranges count code points, not bytes, so the text is decoded before it is cut.
    const std::u32string text = TextUtf8::Decode(utf8);
    std::vector<std::string> lines;
    for (const TextLine& line : r.Lines) {
        std::u32string part = text.substr(line.TextBegin, line.TextEnd - line.TextBegin);
        while (!part.empty() && part.back() == U' ') part.pop_back();
        lines.push_back(TextUtf8::Encode(part));
    }
    return lines;
}

struct WrapCase {
    const char* Name;
    std::string Text;
    float Width;
    std::vector<std::string> Lines;
};

// GoogleTest finds this by argument lookup and prints the name in failures instead of the raw
// bytes of the struct.
void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.Name;
}

class Wrapping : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrapping, BreaksWhereAllowed) {
    const WrapCase& c = GetParam();
    FixedGlyphs glyphs;
    const TextLayoutResult r = TextLayout::Lay(c.Text, glyphs, Box(c.Width, 200));
    EXPECT_EQ(LineTexts(c.Text, r), c.Lines);
    for (const TextLine& line : r.Lines) {
        // A line of one character may be too wide, since a line has to take at least one: an
        // ideograph of 10 in a box of 4 still gets its own line.
        if (line.TextEnd - line.TextBegin > 1) {
            EXPECT_LE(line.Width, c.Width + 1e-3f) << c.Name;
        }
    }
}

// A width of 35 holds three ideographs of 10. "ab" is 12 and fits in 14 because the four spaces
// behind it are not counted. "abcd" is 24, so a fifth letter would pass 25. Four ideographs fill
// 40 exactly, but the full stop may not begin a line, so the character before it moves down with
// it. An opening bracket would still fit in 30, yet moves down because it may not end a line.
INSTANTIATE_TEST_SUITE_P(
    Rules, Wrapping,
    ::testing::Values(WrapCase{"ChineseBetweenAnyCharacters", "初次接触关卡", 35, {"初次接", "触关卡"}},
                      WrapCase{"ChineseExactFit", "初次接触", 40, {"初次接触"}},
                      WrapCase{"LatinAtSpaces", "hello world", 40, {"hello", "world"}},
                      WrapCase{"LatinKeepsWhatFits", "hello world foo", 70, {"hello world", "foo"}},
                      WrapCase{"SpacesHangAtTheEnd", "ab    cd", 14, {"ab", "cd"}},
                      WrapCase{"TooLongWordBreaksAnywhere", "abcdefghij", 25, {"abcd", "efgh", "ij"}},
                      WrapCase{"LatinThenChinese", "abc中文", 30, {"abc中", "文"}},
                      WrapCase{"NoLineStartsWithClosingMark", "中文中文。好", 40, {"中文中", "文。好"}},
                      WrapCase{"NoLineEndsWithOpeningMark", "中文（好）", 30, {"中文", "（好）"}},
                      WrapCase{"LatinPunctuationStaysWithChinese", "中文中文!", 40, {"中文中", "文!"}},
                      WrapCase{"MixedSentence", "初次接触 Level 1", 60, {"初次接触", "Level 1"}},
                      WrapCase{"NewlinesKeepEmptyLines", "a\n\nb", 100, {"a", "", "b"}},
                      WrapCase{"CharacterNarrowerThanNothing", "中文", 4, {"中", "文"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(TextLayout, WithoutWrappingOnlyNewlinesBreakAndWideLinesOverflow) {
    FixedGlyphs glyphs;
    const std::string text = "初次接触关卡初次接触关卡\n短";
    const TextLayoutResult r = TextLayout::Lay(text, glyphs, Box(50, 100, false));
    EXPECT_EQ(LineTexts(text, r), (std::vector<std::string>{"初次接触关卡初次接触关卡", "短"}));
    // Twelve ideographs of 10, laid on one line in a box only 50 wide.
    EXPECT_FLOAT_EQ(r.Width, 120);
    EXPECT_TRUE(r.Overflows);
    EXPECT_FALSE(TextLayout::Lay("短", glyphs, Box(50, 100, false)).Overflows);
}

struct AlignCase {
    const char* Name;
    TextAlignH H;
    TextAlignV V;
    TextMargins Margins;
    float X;
    float Baseline;
};

void PrintTo(const AlignCase& c, std::ostream* os) {
    *os << c.Name;
}

class Alignment : public ::testing::TestWithParam<AlignCase> {};

// "abc" is 18 wide; one line is 10 high (ascender 8 + descender 2) in a 100 x 50 box at (0, 0).
TEST_P(Alignment, PlacesTheLine) {
    const AlignCase& c = GetParam();
    FixedGlyphs glyphs;
    TextLayoutSettings s = Box(100, 50);
    s.AlignH = c.H;
    s.AlignV = c.V;
    s.Margins = c.Margins;
    const TextLayoutResult r = TextLayout::Lay("abc", glyphs, s);
    ASSERT_EQ(r.Lines.size(), 1u);
    EXPECT_FLOAT_EQ(r.Lines[0].X, c.X);
    EXPECT_FLOAT_EQ(r.Lines[0].Baseline, c.Baseline);
    EXPECT_FLOAT_EQ(r.Glyphs[0].X, c.X);
    // Two letters of 6 precede the third glyph.
    EXPECT_FLOAT_EQ(r.Glyphs[2].X, c.X + 12);
    EXPECT_FLOAT_EQ(r.Bounds.X, c.X);
    // The bounds reach up to the ascender, 8 above the baseline, and not just to the ink.
    EXPECT_FLOAT_EQ(r.Bounds.Top(), c.Baseline + 8);
}

// Top: 50 - 8 gives baseline 42. Middle: the line fills 20 to 30, so the baseline is 30 - 8 = 22.
// Centre: (100 - 18) / 2 = 41. Margins are left, top, right, bottom: {10, 0, 30, 10} leaves 60 x
// 40, so x is 10 + (60 - 18) / 2 = 31, and the line fills 25 to 35 with its baseline at 27.
INSTANTIATE_TEST_SUITE_P(
    Offsets, Alignment,
    ::testing::Values(
        AlignCase{"LeftTop", TextAlignH::Left, TextAlignV::Top, {}, 0, 42},
        AlignCase{"CenterMiddle", TextAlignH::Center, TextAlignV::Middle, {}, 41, 22},
        AlignCase{"RightBottom", TextAlignH::Right, TextAlignV::Bottom, {}, 82, 2},
        AlignCase{"MarginsShrinkTheBox", TextAlignH::Left, TextAlignV::Top, {5, 4, 0, 0}, 5, 38},
        AlignCase{"CentredBetweenMargins", TextAlignH::Center, TextAlignV::Middle, {10, 0, 30, 10}, 31, 27}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(TextLayout, EachLineIsAlignedByItsOwnWidth) {
    FixedGlyphs glyphs;
    TextLayoutSettings s = Box(100, 100);
    s.AlignH = TextAlignH::Right;
    const TextLayoutResult r = TextLayout::Lay("abc\na", glyphs, s);
    ASSERT_EQ(r.Lines.size(), 2u);
    EXPECT_FLOAT_EQ(r.Lines[0].X, 82);
    EXPECT_FLOAT_EQ(r.Lines[1].X, 94);
    EXPECT_FLOAT_EQ(r.Lines[0].Baseline - r.Lines[1].Baseline, 12);
    // The first line counts 10, from ascender to descender, and each further one adds the line
    // height of 12.
    EXPECT_FLOAT_EQ(r.Height, 22);
}

struct SpacingCase {
    const char* Name;
    float FontSize;
    float CharacterSpacing;
    float LineSpacing;
    // Distance from the first glyph to the second, letter spacing included.
    float SecondPen;
    float Width;
    float LineGap;
};

void PrintTo(const SpacingCase& c, std::ostream* os) {
    *os << c.Name;
}

class Spacing : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(Spacing, ScalesWithTheFontSize) {
    const SpacingCase& c = GetParam();
    FixedGlyphs glyphs;
    TextLayoutSettings s = Box(1000, 1000, false);
    s.FontSize = c.FontSize;
    s.CharacterSpacing = c.CharacterSpacing;
    s.LineSpacing = c.LineSpacing;
    const TextLayoutResult r = TextLayout::Lay("abc\nabc", glyphs, s);
    ASSERT_EQ(r.Lines.size(), 2u);
    EXPECT_FLOAT_EQ(r.Glyphs[1].X - r.Glyphs[0].X, c.SecondPen);
    EXPECT_FLOAT_EQ(r.Lines[0].Width, c.Width);
    EXPECT_FLOAT_EQ(r.Lines[0].Baseline - r.Lines[1].Baseline, c.LineGap);
}

// Both spacings are in hundredths of the font size. Letter spacing 50 at size 10 adds 5, so the
// second glyph sits at 6 + 5 = 11 and three letters with two gaps take 18 + 10 = 28. Line spacing
// 20 adds 2 to the line height of 12, and -40 takes 4 away.
INSTANTIATE_TEST_SUITE_P(Table, Spacing,
                         ::testing::Values(SpacingCase{"Plain", 10, 0, 0, 6, 18, 12},
                                           SpacingCase{"DoubleSize", 20, 0, 0, 12, 36, 24},
                                           // Letter spacing does not trail after the last letter.
                                           SpacingCase{"LetterSpacing", 10, 50, 0, 11, 28, 12},
                                           SpacingCase{"LetterSpacingScales", 20, 50, 0, 22, 56, 24},
                                           SpacingCase{"LineSpacing", 10, 0, 20, 6, 18, 14},
                                           SpacingCase{"TighterLines", 10, 0, -40, 6, 18, 8}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(TextLayout, KerningMovesTheNextGlyph) {
    FixedGlyphs glyphs;
    const TextLayoutResult r = TextLayout::Lay("AVA", glyphs, Box(100, 100, false));
    ASSERT_EQ(r.Glyphs.size(), 3u);
    // V starts at 6 - 1 = 5 and the last A at 5 + 6 = 11, as "VA" has no kerning; the line ends at
    // 17.
    EXPECT_FLOAT_EQ(r.Glyphs[1].X, 5);
    EXPECT_FLOAT_EQ(r.Glyphs[2].X, 11);
    EXPECT_FLOAT_EQ(r.Width, 17);
}

TEST(TextLayout, SpacesAndControlsMoveThePenButDrawNothing) {
    FixedGlyphs glyphs;
    const TextLayoutResult r = TextLayout::Lay("a b\r\tc\u200D\uFE0Fd", glyphs, Box(100, 100, false));
    // The four letters are the only glyphs; spaces, tab, carriage return, joiner and selector
    // leave no entry.
    ASSERT_EQ(r.Glyphs.size(), 4u);
    // 6 for the letter and 3 for the space.
    EXPECT_FLOAT_EQ(r.Glyphs[1].X, 9);
    EXPECT_FLOAT_EQ(r.Glyphs[2].X, 27);  // a tab is four spaces, a carriage return nothing
    EXPECT_FLOAT_EQ(r.Glyphs[3].X, 33);  // joiners and variation selectors take no room

    TextLayoutSettings spaced = Box(100, 100, false);
    spaced.CharacterSpacing = 10;
    const TextLayoutResult s = TextLayout::Lay("a\u200Db", glyphs, spaced);
    EXPECT_FLOAT_EQ(s.Glyphs[1].X, 7);  // one letter spacing, none for the joiner
}

TEST(TextLayout, InkBoundsCoverTheOutlinesOnly) {
    FixedGlyphs glyphs;
    const TextLayoutResult r = TextLayout::Lay("ab", glyphs, Box(100, 50, false));
    ASSERT_TRUE(r.HasInk);
    EXPECT_FLOAT_EQ(r.Ink.X, 0.5f);
    EXPECT_FLOAT_EQ(r.Ink.Right(), 11.5f);
    // The baseline is at 50 - 8 = 42, and the outlines reach from 1 below it to 7 above.
    EXPECT_FLOAT_EQ(r.Ink.Y, 42 - 1);
    EXPECT_FLOAT_EQ(r.Ink.Top(), 42 + 7);
    // Spaces have width but no outline, so Ink holds nothing meaningful here and HasInk has to be
    // asked first.
    EXPECT_FALSE(TextLayout::Lay("   ", glyphs, Box(100, 50, false)).HasInk);
}

TEST(TextLayout, EmptyTextHasNoLinesAndNoSize) {
    FixedGlyphs glyphs;
    TextLayoutSettings s = Box(100, 50);
    s.AlignH = TextAlignH::Center;
    const TextLayoutResult r = TextLayout::Lay("", glyphs, s);
    EXPECT_TRUE(r.Lines.empty());
    EXPECT_TRUE(r.Glyphs.empty());
    EXPECT_FLOAT_EQ(r.Width, 0);
    EXPECT_FLOAT_EQ(r.Height, 0);
    // Without text the bounds still follow the alignment: the centre of a box of 100.
    EXPECT_FLOAT_EQ(r.Bounds.X, 50);
    EXPECT_FALSE(r.Overflows);
}

TEST(TextLayout, TallerThanTheBoxOverflowsButKeepsEveryLine) {
    FixedGlyphs glyphs;
    const TextLayoutResult r = TextLayout::Lay("中文中文中文", glyphs, Box(20, 15));
    // Two ideographs fit in 20, which makes three lines, 10 + 2 * 12 = 34 high in a box of 15.
    // Nothing is cut off; the result just reports the overflow.
    EXPECT_EQ(r.Lines.size(), 3u);
    EXPECT_EQ(r.Glyphs.size(), 6u);
    EXPECT_TRUE(r.Overflows);
}

TEST(TextLayout, Measurement) {
    FixedGlyphs glyphs;
    TextLayoutSettings s = Box(30, 10);
    // Left and right margins add 5 to the widths, top and bottom 5 to the heights.
    s.Margins = {2, 1, 3, 4};
    // The widest line counts: "abcd" with 24, not "ab".
    EXPECT_FLOAT_EQ(TextLayout::PreferredWidth("ab\nabcd", glyphs, s), 24 + 5);
    // The preferred width ignores wrapping and the box of 30: 30 + 3 + 30 = 63 on a single line.
    EXPECT_FLOAT_EQ(TextLayout::PreferredWidth("hello world", glyphs, s), 63 + 5);
    // Wrapped at 40 (35 inside the margins): two lines of 10 + 12.
    EXPECT_FLOAT_EQ(TextLayout::PreferredHeight("hello world", glyphs, s, 40), 22 + 5);
    s.Wrap = false;
    EXPECT_FLOAT_EQ(TextLayout::PreferredHeight("hello world", glyphs, s, 40), 10 + 5);
}

TEST(TextLayout, FitFontSizeShrinksToTheWidthWithinTheFloor) {
    FixedGlyphs glyphs;
    TextLayoutSettings s = Box(45, 20, false);
    // Ten letters take 60 at size 10, so a width of 45 asks for 10 * 45 / 60 = 7.5.
    EXPECT_FLOAT_EQ(TextLayout::FitFontSize("abcdefghij", glyphs, s, 7), 7.5f);
    s.Rect.Width = 30;
    // A width of 30 would ask for 5, but the floor of 7 holds and the text stays too wide.
    EXPECT_FLOAT_EQ(TextLayout::FitFontSize("abcdefghij", glyphs, s, 7), 7);
    s.Rect.Width = 100;
    // There is room for more than size 10, but the text is only ever shrunk, not enlarged.
    EXPECT_FLOAT_EQ(TextLayout::FitFontSize("abcdefghij", glyphs, s, 7), 10);
}

// The arguments are the characters before and after the possible break. A space lets the next word
// start a line but does not start one itself, so spaces stay at the end of the line they follow.
TEST(TextLayout, BreakClasses) {
    EXPECT_TRUE(TextLayout::CanBreakBefore(U'中', U'文'));
    EXPECT_TRUE(TextLayout::CanBreakBefore(U'a', U'中'));
    EXPECT_TRUE(TextLayout::CanBreakBefore(U' ', U'a'));
    EXPECT_FALSE(TextLayout::CanBreakBefore(U'a', U'b'));
    EXPECT_FALSE(TextLayout::CanBreakBefore(U'中', U'，'));
    EXPECT_FALSE(TextLayout::CanBreakBefore(U'「', U'中'));
    EXPECT_FALSE(TextLayout::CanBreakBefore(U'a', U' '));
}

struct Utf8Case {
    const char* Name;
    std::string Bytes;
    std::u32string Text;
};

void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.Name;
}

class Utf8Decoding : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decoding, DecodesOrReplaces) {
    EXPECT_EQ(TextUtf8::Decode(GetParam().Bytes), GetParam().Text);
}

// A sequence cut short becomes one U+FFFD, and the byte that interrupted it is kept: E5 88
// followed by "z" gives U+FFFD and "z". The five overlong bytes give three replacements, while a
// surrogate or a value beyond U+10FFFF gives one. The stray byte's literal is split because the
// "b" would otherwise be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Decoding,
    ::testing::Values(Utf8Case{"Ascii", "Level 1", U"Level 1"}, Utf8Case{"Chinese", "初次接触", U"初次接触"},
                      Utf8Case{"FourBytes", "\xF0\x9F\x8E\xAE!", U"\U0001F3AE!"},
                      Utf8Case{"StrayContinuation",
                               "a\x80"
                               "b",
                               U"a\uFFFD"
                               "b"},
                      Utf8Case{"TruncatedAtEnd", "a\xE5\x88", U"a\uFFFD"},
                      Utf8Case{"TruncatedInside", "\xE5\x88z", U"\uFFFDz"},
                      Utf8Case{"Overlong", "\xC0\xAF\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
                      Utf8Case{"Surrogate", "\xED\xA0\x80x", U"\uFFFDx"},
                      Utf8Case{"BeyondUnicode", "\xF4\x90\x80\x80", U"\uFFFD"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(TextUtf8, EncodeRoundTrips) {
    // Mixes characters of one, three and four bytes.
    const std::string text = "初次接触 Level 1 ★ \xF0\x9F\x8E\xAE";
    EXPECT_EQ(TextUtf8::Encode(TextUtf8::Decode(text)), text);
}

}  // namespace
