#include "platform/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace Ovalisk::Platform {

namespace {
uint64_t NextAtlasId = 1;
}

GlyphAtlas::GlyphAtlas(int pageSize, int gap)
    : _id(NextAtlasId++), _pageSize(std::max(pageSize, 16)), _gap(std::max(gap, 0)) {}

std::optional<AtlasSlot> GlyphAtlas::Add(int width, int height, const uint8_t* pixels, int pitch) {
    if (width <= 0 || height <= 0 || pixels == nullptr) return std::nullopt;
    if (width + 2 * _gap > _pageSize || height + 2 * _gap > _pageSize) return std::nullopt;

    std::optional<AtlasSlot> slot;
    for (int page = 0; page < PageCount() && !slot; ++page) slot = Place(page, width, height);
    if (!slot) {
        AddPage();
        slot = Place(PageCount() - 1, width, height);
    }
    if (!slot) return std::nullopt;

    GlyphAtlasPage& page = _pages[slot->Page];
    for (int row = 0; row < height; ++row) {
        const uint8_t* src = pixels + static_cast<ptrdiff_t>(row) * pitch;
        std::memcpy(&page.Pixels[static_cast<size_t>(slot->Y + row) * _pageSize + slot->X], src, width);
    }
    if (page.DirtyBottom <= page.DirtyTop) {
        page.DirtyTop = slot->Y;
        page.DirtyBottom = slot->Y + height;
    } else {
        page.DirtyTop = std::min(page.DirtyTop, slot->Y);
        page.DirtyBottom = std::max(page.DirtyBottom, slot->Y + height);
    }
    ++page.Version;
    return slot;
}

void GlyphAtlas::MarkUploaded(int page) {
    if (page < 0 || page >= PageCount()) return;
    _pages[page].DirtyTop = 0;
    _pages[page].DirtyBottom = 0;
}

// Best fit among the shelves that are tall enough (the least height wasted), else a new shelf
// below the last one. Glyphs of one face and size differ little in height, so shelves fill well.
std::optional<AtlasSlot> GlyphAtlas::Place(int page, int width, int height) {
    PageShelves& shelves = _shelves[page];
    const int w = width + _gap;
    const int h = height + _gap;
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves.Shelves) {
        if (shelf.Height < h || shelf.NextX + w > _pageSize) continue;
        // A shelf far taller than the glyph would waste most of its row.
        if (shelf.Height > h * 2) continue;
        if (best == nullptr || shelf.Height < best->Height) best = &shelf;
    }
    if (best == nullptr) {
        if (shelves.NextY + h > _pageSize) return std::nullopt;
        shelves.Shelves.push_back({shelves.NextY, h, _gap});
        shelves.NextY += h;
        best = &shelves.Shelves.back();
    }
    AtlasSlot slot{page, best->NextX, best->Y, width, height};
    best->NextX += w;
    return slot;
}

void GlyphAtlas::AddPage() {
    GlyphAtlasPage page;
    page.Size = _pageSize;
    page.Pixels.assign(static_cast<size_t>(_pageSize) * _pageSize, 0);
    _pages.push_back(std::move(page));
    // The first shelf starts one gap down so no glyph touches the page's top edge.
    _shelves.push_back({{}, _gap});
}

}  // namespace Ovalisk::Platform
