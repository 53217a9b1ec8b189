#include "platform/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_BBOX_H
#include FT_OUTLINE_H

#include <cmath>

namespace Ovalisk::Platform {

namespace {

// Finds the face of a collection by its family and style names; -1 when it is not there.
int FindFaceIndex(FT_Library library, const std::string& file, const FontFaceDesc& desc) {
    FT_Face probe = nullptr;
    if (FT_New_Face(library, file.c_str(), -1, &probe) != 0) return -1;
    const FT_Long count = probe->num_faces;
    FT_Done_Face(probe);
    for (FT_Long i = 0; i < count; ++i) {
        if (FT_New_Face(library, file.c_str(), i, &probe) != 0) continue;
        const bool match = probe->family_name != nullptr && probe->style_name != nullptr &&
                           desc.Family == probe->family_name && desc.Style == probe->style_name;
        FT_Done_Face(probe);
        if (match) return static_cast<int>(i);
    }
    return -1;
}

constexpr float FromFixed26(FT_Pos v) {
    return static_cast<float>(v) / 64.0f;
}

// The face of `desc` inside `file` at the base size; nullptr and a message when it is not there.
FT_Face OpenFace(FT_Library library, const std::filesystem::path& file, const FontFaceDesc& desc, int baseSize,
                 std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "font file " + file.string() + " is missing";
        return nullptr;
    }
    const int index = FindFaceIndex(library, file.string(), desc);
    if (index < 0) {
        error = "font file " + file.string() + " holds no face \"" + desc.Family + " " + desc.Style + "\"";
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.string().c_str(), index, &face) != 0 || !FT_IS_SCALABLE(face) ||
        FT_Set_Pixel_Sizes(face, 0, baseSize) != 0) {
        if (face != nullptr) FT_Done_Face(face);
        error = "font file " + file.string() + ": face \"" + desc.Family + " " + desc.Style +
                "\" cannot be opened as a scalable font";
        return nullptr;
    }
    return face;
}

long EmboldenStrength(const FontFaceDesc& desc, int baseSize) {
    return std::lround(desc.Embolden * static_cast<float>(baseSize) * 64.0f);
}

}  // namespace

std::unique_ptr<Font> Font::Open(FT_LibraryRec_* library, const std::filesystem::path& file,
                                 const FontFaceDesc& desc, int atlasPageSize, std::string& error) {
    FT_Face face = OpenFace(library, file, desc, BaseSize, error);
    if (face == nullptr) return nullptr;
    return std::unique_ptr<Font>(new Font(face, desc, atlasPageSize));
}

bool Font::AddFallback(FT_LibraryRec_* library, const std::filesystem::path& file, const FontFaceDesc& desc,
                       std::string& error) {
    FT_Face face = OpenFace(library, file, desc, BaseSize, error);
    if (face == nullptr) return false;
    // Characters looked up before now may have been missing; they are looked up again.
    _glyphs.clear();
    _faces.push_back({face, EmboldenStrength(desc, BaseSize)});
    return true;
}

Font::Font(FT_FaceRec_* face, FontFaceDesc desc, int atlasPageSize)
    : _face(face),
      _desc(std::move(desc)),
      _faces{{face, EmboldenStrength(_desc, BaseSize)}},
      _hasKerning(FT_HAS_KERNING(face)),
      _atlas(atlasPageSize) {
    // The unrounded design metrics: rounded pixel metrics would shift lines by up to half a
    // pixel at the base size, which grows with the drawn size.
    const float toPixels = static_cast<float>(BaseSize) / static_cast<float>(face->units_per_EM);
    _metrics.PointSize = static_cast<float>(BaseSize);
    _metrics.Ascender = static_cast<float>(face->ascender) * toPixels;
    _metrics.Descender = static_cast<float>(face->descender) * toPixels;
    _metrics.LineHeight = static_cast<float>(face->height) * toPixels;
}

Font::~Font() {
    for (const Outlines& f : _faces) FT_Done_Face(f.Handle);
}

std::string Font::FamilyName() const {
    return _face->family_name != nullptr ? _face->family_name : "";
}

std::string Font::StyleName() const {
    return _face->style_name != nullptr ? _face->style_name : "";
}

bool Font::LoadOutline(const Entry& entry) {
    const Outlines& face = _faces[entry.FaceIndex];
    if (FT_Load_Glyph(face.Handle, entry.Index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = face.Handle->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    // The advance stays as it is: heavier cuts of this family keep the widths of the regular one.
    if (face.Embolden != 0 && slot->outline.n_points > 0) FT_Outline_Embolden(&slot->outline, face.Embolden);
    return true;
}

Font::Entry& Font::Lookup(char32_t codePoint) {
    auto found = _glyphs.find(codePoint);
    if (found != _glyphs.end()) return found->second;

    Entry entry;
    for (size_t i = 0; i < _faces.size() && entry.Index == 0; ++i) {
        entry.Index = FT_Get_Char_Index(_faces[i].Handle, codePoint);
        if (entry.Index != 0) entry.FaceIndex = i;
    }
    if (LoadOutline(entry)) {
        FT_Face face = _faces[entry.FaceIndex].Handle;
        FT_GlyphSlot slot = face->glyph;
        // From design units: the scaled fixed-point advances carry a rounding error that adds up
        // along a line.
        FT_Fixed units = 0;
        FT_Get_Advance(face, entry.Index, FT_LOAD_NO_SCALE, &units);
        entry.Metrics.Advance = static_cast<float>(units) * static_cast<float>(BaseSize) /
                                static_cast<float>(face->units_per_EM);
        if (slot->outline.n_points > 0) {
            FT_BBox box;
            FT_Outline_Get_BBox(&slot->outline, &box);
            entry.Metrics.InkLeft = FromFixed26(box.xMin);
            entry.Metrics.InkBottom = FromFixed26(box.yMin);
            entry.Metrics.InkRight = FromFixed26(box.xMax);
            entry.Metrics.InkTop = FromFixed26(box.yMax);
            entry.Metrics.HasInk = box.xMax > box.xMin && box.yMax > box.yMin;
        }
    }
    return _glyphs.emplace(codePoint, entry).first->second;
}

const GlyphMetrics& Font::Metrics(char32_t codePoint) {
    return Lookup(codePoint).Metrics;
}

bool Font::HasGlyph(char32_t codePoint) {
    return Lookup(codePoint).Index != 0;
}

std::string Font::FamilyOf(char32_t codePoint) {
    FT_Face face = _faces[Lookup(codePoint).FaceIndex].Handle;
    return face->family_name != nullptr ? face->family_name : "";
}

float Font::Kerning(char32_t left, char32_t right) {
    if (!_hasKerning) return 0;
    const Entry& a = Lookup(left);
    const Entry& b = Lookup(right);
    // Pairs across the fallback seam have no kerning.
    if (a.FaceIndex != 0 || b.FaceIndex != 0) return 0;
    FT_Vector delta{0, 0};
    const FT_Error failed = FT_Get_Kerning(_face, a.Index, b.Index, FT_KERNING_UNFITTED, &delta);
    return failed != 0 ? 0.0f : FromFixed26(delta.x);
}

const FontGlyph* Font::Glyph(char32_t codePoint) {
    Entry& entry = Lookup(codePoint);
    if (!entry.Rendered) Render(entry);
    return entry.Placed ? &*entry.Placed : nullptr;
}

// The coverage bitmap is rendered first and the distance field made from it: building the field
// straight from the outline is several times slower on ideographs and breaks on the overlapping
// contours that emboldening leaves behind.
void Font::Render(Entry& entry) {
    entry.Rendered = true;
    if (!entry.Metrics.HasInk || !LoadOutline(entry)) return;
    FT_GlyphSlot slot = _faces[entry.FaceIndex].Handle->glyph;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) != 0) return;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return;

    const int width = static_cast<int>(bitmap.width);
    const int height = static_cast<int>(bitmap.rows);
    const uint8_t* top = bitmap.pitch >= 0
                             ? bitmap.buffer
                             : bitmap.buffer - static_cast<ptrdiff_t>(bitmap.pitch) * (height - 1);
    auto placed = _atlas.Add(width, height, top, bitmap.pitch);
    if (!placed) return;
    entry.Placed =
        FontGlyph{*placed, static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top)};
    ++_renderedCount;
}

}  // namespace Ovalisk::Platform
