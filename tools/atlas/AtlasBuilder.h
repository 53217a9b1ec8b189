#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Canvas.h"

namespace Ovalisk::Atlas {

// Packs every shell and scale of the game into one image and writes CellAtlas.png with its
// description CellAtlas.json. The output depends on nothing but this code, so running it again
// reproduces the committed files byte for byte.
class AtlasBuilder {
public:
    static constexpr int ShellSize = 256;
    static constexpr int ScaleSize = 128;
    static constexpr int Columns = 8;
    static constexpr int Width = ShellSize * Columns;

    AtlasBuilder();

    // False with a message when a file cannot be written.
    bool Write(const std::filesystem::path& folder, std::string& error) const;

private:
    struct Placed {
        std::string Name;
        int X, Y, Size;
    };

    void PaintShells();
    void PaintScales(int top);
    std::string Description() const;
    std::string Entries(const std::vector<Placed>& list) const;

    Canvas _canvas;
    std::vector<Placed> _shells;
    std::vector<Placed> _scales;
};

}  // namespace Ovalisk::Atlas
