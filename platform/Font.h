#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/GlyphAtlas.h"
#include "platform/GlyphSource.h"

struct FT_FaceRec_;

namespace Ovalisk::Platform {

// One face of the game: which file and which face inside it, how much to embolden it (extra
// stroke width in em) to make a weight the system does not ship, and the Debian package that
// installs the file.
struct FontFaceDesc {
    std::string Name;
    std::string File;
    std::string Family;
    std::string Style;
    float Embolden = 0;
    std::string Package;
};

// Where an open face comes from: its file and its index inside the file (a .ttc holds several).
struct FontSource {
    std::filesystem::path File;
    long Index = 0;
};

// A glyph's signed-distance bitmap in the atlas and where it sits relative to the pen: the
// bitmap's left edge right of the pen and its top edge above the baseline, in base pixels. The
// bitmap reaches Font::Padding pixels beyond the outline on every side.
struct FontGlyph {
    AtlasSlot Slot;
    float Left = 0;
    float Top = 0;
};

// A font face rendered to signed-distance glyphs on demand. Glyphs are drawn once at a base size
// of 48 pixels with distances reaching 8 pixels either side of the outline, which keeps edges
// sharp when the text is scaled far up or down and leaves room for outlines and shadows. A face
// may carry a fallback face that draws the characters it lacks (the Chinese of a Latin display
// face) into the same atlas, so one label keeps one font whatever it says.
class Font : public GlyphSource {
public:
    static constexpr int BaseSize = 48;
    static constexpr int Spread = 8;

    // A font over an open face at the base size; it takes over one reference to `face` (the
    // library shares a face between fonts through FreeType's reference count).
    static std::unique_ptr<Font> Open(FT_FaceRec_* face, FontSource source, const FontFaceDesc& desc,
                                      int atlasPageSize);
    // Characters this face lacks are drawn from `face` (of `desc`) from now on; takes over one
    // reference, as Open does.
    void AddFallback(FT_FaceRec_* face, FontSource source, const FontFaceDesc& desc);
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Name() const { return _desc.Name; }
    // The size glyphs are rendered at, in pixels.
    float PointSize() const { return static_cast<float>(BaseSize); }
    // How far (base pixels) the distance field reaches outside an outline: the atlas padding.
    float Padding() const { return static_cast<float>(Spread); }
    // The names the font file gives the face.
    std::string FamilyName() const;
    std::string StyleName() const;

    FaceMetrics Face() const override { return _metrics; }
    const GlyphMetrics& Metrics(char32_t codePoint) override;
    float Kerning(char32_t left, char32_t right) override;
    // Whether this face or its fallback draws the character.
    bool HasGlyph(char32_t codePoint);
    // The family name of the face that draws the character (this one's when none does).
    std::string FamilyOf(char32_t codePoint);

    // The glyph's distance field, rendered into the atlas on first use. nullptr for a blank
    // (space) or a glyph the renderer refused.
    const FontGlyph* Glyph(char32_t codePoint);
    GlyphAtlas& Atlas() { return _atlas; }
    const GlyphAtlas& Atlas() const { return _atlas; }
    // Renders the glyphs of `codes` that are not rendered yet, their distance fields made on up to
    // `threads` worker threads (each with its own FreeType handles, at least GlyphsPerWorker
    // glyphs each), and places them in the atlas in the order of `codes`: the atlas ends up as one
    // Glyph call per character would leave it.
    static constexpr size_t GlyphsPerWorker = 24;
    void Prerender(std::u32string_view codes, int threads);
    // How many glyphs have been rendered into the atlas so far.
    int RenderedCount() const { return _renderedCount; }

private:
    // An open FreeType face, where it comes from and its emboldening in 26.6 pixels.
    struct Outlines {
        FT_FaceRec_* Handle;
        FontSource Source;
        long Embolden;
    };
    // A glyph's distance field before it has a place in the atlas.
    struct Bitmap {
        bool Made = false;
        int Width = 0, Height = 0;
        int Left = 0, Top = 0;
        std::vector<uint8_t> Pixels;  // rows top first, Width bytes apart
    };

    struct Entry {
        uint32_t Index = 0;
        size_t FaceIndex = 0;
        GlyphMetrics Metrics;
        bool Rendered = false;
        std::optional<FontGlyph> Placed;
    };

    Font(FT_FaceRec_* face, FontSource source, FontFaceDesc desc, int atlasPageSize);
    Entry& Lookup(char32_t codePoint);
    bool LoadOutline(const Entry& entry);
    void Render(Entry& entry);
    static Bitmap Bake(FT_FaceRec_* face, uint32_t index, long embolden);
    void Place(Entry& entry, const Bitmap& bitmap);
    void BakeOnWorkers(const std::vector<Entry*>& entries, std::vector<Bitmap>& out, int threads) const;

    FT_FaceRec_* _face;
    FontFaceDesc _desc;
    // The face itself first, then its fallback if it has one.
    std::vector<Outlines> _faces;
    bool _hasKerning;
    FaceMetrics _metrics;
    GlyphAtlas _atlas;
    std::unordered_map<char32_t, Entry> _glyphs;
    int _renderedCount = 0;
};

}  // namespace Ovalisk::Platform
