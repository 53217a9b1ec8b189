#pragma once

#include <string_view>
#include <vector>

#include "platform/GlyphSource.h"

namespace Ovalisk::Platform {

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

// A rectangle in drawing units with y up: (X, Y) is its bottom-left corner.
struct TextRect {
    float X = 0, Y = 0, Width = 0, Height = 0;
    float Right() const { return X + Width; }
    float Top() const { return Y + Height; }
    bool operator==(const TextRect&) const = default;
};

// Space kept free inside the rectangle, in drawing units.
struct TextMargins {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TextMargins&) const = default;
};

// How a block of text is set. Spacings are in hundredths of an em of the font size, so they
// scale with it: CharacterSpacing is added after every character, LineSpacing to the distance
// between baselines.
struct TextLayoutSettings {
    float FontSize = 36;
    float CharacterSpacing = 0;
    float LineSpacing = 0;
    TextAlignH AlignH = TextAlignH::Left;
    TextAlignV AlignV = TextAlignV::Top;
    bool Wrap = false;
    TextRect Rect;
    TextMargins Margins;
    bool operator==(const TextLayoutSettings&) const = default;
};

// A drawable character: its pen position (left end of its advance) on its baseline.
struct PlacedGlyph {
    char32_t CodePoint = 0;
    float X = 0;
    float Baseline = 0;
    int Line = 0;
};

// One line: its glyphs in TextLayoutResult::Glyphs, the characters it was set from (code point
// indices [TextBegin, TextEnd) of the text, spaces at a wrap included), where it starts and how
// wide it is (from the first pen position to the end of the last non-blank character's advance).
struct TextLine {
    int FirstGlyph = 0;
    int GlyphCount = 0;
    int TextBegin = 0;
    int TextEnd = 0;
    float X = 0;
    float Baseline = 0;
    float Width = 0;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> Glyphs;
    std::vector<TextLine> Lines;
    // Drawing units per base pixel of the face.
    float Scale = 1;
    // The widest line and the block's height from the first line's ascender to the last line's
    // descender.
    float Width = 0;
    float Height = 0;
    // The lines' boxes as placed, and the box of the glyph outlines (empty without ink).
    TextRect Bounds;
    TextRect Ink;
    bool HasInk = false;
    // Some line is wider than the inner rectangle or the block taller than it. The text is
    // never cut: it runs outside and the owner decides.
    bool Overflows = false;
};

// Sets text into a rectangle: lines at "\n", wrapping (when on) within the inner width, then
// alignment. Chinese and other ideographic scripts may break between any two characters; Latin
// text breaks after spaces, and a word longer than the width breaks anywhere. A line never starts
// with closing punctuation (，。）」 …) nor ends with opening punctuation when a break can be moved
// by one character to avoid it. Pure arithmetic on glyph metrics: no drawing involved.
class TextLayout {
public:
    static TextLayoutResult Lay(std::u32string_view text, GlyphSource& source,
                                const TextLayoutSettings& settings);
    static TextLayoutResult Lay(std::string_view utf8, GlyphSource& source,
                                const TextLayoutSettings& settings);
    // The same into `out`, replacing its contents but keeping its lists' storage, so a text set
    // again and again (a fading or counting label) allocates nothing once its lists have grown.
    static void Lay(std::u32string_view text, GlyphSource& source, const TextLayoutSettings& settings,
                    TextLayoutResult& out);

    // Width the text needs on one line per paragraph, margins included.
    static float PreferredWidth(std::string_view utf8, GlyphSource& source,
                                const TextLayoutSettings& settings);
    // Height the text needs when set (with its wrapping setting) into `width`, margins included.
    static float PreferredHeight(std::string_view utf8, GlyphSource& source,
                                 const TextLayoutSettings& settings, float width);
    // The largest font size from settings.FontSize down to minFontSize at which the unwrapped
    // text fits the inner width (minFontSize when even that is too wide).
    static float FitFontSize(std::string_view utf8, GlyphSource& source, const TextLayoutSettings& settings,
                             float minFontSize);

    // Line-breaking classes, exposed for the tests of the rules.
    static bool IsIdeographic(char32_t c);
    static bool CanBreakBefore(char32_t previous, char32_t current);
};

}  // namespace Ovalisk::Platform
