/*
 * Turns a face name into an open Font and keeps it, so asking again returns the same pointer. A
 * name is looked up in the table of known faces, its file is searched for in the font folders, the
 * matching face is picked out of that file, and the new font gets its fallbacks before it is
 * stored. FreeType faces are cached per file and shared between fonts by reference count, so two
 * cuts that differ only in emboldening use one handle. Failures return null or false with a
 * message in the caller's error string.
 */
#include "platform/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <optional>

namespace Ovalisk::Platform {

namespace {

constexpr const char* Noto = "fonts-noto-cjk";
constexpr const char* NotoFamily = "Noto Sans CJK SC";
// These two must be defined before the table, which copies them: objects in one source file are
// initialised in order of definition.
const FontFaceDesc NotoRegular{"", "NotoSansCJK-Regular.ttc", NotoFamily, "Regular", 0.0f, Noto};
const FontFaceDesc NotoBold{"", "NotoSansCJK-Bold.ttc", NotoFamily, "Bold", 0.0f, Noto};

// Works on a copy, so the shared description is untouched, and overwrites the emboldening even
// when none is passed. The amount is in em: 0.022 at the 48-pixel base size is 0.022 * 48 * 64 =
// 67.58, which Font rounds to 68 in 26.6 units, a little over one pixel.
FontFaceDesc Named(const char* name, FontFaceDesc desc, float embolden = 0) {
    desc.Name = name;
    desc.Embolden = embolden;
    return desc;
}

// Body text is Noto Sans CJK, the medium weight its regular cut thickened. The number faces are
// League Spartan (a geometric grotesque whose figures stay wide and even at small sizes), the
// Latin display face Bebas Neue (tall capitals for titles and eyebrows) and the heavy title face
// Smiley Sans (得意黑, a slanted Chinese display face). The Latin faces draw their Chinese from
// Noto Sans CJK of a matching weight.
const std::vector<FontLibrary::Entry> FaceTable = {
    {Named("Body", NotoRegular), std::nullopt},                 // body text below weight 500
    {Named("BodyMedium", NotoRegular, 0.022f), std::nullopt},   // weights 500 to 599
    {Named("BodyBold", NotoBold), std::nullopt},                // weights 600 and above
    {{"UIFont", "SmileySans-Oblique.ttf", "Smiley Sans", "Oblique", 0.0f, "fonts-smiley-sans"}, NotoBold},
    {{"Num", "LeagueSpartan-Bold.otf", "League Spartan", "Bold", 0.0f, "fonts-league-spartan"}, NotoBold},
    {{"NumSemi", "LeagueSpartan-SemiBold.otf", "League Spartan", "SemiBold", 0.0f, "fonts-league-spartan"},
     Named("", NotoRegular, 0.03f)},
    {{"Display", "BebasNeue-Bold.otf", "Bebas Neue", "Bold", 0.0f, "fonts-bebas-neue"}, NotoBold},
};

const std::vector<std::filesystem::path> SystemDirs = {
    "/usr/share/fonts/opentype/noto",
    "/usr/share/fonts/noto-cjk",
    "/usr/share/fonts/google-noto-cjk",
    "/usr/share/fonts/truetype/smiley-sans",
    "/usr/share/fonts/opentype/league-spartan",
    "/usr/share/fonts/opentype/bebas-neue",
    "/usr/share/fonts/truetype/dejavu",
    "/system/fonts",
};

}  // namespace

FontLibrary::FontLibrary(int atlasPageSize) : _atlasPageSize(atlasPageSize) {
    // A failed start leaves the handle null, which Get reports and the destructor checks.
    if (FT_Init_FreeType(&_library) != 0) _library = nullptr;
}

FontLibrary::~FontLibrary() {
    // The fonts go first because their destructors give back their own face references; the
    // cache's references follow. FreeType comes last: shutting it down destroys the faces still
    // open, and a later FT_Done_Face would use freed memory.
    _fonts.clear();
    for (auto& [file, collection] : _collections) {
        for (FT_Face face : collection.Faces) {
            if (face != nullptr) FT_Done_Face(face);
        }
    }
    if (_library != nullptr) FT_Done_FreeType(_library);
}

FontLibrary& FontLibrary::Shared() {
    static FontLibrary library;
    return library;
}

void FontLibrary::SetFontDir(std::filesystem::path dir) {
    // Affects later file searches only; fonts already open stay as they are. An empty path
    // restores the environment variable and system folders.
    _dirSetting = std::move(dir);
}

// Each source replaces those after it: once a folder is set, the system folders are not searched
// as well.
std::vector<std::filesystem::path> FontLibrary::SearchDirs() const {
    if (!_dirSetting.empty()) return {_dirSetting};
    const char* env = std::getenv(DirVariable);
    if (env != nullptr && env[0] != '\0') return {std::filesystem::path(env)};
    return SystemDirs;
}

std::filesystem::path FontLibrary::FindFile(const std::string& file) const {
    // With an error code, a missing or unreadable folder counts as not found instead of throwing.
    std::error_code ec;
    for (const auto& dir : SearchDirs()) {
        if (std::filesystem::is_regular_file(dir / file, ec)) return dir / file;
    }
    return {};
}

std::string FontLibrary::FaceName(std::string_view nameOrResource) {
    constexpr std::string_view prefix = "Fonts/";
    constexpr std::string_view suffix = " SDF";
    std::string_view name = nameOrResource;
    // "Fonts/Body SDF" has 14 characters, so 14 - 6 - 4 = 4 are kept: "Body". The size test leaves
    // "Fonts/ SDF" whole, as nothing would remain between the two parts.
    if (name.starts_with(prefix) && name.ends_with(suffix) && name.size() > prefix.size() + suffix.size()) {
        name = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    }
    return std::string(name);
}

const std::vector<FontLibrary::Entry>& FontLibrary::Faces() {
    return FaceTable;
}

FT_FaceRec_* FontLibrary::Face(const std::filesystem::path& file, const FontFaceDesc& desc, FontSource& source,
                                std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "font file " + file.string() + " is missing";
        return nullptr;
    }
    Collection& collection = _collections[file.string()];
    if (collection.Count < 0) {
        FT_Face probe = nullptr;
        // Index -1 asks FreeType only for the number of faces. A failed probe stores 0, so the
        // file is not probed again and the search below finds nothing.
        collection.Count = FT_New_Face(_library, file.c_str(), -1, &probe) == 0 ? probe->num_faces : 0;
        if (probe != nullptr) FT_Done_Face(probe);
    }
    FT_Face face = nullptr;
    long index = 0;
    for (; index < collection.Count && face == nullptr; ++index) {
        // Faces are opened only as far as the search gets, and a later search carries on from
        // there. A face that fails to open is stored as null, which keeps positions in the list
        // equal to face indices.
        if (static_cast<size_t>(index) == collection.Faces.size()) {
            FT_Face opened = nullptr;
            if (FT_New_Face(_library, file.c_str(), index, &opened) != 0) opened = nullptr;
            collection.Faces.push_back(opened);
        }
        FT_Face candidate = collection.Faces[static_cast<size_t>(index)];
        if (candidate != nullptr && candidate->family_name != nullptr && candidate->style_name != nullptr &&
            desc.Family == candidate->family_name && desc.Style == candidate->style_name)
            face = candidate;
    }
    if (face == nullptr) {
        error = "font file " + file.string() + " holds no face \"" + desc.Family + " " + desc.Style + "\"";
        return nullptr;
    }
    // The size belongs to the shared handle; this works because each font drawn from it uses the
    // same base size.
    if (!FT_IS_SCALABLE(face) || FT_Set_Pixel_Sizes(face, 0, Font::BaseSize) != 0) {
        error = "font file " + file.string() + ": face \"" + desc.Family + " " + desc.Style +
                "\" cannot be opened as a scalable font";
        return nullptr;
    }
    // The cache keeps its reference and the font receives this second one, which its destructor
    // releases.
    FT_Reference_Face(face);
    // The loop steps once more after a match: a face found at index 2 leaves index at 3.
    source = {file, index - 1};
    return face;
}

bool FontLibrary::AddFallback(Font& font, const std::filesystem::path& file, const FontFaceDesc& desc,
                              std::string& error) {
    FontSource source;
    FT_Face face = Face(file, desc, source, error);
    if (face == nullptr) return false;
    font.AddFallback(face, std::move(source), desc);
    return true;
}

Font* FontLibrary::Open(const Entry& entry, std::string& error) {
    std::unique_ptr<Font> font = OpenFile(entry.Face, error, [&](const std::filesystem::path& file, std::string& e) {
        FontSource source;
        FT_Face face = Face(file, entry.Face, source, e);
        return face != nullptr ? Font::Open(face, std::move(source), entry.Face, _atlasPageSize) : nullptr;
    });
    if (!font) return nullptr;
    if (entry.Fallback) {
        bool added = false;
        // A missing fallback fails the whole face: the font is dropped unstored, so a later Get
        // tries again.
        OpenFile(*entry.Fallback, error, [&](const std::filesystem::path& file, std::string& e) {
            added = AddFallback(*font, file, *entry.Fallback, e);
            return added;
        });
        if (!added) return nullptr;
    }
    // The symbols face is a courtesy: without it the face still opens and those few characters
    // stay blank.
    const bool bold = entry.Face.Style.find("Bold") != std::string::npos || entry.Face.Name == "UIFont";
    // Added last, so it draws only what the earlier faces lack. "SemiBold" contains "Bold" and
    // gets the bold symbols; "Oblique" does not, hence the test by name.
    const FontFaceDesc symbols{"", bold ? SymbolsBold : SymbolsRegular, "DejaVu Sans", bold ? "Bold" : "Book", 0.0f,
                               "fonts-dejavu-core"};
    std::string ignored;
    OpenFile(symbols, ignored, [&](const std::filesystem::path& file, std::string& e) {
        return AddFallback(*font, file, symbols, e);
    });
    // Taken before the move empties the pointer; the Font itself stays at the same address.
    Font* result = font.get();
    _fonts.emplace(entry.Face.Name, std::move(font));
    return result;
}

Font* FontLibrary::Get(std::string_view name, std::string& error) {
    const std::string face = FaceName(name);
    if (auto open = _fonts.find(face); open != _fonts.end()) return open->second.get();

    const Entry* entry = nullptr;
    for (const auto& e : FaceTable) {
        if (e.Face.Name == face) entry = &e;
    }
    if (entry == nullptr) {
        error = "unknown font face \"" + std::string(name) + "\"";
        return nullptr;
    }
    if (_library == nullptr) {
        error = "FreeType could not be initialised";
        return nullptr;
    }
    return Open(*entry, error);
}

template <typename OpenFn>
auto FontLibrary::OpenFile(const FontFaceDesc& desc, std::string& error, OpenFn open) const
    -> decltype(open(std::filesystem::path(), error)) {
    const std::filesystem::path file = FindFile(desc.File);
    if (file.empty()) {
        std::string searched;
        for (const auto& dir : SearchDirs()) searched += (searched.empty() ? "" : ", ") + dir.string();
        error = "font " + desc.File + " (" + desc.Family + " " + desc.Style + ") not found in " + searched +
                "; install the package " + desc.Package + " or set " + DirVariable + " to a folder holding it";
        return {};
    }
    // The callback writes to its own string, so the caller's error is left unchanged on success.
    std::string openError;
    auto result = open(file, openError);
    if (!result) error = openError + "; reinstall the package " + desc.Package;
    return result;
}

// Stops at the first face that fails, leaving its message in error; faces opened before it stay
// open.
bool FontLibrary::OpenAll(std::string& error) {
    for (const auto& entry : FaceTable) {
        if (Get(entry.Face.Name, error) == nullptr) return false;
    }
    return true;
}

}  // namespace Ovalisk::Platform
