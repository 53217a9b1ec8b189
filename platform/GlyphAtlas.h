#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace Ovalisk::Platform {

// Where one glyph's bitmap sits in the atlas: page, top-left texel (x right, y down) and size.
struct AtlasSlot {
    int Page = 0;
    int X = 0, Y = 0;
    int Width = 0, Height = 0;
};

// One square single-channel page of glyph bitmaps, rows top first. Version counts the changes so
// the GPU copy knows what to send again; DirtyTop..DirtyBottom is the band of rows changed since
// the last MarkUploaded.
struct GlyphAtlasPage {
    int Size = 0;
    std::vector<uint8_t> Pixels;
    uint32_t Version = 0;
    int DirtyTop = 0, DirtyBottom = 0;
};

// Packs glyph bitmaps into pages on shelves (rows of similar height), adding a page when the
// current ones are full. Pages never grow or move what they hold, so a glyph's place stays valid
// for the life of the atlas. A gap of empty texels between glyphs keeps filtering and shadow
// lookups from reading a neighbour.
class GlyphAtlas {
public:
    explicit GlyphAtlas(int pageSize = 1024, int gap = 2);

    // Copies a width x height bitmap (rows `pitch` bytes apart, top first) into the atlas.
    // nullopt for a bitmap that could never fit on a page (or of no size).
    std::optional<AtlasSlot> Add(int width, int height, const uint8_t* pixels, int pitch);

    // Unique for the life of the process (unlike the address), so caches of the GPU copies can
    // key on it.
    uint64_t Id() const { return _id; }
    int PageSize() const { return _pageSize; }
    int PageCount() const { return static_cast<int>(_pages.size()); }
    const GlyphAtlasPage& Page(int index) const { return _pages[index]; }
    // The GPU copy of the page has caught up with everything added so far.
    void MarkUploaded(int page);

private:
    struct Shelf {
        int Y = 0;
        int Height = 0;
        int NextX = 0;
    };
    struct PageShelves {
        std::vector<Shelf> Shelves;
        int NextY = 0;
    };

    std::optional<AtlasSlot> Place(int page, int width, int height);
    void AddPage();

    uint64_t _id;
    int _pageSize;
    int _gap;
    std::vector<GlyphAtlasPage> _pages;
    std::vector<PageShelves> _shelves;
};

}  // namespace Ovalisk::Platform
