#include "platform/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_BBOX_H
#include FT_OUTLINE_H

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "platform/DistanceField.h"

namespace Ovalisk::Platform {

namespace {

constexpr float FromFixed26(FT_Pos v) {
    return static_cast<float>(v) / 64.0f;
}

long EmboldenStrength(const FontFaceDesc& desc, int baseSize) {
    return std::lround(desc.Embolden * static_cast<float>(baseSize) * 64.0f);
}

bool LoadOutlineOf(FT_Face face, uint32_t index, long embolden) {
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    // The advance stays as it is: heavier cuts of this family keep the widths of the regular one.
    if (embolden != 0 && slot->outline.n_points > 0) FT_Outline_Embolden(&slot->outline, embolden);
    return true;
}

}  // namespace

std::unique_ptr<Font> Font::Open(FT_FaceRec_* face, FontSource source, const FontFaceDesc& desc,
                                 int atlasPageSize) {
    return std::unique_ptr<Font>(new Font(face, std::move(source), desc, atlasPageSize));
}

void Font::AddFallback(FT_FaceRec_* face, FontSource source, const FontFaceDesc& desc) {
    // Characters looked up before now may have been missing; they are looked up again.
    _glyphs.clear();
    _faces.push_back({face, std::move(source), EmboldenStrength(desc, BaseSize)});
}

Font::Font(FT_FaceRec_* face, FontSource source, FontFaceDesc desc, int atlasPageSize)
    : _face(face),
      _desc(std::move(desc)),
      _faces{{face, std::move(source), EmboldenStrength(_desc, BaseSize)}},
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
    return LoadOutlineOf(face.Handle, entry.Index, face.Embolden);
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

void Font::Render(Entry& entry) {
    entry.Rendered = true;
    if (!entry.Metrics.HasInk) return;
    const Outlines& face = _faces[entry.FaceIndex];
    Place(entry, Bake(face.Handle, entry.Index, face.Embolden));
}

// The coverage bitmap is rendered first and the distance field made from it: building the field
// straight from the outline is several times slower on ideographs and breaks on the overlapping
// contours that emboldening leaves behind.
Font::Bitmap Font::Bake(FT_FaceRec_* face, uint32_t index, long embolden) {
    Bitmap out;
    if (!LoadOutlineOf(face, index, embolden)) return out;
    FT_GlyphSlot slot = face->glyph;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return out;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return out;

    const int width = static_cast<int>(bitmap.width), height = static_cast<int>(bitmap.rows);
    const uint8_t* top =
        bitmap.pitch >= 0 ? bitmap.buffer : bitmap.buffer - static_cast<ptrdiff_t>(bitmap.pitch) * (height - 1);
    DistanceField::Make(top, width, height, bitmap.pitch, Spread, out.Pixels);
    out.Width = width + 2 * Spread;
    out.Height = height + 2 * Spread;
    out.Left = slot->bitmap_left - Spread;
    out.Top = slot->bitmap_top + Spread;
    out.Made = true;
    return out;
}

void Font::Place(Entry& entry, const Bitmap& bitmap) {
    if (!bitmap.Made) return;
    auto placed = _atlas.Add(bitmap.Width, bitmap.Height, bitmap.Pixels.data(), bitmap.Width);
    if (!placed) return;
    entry.Placed = FontGlyph{*placed, static_cast<float>(bitmap.Left), static_cast<float>(bitmap.Top)};
    ++_renderedCount;
}

void Font::Prerender(std::u32string_view codes, int threads) {
    std::vector<Entry*> todo;
    for (char32_t c : codes) {
        Entry& entry = Lookup(c);
        if (entry.Rendered) continue;
        entry.Rendered = true;
        if (entry.Metrics.HasInk) todo.push_back(&entry);
    }
    std::vector<Bitmap> baked(todo.size());
    // A glyph takes a tenth of a millisecond: a worker that gets only a few costs more in starting
    // up and in waiting for the last one than it saves.
    const int workers =
        static_cast<int>(std::min<size_t>(static_cast<size_t>(std::max(threads, 0)), todo.size() / GlyphsPerWorker));
    if (workers > 1) BakeOnWorkers(todo, baked, workers);
    for (size_t i = 0; i < todo.size(); ++i) {
        // What a worker could not make (its face did not open) is made here.
        if (!baked[i].Made) {
            const Outlines& face = _faces[todo[i]->FaceIndex];
            baked[i] = Bake(face.Handle, todo[i]->Index, face.Embolden);
        }
        Place(*todo[i], baked[i]);
    }
}

// A FreeType face is not to be used by two threads at once, so each worker opens the faces it
// needs in a library of its own; the glyphs are shared out one at a time as workers come free.
void Font::BakeOnWorkers(const std::vector<Entry*>& entries, std::vector<Bitmap>& out, int threads) const {
    std::atomic<size_t> next{0};
    auto work = [&] {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0) return;
        std::vector<FT_Face> faces(_faces.size(), nullptr);
        std::vector<bool> tried(_faces.size(), false);
        for (size_t i = next++; i < entries.size(); i = next++) {
            const Entry& entry = *entries[i];
            const Outlines& source = _faces[entry.FaceIndex];
            FT_Face& face = faces[entry.FaceIndex];
            if (!tried[entry.FaceIndex]) {
                tried[entry.FaceIndex] = true;
                if (FT_New_Face(library, source.Source.File.string().c_str(), source.Source.Index, &face) != 0 ||
                    FT_Set_Pixel_Sizes(face, 0, BaseSize) != 0) {
                    if (face != nullptr) FT_Done_Face(face);
                    face = nullptr;
                }
            }
            if (face != nullptr) out[i] = Bake(face, entry.Index, source.Embolden);
        }
        for (FT_Face face : faces) {
            if (face != nullptr) FT_Done_Face(face);
        }
        FT_Done_FreeType(library);
    };
    std::vector<std::thread> workers;
    workers.reserve(static_cast<size_t>(threads));
    for (int t = 0; t < threads; ++t) workers.emplace_back(work);
    for (std::thread& worker : workers) worker.join();
}

}  // namespace Ovalisk::Platform
