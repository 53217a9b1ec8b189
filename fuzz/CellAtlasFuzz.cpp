// Feeds arbitrary text to the cell atlas description reader and checks that whatever it accepts
// stays in the sane ranges the drawing relies on.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/draw/CellAtlas.h"

namespace {

using Ovalisk::Game::CellAtlas;

void Within(const char* what, float v, float lo, float hi) {
    if (v >= lo && v <= hi) return;
    std::fprintf(stderr, "cell atlas value out of range: %s = %g\n", what, static_cast<double>(v));
    std::abort();
}

void CheckEntries(const std::vector<CellAtlas::Entry>& entries) {
    for (const CellAtlas::Entry& e : entries) {
        if (e.r.size() != 4) continue;  // not a rectangle: the atlas leaves it out
        for (float v : e.r) Within("rectangle value", v, 0, 1);
        Within("rectangle right edge", e.r[0] + e.r[2], 0, 1.00001f);
        Within("rectangle bottom edge", e.r[1] + e.r[3], 0, 1.00001f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CellAtlas::Meta meta;
    std::string error;
    std::vector<std::string> problems;
    if (!CellAtlas::ReadMeta(text, meta, error, problems)) return 0;
    Within("ring", meta.ring, 0.05f, 0.5f);
    Within("scaleSpan", meta.scaleSpan, 1, 1024);
    Within("scaleLen", meta.scaleLen, 0.5f, 1024);
    CheckEntries(meta.shells);
    CheckEntries(meta.scales);
    return 0;
}
