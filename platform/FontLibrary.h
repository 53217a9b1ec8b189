#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Font.h"

struct FT_LibraryRec_;

namespace Ovalisk::Platform {

// The game's font faces by name, opened from the system's Noto Sans CJK SC files (Debian's
// fonts-noto-cjk) and kept for the life of the library. The faces the screens ask for ("Body",
// "BodyMedium", "BodyBold", "UIFont", "Num", "NumSemi", "Display", also in their resource form
// "Fonts/Body SDF") all map onto the regular and bold cuts; the medium and semi-bold weights are
// the regular outlines emboldened.
class FontLibrary {
public:
    static constexpr const char* DirVariable = "OVALISK_FONT_DIR";
    static constexpr const char* Package = "fonts-noto-cjk";

    explicit FontLibrary(int atlasPageSize = 1024);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The library the game shares; its faces live until the process ends.
    static FontLibrary& Shared();

    // Reads the font files from `dir` only (a setting, a test). An empty path goes back to
    // $OVALISK_FONT_DIR if set, else the system's font folders. Faces already open stay open.
    void SetFontDir(std::filesystem::path dir);
    // The folders searched for font files, in order.
    std::vector<std::filesystem::path> SearchDirs() const;

    // The face for a name, opened on first use. nullptr and a message for an unknown name or a
    // missing font file (the message names the package to install).
    Font* Get(std::string_view name, std::string& error);
    // Opens every face the game uses, so a missing font stops start-up with a clear message
    // instead of leaving blank labels later.
    bool OpenAll(std::string& error);

    // "Fonts/Body SDF" -> "Body"; any other name stays as it is.
    static std::string FaceName(std::string_view nameOrResource);
    static const std::vector<FontFaceDesc>& Faces();

private:
    std::filesystem::path FindFile(const std::string& file) const;

    FT_LibraryRec_* _library = nullptr;
    int _atlasPageSize;
    std::filesystem::path _dirSetting;
    std::map<std::string, std::unique_ptr<Font>, std::less<>> _fonts;
};

}  // namespace Ovalisk::Platform
