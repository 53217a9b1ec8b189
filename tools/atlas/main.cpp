// ovalisk-atlas OUTDIR: draws the cell atlas and writes CellAtlas.png and CellAtlas.json into
// OUTDIR (the game reads them from resources/Cells).
#include <cstdio>
#include <filesystem>
#include <string>

#include "AtlasBuilder.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ovalisk-atlas OUTDIR\n");
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "ovalisk-atlas: cannot create %s: %s\n", folder.string().c_str(),
                     ec.message().c_str());
        return 1;
    }
    Ovalisk::Atlas::AtlasBuilder atlas;
    std::string error;
    if (!atlas.Write(folder, error)) {
        std::fprintf(stderr, "ovalisk-atlas: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
