// Writes the game's icons as <dir>/<name>.png (default: the source tree's resources/Icons), or with
// --check <dir> compares the icons in <dir> with what it paints today and fails on any difference.

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "IconPainter.h"

namespace {

// The coordinates in the icon functions are absolute and centred on 64, so this size and those
// numbers must change together.
constexpr int IconSize = 128;

bool Check(const std::filesystem::path& dir) {
    bool ok = true;
    for (const IconDef& icon : GameIcons()) {
        // A new canvas for each icon, as painting blends over whatever is already there.
        IconPainter painter(IconSize);
        icon.Paint(painter);
        std::vector<uint8_t> want = painter.Pixels();
        std::string file = (dir / (icon.Name + ".png")).string();
        int w = 0, h = 0, n = 0;
        // Asking for 4 channels makes the buffer RGBA whatever the file holds, the same layout as
        // Pixels.
        unsigned char* have = stbi_load(file.c_str(), &w, &h, &n, 4);
        // The size tests must come before memcmp, which reads 128 * 128 * 4 = 65536 bytes from
        // both buffers.
        if (!have || w != IconSize || h != IconSize || std::memcmp(have, want.data(), want.size()) != 0) {
            std::fprintf(stderr, "icon differs from the generator or is missing: %s\n", file.c_str());
            // The loop goes on, so one run lists each icon that differs.
            ok = false;
        }
        stbi_image_free(have);
    }
    return ok;
}

bool Write(const std::filesystem::path& dir) {
    std::error_code ec;
    // The error code is not examined here; without a usable directory the first PNG write fails
    // and reports it.
    std::filesystem::create_directories(dir, ec);
    for (const IconDef& icon : GameIcons()) {
        IconPainter painter(IconSize);
        icon.Paint(painter);
        std::vector<uint8_t> px = painter.Pixels();
        std::string file = (dir / (icon.Name + ".png")).string();
        if (!stbi_write_png(file.c_str(), IconSize, IconSize, 4, px.data(), IconSize * 4)) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            return false;
        }
    }
    std::printf("%zu icons written to %s\n", GameIcons().size(), dir.string().c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--check") == 0) return Check(argv[2]) ? 0 : 1;
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [out-dir] | --check <dir>\n", argv[0]);
        // Wrong usage exits with 2, a failed check or write with 1.
        return 2;
    }
    std::filesystem::path dir =
        argc == 2 ? std::filesystem::path(argv[1]) : std::filesystem::path(OVALISK_ICON_DIR);
    return Write(dir) ? 0 : 1;
}
