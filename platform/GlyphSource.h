#pragma once

namespace Ovalisk::Platform {

// Vertical metrics of a face at its base size, in pixels: the ascender above the baseline, the
// descender below it (negative) and the distance between two baselines.
struct FaceMetrics {
    float PointSize = 1;
    float Ascender = 0;
    float Descender = 0;
    float LineHeight = 0;
};

// What layout needs of one glyph at the face's base size, in pixels with y up from the baseline:
// how far the pen moves, and the box the outline covers (none for a blank such as a space).
struct GlyphMetrics {
    float Advance = 0;
    float InkLeft = 0, InkBottom = 0, InkRight = 0, InkTop = 0;
    bool HasInk = false;
};

// The glyph measurements text layout works from. A font answers from its outlines; tests can
// answer with simple fixed numbers.
class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    virtual FaceMetrics Face() const = 0;
    virtual const GlyphMetrics& Metrics(char32_t codePoint) = 0;
    // Extra pen movement between two neighbours (usually 0 or negative), at base size.
    virtual float Kerning(char32_t left, char32_t right) = 0;
};

}  // namespace Ovalisk::Platform
