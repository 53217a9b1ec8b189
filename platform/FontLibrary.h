#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Font.h"

struct FT_LibraryRec_;

namespace Ovalisk::Platform {

// The game's font faces by name, opened from the system's font files and kept for the life of the
// library. The faces the screens ask for ("Body", "BodyMedium", "BodyBold", "UIFont", "Num",
// "NumSemi", "Display", also in their resource form "Fonts/Body SDF"): the body faces are Noto
// Sans CJK SC (Debian's fonts-noto-cjk), the number, display and title faces come from
// fonts-league-spartan, fonts-bebas-neue and fonts-smiley-sans and draw the characters they lack
// from Noto Sans CJK.
class FontLibrary {
public:
    static constexpr const char* DirVariable = "OVALISK_FONT_DIR";

    // A face and the face that draws what it lacks. Symbols no face of the game has (the small
    // triangles of "▾", for one) come from DejaVu Sans when it is installed.
    struct Entry {
        FontFaceDesc Face;
        std::optional<FontFaceDesc> Fallback;
    };
    static constexpr const char* SymbolsRegular = "DejaVuSans.ttf";
    static constexpr const char* SymbolsBold = "DejaVuSans-Bold.ttf";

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
    // missing font file, the face's own or its fallback's (the message names the package).
    Font* Get(std::string_view name, std::string& error);
    // Opens every face the game uses, so a missing font stops start-up with a clear message
    // instead of leaving blank labels later.
    bool OpenAll(std::string& error);

    // "Fonts/Body SDF" -> "Body"; any other name stays as it is.
    static std::string FaceName(std::string_view nameOrResource);
    static const std::vector<Entry>& Faces();

private:
    std::filesystem::path FindFile(const std::string& file) const;
    Font* Open(const Entry& entry, std::string& error);
    // Finds the file of `desc` and hands it to `open`; on failure the message names the package.
    template <typename OpenFn>
    auto OpenFile(const FontFaceDesc& desc, std::string& error, OpenFn open) const
        -> decltype(open(std::filesystem::path(), error));

    // The faces of a font file, opened once and kept: a collection is searched by name only once,
    // and fonts of the same face share its handle.
    struct Collection {
        long Count = -1;
        std::vector<FT_FaceRec_*> Faces;  // by index, as far as the search went; nullptr: did not open
    };
    // A reference to the face of `desc` in `file` at the base size; nullptr and a message when the
    // file or the face is not there.
    FT_FaceRec_* Face(const std::filesystem::path& file, const FontFaceDesc& desc, FontSource& source,
                      std::string& error);
    bool AddFallback(Font& font, const std::filesystem::path& file, const FontFaceDesc& desc, std::string& error);

    FT_LibraryRec_* _library = nullptr;
    int _atlasPageSize;
    std::filesystem::path _dirSetting;
    std::map<std::string, Collection> _collections;
    std::map<std::string, std::unique_ptr<Font>, std::less<>> _fonts;
};

}  // namespace Ovalisk::Platform
