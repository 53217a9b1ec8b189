// ovalisk-gallery OUTDIR: writes primitives.png, cells.png, cell_details.png, tentacles.png and
// closeup.png.
// Runs headless: SDL_VIDEODRIVER defaults to offscreen.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Gallery.h"
#include "game/draw/CellAtlas.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ovalisk-gallery OUTDIR\n");
        return 2;
    }
    // The final 0 keeps a value the user has already set. This has to precede Create, which opens
    // the window.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string error;
    auto gallery = Ovalisk::Gallery::Gallery::Create(error);
    if (!gallery) {
        std::fprintf(stderr, "ovalisk-gallery: %s\n", error.c_str());
        return 1;
    }
    // Meaningful only after Create, which loads the atlas. A missing atlas is just a warning: the
    // sheets are still written and the exit code can still be 0.
    if (!Ovalisk::Game::CellAtlas::Loaded())
        std::fprintf(stderr, "ovalisk-gallery: drawing without the atlas\n");
    struct Sheet {
        const char* File;
        void (*Draw)(Ovalisk::Game::VectorMesh&);
    };
    const Sheet sheets[] = {{"primitives.png", Ovalisk::Gallery::DrawPrimitives},
                            {"cells.png", Ovalisk::Gallery::DrawCells},
                            {"cell_details.png", Ovalisk::Gallery::DrawCellDetails},
                            {"tentacles.png", Ovalisk::Gallery::DrawTentacles},
                            {"closeup.png", Ovalisk::Gallery::DrawCloseUp}};
    // One gallery serves all sheets in turn. The first failure ends the run with 1, and pictures
    // written before it stay on disk.
    for (const Sheet& s : sheets) {
        if (!gallery->Shoot(folder / s.File, s.Draw, error)) {
            std::fprintf(stderr, "ovalisk-gallery: %s\n", error.c_str());
            return 1;
        }
        // Printed only once the picture is written, so standard output lists finished files while
        // messages go to standard error.
        std::printf("%s\n", (folder / s.File).string().c_str());
    }
    return 0;
}
