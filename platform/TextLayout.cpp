#include "platform/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/TextUtf8.h"

namespace Ovalisk::Platform {

namespace {

constexpr float FitTolerance = 1e-3f;
constexpr int TabSpaces = 4;
constexpr char32_t ZeroWidthSpace = 0x200B;
// Room for a short number at least, so a counting label's list is sized once, not per new digit.
constexpr size_t MinReservedGlyphs = 6;

constexpr std::u32string_view Closers = U"，。、；：？！）」』】》〉〕］｝〗〙’”…‥—～·・ー々％‰℃,.;:!?)]}%";
constexpr std::u32string_view Openers = U"（「『【《〈〔［｛〖〘‘“([{¥￥$";

bool Contains(std::u32string_view set, char32_t c) {
    return set.find(c) != std::u32string_view::npos;
}

// Spaces after which a line may break; they hang at the line's end and take no width there.
bool IsBreakSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == ZeroWidthSpace;
}

// Characters that move nothing and draw nothing: controls (carriage returns among them), joiners
// and direction marks, variation selectors, byte-order marks. The faces have no glyph for them
// and would otherwise show a missing-glyph box.
bool IsInvisible(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0x200C && c <= 0x200F) ||
           (c >= 0x2060 && c <= 0x2064) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF;
}

// Measures and breaks one text at one size. Advances are in drawing units.
class Setter {
public:
    Setter(std::u32string_view text, GlyphSource& source, const TextLayoutSettings& settings)
        : _text(text), _source(source) {
        const FaceMetrics face = source.Face();
        _scale = settings.FontSize / std::max(face.PointSize, 1.0f);
        _spacing = settings.CharacterSpacing * settings.FontSize / 100.0f;
        _space = source.Metrics(U' ').Advance * _scale;
    }

    float Scale() const { return _scale; }

    float Advance(char32_t c) {
        if (c == U'\t') return _space * TabSpaces;
        if (c == ZeroWidthSpace || IsInvisible(c)) return 0;
        return _source.Metrics(c).Advance * _scale;
    }

    // Letter spacing follows every character that takes room.
    float SpacingAfter(char32_t c) const { return c == ZeroWidthSpace || IsInvisible(c) ? 0 : _spacing; }

    // Extra pen movement between two neighbours on a line.
    float Kerning(char32_t previous, char32_t current) {
        if (IsInvisible(previous) || IsInvisible(current)) return 0;
        return _source.Kerning(previous, current) * _scale;
    }

    // Splits [begin, end) (one paragraph, no "\n" inside) into lines no wider than wrapWidth; each
    // new line has only its character range set.
    void BreakParagraph(size_t begin, size_t end, float wrapWidth, std::vector<TextLine>& lines) {
        size_t start = begin;
        do {
            const size_t stop = FindLineEnd(start, end, wrapWidth);
            TextLine line;
            line.TextBegin = static_cast<int>(start);
            line.TextEnd = static_cast<int>(stop);
            lines.push_back(line);
            start = stop;
            while (start < end && IsBreakSpace(_text[start])) ++start;
        } while (start < end);
    }

    // Walks the characters [begin, end) of a line, handing each with its pen position to `visit`.
    template <typename Visit>
    void Pens(size_t begin, size_t end, Visit visit) {
        float pen = 0;
        for (size_t i = begin; i < end; ++i) {
            if (i > begin) pen += Kerning(_text[i - 1], _text[i]);
            const float advance = Advance(_text[i]);
            visit(i, pen, advance);
            pen += advance + SpacingAfter(_text[i]);
        }
    }

    // Width of a line: from its first pen position to the end of its last non-blank advance.
    float Width(size_t begin, size_t end) {
        float width = 0;
        Pens(begin, end, [&](size_t i, float pen, float advance) {
            if (!IsBreakSpace(_text[i]) && !IsInvisible(_text[i])) width = pen + advance;
        });
        return width;
    }

private:
    size_t FindLineEnd(size_t start, size_t end, float wrapWidth) {
        float pen = 0;
        bool hasContent = false;
        size_t lastBreak = start;
        for (size_t i = start; i < end; ++i) {
            const char32_t c = _text[i];
            if (i > start) {
                pen += Kerning(_text[i - 1], c);
                if (hasContent && TextLayout::CanBreakBefore(_text[i - 1], c)) lastBreak = i;
            }
            const float advance = Advance(c);
            const bool blank = IsBreakSpace(c) || IsInvisible(c);
            if (!blank && hasContent && pen + advance > wrapWidth + FitTolerance) {
                if (lastBreak > start) return lastBreak;
                return ForcedBreak(start, i);
            }
            hasContent = hasContent || !blank;
            pen += advance + SpacingAfter(c);
        }
        return end;
    }

    // No allowed break fits: break before character i, or one earlier so that a closing mark
    // does not start the next line nor an opening mark end this one.
    size_t ForcedBreak(size_t start, size_t i) const {
        const bool keepTogether = Contains(Closers, _text[i]) || Contains(Openers, _text[i - 1]);
        if (keepTogether && i - 1 > start) return i - 1;
        return i;
    }

    std::u32string_view _text;
    GlyphSource& _source;
    float _scale = 1;
    float _spacing = 0;
    float _space = 0;
};

void Include(TextRect& box, bool& any, float x0, float y0, float x1, float y1) {
    if (!any) {
        box = {x0, y0, x1 - x0, y1 - y0};
        any = true;
        return;
    }
    const float left = std::min(box.X, x0), bottom = std::min(box.Y, y0);
    const float right = std::max(box.Right(), x1), top = std::max(box.Top(), y1);
    box = {left, bottom, right - left, top - bottom};
}

// Empties the result but keeps its glyph and line storage: a label laid out again every frame
// allocates nothing once warm.
void ResetKeepingStorage(TextLayoutResult& result, size_t glyphsExpected) {
    std::vector<PlacedGlyph> glyphs = std::move(result.Glyphs);
    std::vector<TextLine> lines = std::move(result.Lines);
    glyphs.clear();
    lines.clear();
    result = TextLayoutResult{};
    result.Glyphs = std::move(glyphs);
    result.Lines = std::move(lines);
    result.Glyphs.reserve(std::max(glyphsExpected, MinReservedGlyphs));
}

// The lines of every paragraph ("\n" ends one), each with only its character range set.
void BreakLines(std::u32string_view text, Setter& setter, float wrapWidth, std::vector<TextLine>& lines) {
    if (text.empty()) return;
    size_t begin = 0;
    while (true) {
        const size_t newline = text.find(U'\n', begin);
        const size_t end = newline == std::u32string_view::npos ? text.size() : newline;
        setter.BreakParagraph(begin, end, wrapWidth, lines);
        if (newline == std::u32string_view::npos) return;
        begin = newline + 1;
    }
}

}  // namespace

bool TextLayout::IsIdeographic(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FFF) ||  // radicals, ideographic description
           (c >= 0x3000 && c <= 0x303F) ||  // ideographic punctuation
           (c >= 0x3040 && c <= 0x31FF) ||  // kana, bopomofo, compatibility jamo
           (c >= 0x3200 && c <= 0x4DBF) ||  // enclosed forms, compatibility, extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||  // unified ideographs
           (c >= 0xA000 && c <= 0xA4CF) ||  // Yi
           (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||  // vertical and compatibility forms
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographic planes
}

bool TextLayout::CanBreakBefore(char32_t previous, char32_t current) {
    if (IsBreakSpace(current)) return false;
    if (IsBreakSpace(previous)) return true;
    if (Contains(Closers, current) || Contains(Openers, previous)) return false;
    return IsIdeographic(previous) || IsIdeographic(current);
}

TextLayoutResult TextLayout::Lay(std::string_view utf8, GlyphSource& source,
                                 const TextLayoutSettings& settings) {
    const std::u32string text = TextUtf8::Decode(utf8);
    return Lay(std::u32string_view(text), source, settings);
}

TextLayoutResult TextLayout::Lay(std::u32string_view text, GlyphSource& source,
                                 const TextLayoutSettings& settings) {
    TextLayoutResult result;
    Lay(text, source, settings, result);
    return result;
}

void TextLayout::Lay(std::u32string_view text, GlyphSource& source, const TextLayoutSettings& settings,
                     TextLayoutResult& result) {
    ResetKeepingStorage(result, text.size());
    Setter setter(text, source, settings);
    result.Scale = setter.Scale();

    const TextRect& rect = settings.Rect;
    const TextMargins& margins = settings.Margins;
    const float left = rect.X + margins.Left;
    const float right = rect.Right() - margins.Right;
    const float top = rect.Top() - margins.Top;
    const float bottom = rect.Y + margins.Bottom;
    const float innerWidth = right - left;
    // Wrapping into no width at all would put every character on a line of its own; such a text
    // is set unwrapped instead.
    const float wrapWidth =
        settings.Wrap && innerWidth > 0 ? innerWidth : std::numeric_limits<float>::infinity();
    BreakLines(text, setter, wrapWidth, result.Lines);

    const FaceMetrics face = source.Face();
    const float ascender = face.Ascender * result.Scale;
    const float descender = -face.Descender * result.Scale;
    const float lineAdvance =
        face.LineHeight * result.Scale + settings.LineSpacing * settings.FontSize / 100.0f;
    const size_t count = result.Lines.size();
    result.Height = count == 0 ? 0 : ascender + descender + lineAdvance * static_cast<float>(count - 1);

    float blockTop = top;
    if (settings.AlignV == TextAlignV::Middle) blockTop = (top + bottom) * 0.5f + result.Height * 0.5f;
    if (settings.AlignV == TextAlignV::Bottom) blockTop = bottom + result.Height;

    bool anyLine = false;
    for (size_t n = 0; n < count; ++n) {
        TextLine& line = result.Lines[n];
        const auto begin = static_cast<size_t>(line.TextBegin);
        const auto end = static_cast<size_t>(line.TextEnd);
        line.Width = setter.Width(begin, end);
        line.Baseline = blockTop - ascender - lineAdvance * static_cast<float>(n);
        line.X = left;
        if (settings.AlignH == TextAlignH::Center) line.X = left + (innerWidth - line.Width) * 0.5f;
        if (settings.AlignH == TextAlignH::Right) line.X = right - line.Width;
        line.FirstGlyph = static_cast<int>(result.Glyphs.size());
        setter.Pens(begin, end, [&](size_t i, float pen, float) {
            const char32_t c = text[i];
            if (IsBreakSpace(c) || IsInvisible(c)) return;
            const PlacedGlyph glyph{c, line.X + pen, line.Baseline, static_cast<int>(n)};
            result.Glyphs.push_back(glyph);
            const GlyphMetrics& metrics = source.Metrics(c);
            if (metrics.HasInk) {
                Include(result.Ink, result.HasInk, glyph.X + metrics.InkLeft * result.Scale,
                        glyph.Baseline + metrics.InkBottom * result.Scale,
                        glyph.X + metrics.InkRight * result.Scale,
                        glyph.Baseline + metrics.InkTop * result.Scale);
            }
        });
        line.GlyphCount = static_cast<int>(result.Glyphs.size()) - line.FirstGlyph;
        result.Width = std::max(result.Width, line.Width);
        Include(result.Bounds, anyLine, line.X, line.Baseline - descender, line.X + line.Width,
                line.Baseline + ascender);
        if (line.Width > innerWidth + FitTolerance) result.Overflows = true;
    }
    if (!anyLine) {
        float x = left;
        if (settings.AlignH == TextAlignH::Center) x = (left + right) * 0.5f;
        if (settings.AlignH == TextAlignH::Right) x = right;
        result.Bounds = {x, blockTop, 0, 0};
    }
    if (result.Height > top - bottom + FitTolerance) result.Overflows = true;
}

float TextLayout::PreferredWidth(std::string_view utf8, GlyphSource& source,
                                 const TextLayoutSettings& settings) {
    TextLayoutSettings unwrapped = settings;
    unwrapped.Wrap = false;
    return Lay(utf8, source, unwrapped).Width + settings.Margins.Left + settings.Margins.Right;
}

float TextLayout::PreferredHeight(std::string_view utf8, GlyphSource& source,
                                  const TextLayoutSettings& settings, float width) {
    TextLayoutSettings sized = settings;
    sized.Rect.Width = width;
    return Lay(utf8, source, sized).Height + settings.Margins.Top + settings.Margins.Bottom;
}

// Unwrapped width grows in proportion to the size (advances, kerning and letter spacing all
// scale with it), so the fitting size follows from one measurement.
float TextLayout::FitFontSize(std::string_view utf8, GlyphSource& source, const TextLayoutSettings& settings,
                              float minFontSize) {
    const float available = settings.Rect.Width - settings.Margins.Left - settings.Margins.Right;
    TextLayoutSettings unwrapped = settings;
    unwrapped.Wrap = false;
    const float width = Lay(utf8, source, unwrapped).Width;
    if (width <= available + FitTolerance) return settings.FontSize;
    if (available <= 0) return std::min(minFontSize, settings.FontSize);
    return std::clamp(settings.FontSize * available / width, std::min(minFontSize, settings.FontSize),
                      settings.FontSize);
}

}  // namespace Ovalisk::Platform
