#include "platform/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <cstdlib>

namespace Ovalisk::Platform {

namespace {

constexpr const char* Regular = "NotoSansCJK-Regular.ttc";
constexpr const char* Bold = "NotoSansCJK-Bold.ttc";
constexpr const char* Family = "Noto Sans CJK SC";

// The display and number typefaces of the designs are not on the system; the bold cut stands in
// for the heavy ones, the regular cut thickened for the medium and semi-bold ones.
const std::vector<FontFaceDesc> FaceTable = {
    {"Body", Regular, Family, "Regular", 0.0f},          // body text below weight 500
    {"BodyMedium", Regular, Family, "Regular", 0.022f},  // weights 500 to 599
    {"BodyBold", Bold, Family, "Bold", 0.0f},            // weights 600 and above
    {"UIFont", Bold, Family, "Bold", 0.0f},              // the heavy title face
    {"Num", Bold, Family, "Bold", 0.0f},                 // numbers, bold
    {"NumSemi", Regular, Family, "Regular", 0.04f},      // numbers, semi-bold
    {"Display", Bold, Family, "Bold", 0.0f},             // the wide display face
};

const std::vector<std::filesystem::path> SystemDirs = {
    "/usr/share/fonts/opentype/noto",
    "/usr/share/fonts/noto-cjk",
    "/usr/share/fonts/google-noto-cjk",
    "/system/fonts",
};

}  // namespace

FontLibrary::FontLibrary(int atlasPageSize) : _atlasPageSize(atlasPageSize) {
    if (FT_Init_FreeType(&_library) != 0) {
        _library = nullptr;
        return;
    }
    FT_Int spread = Font::Spread;
    FT_Property_Set(_library, "sdf", "spread", &spread);
    FT_Property_Set(_library, "bsdf", "spread", &spread);
}

FontLibrary::~FontLibrary() {
    _fonts.clear();
    if (_library != nullptr) FT_Done_FreeType(_library);
}

FontLibrary& FontLibrary::Shared() {
    static FontLibrary library;
    return library;
}

void FontLibrary::SetFontDir(std::filesystem::path dir) {
    _dirSetting = std::move(dir);
}

std::vector<std::filesystem::path> FontLibrary::SearchDirs() const {
    if (!_dirSetting.empty()) return {_dirSetting};
    const char* env = std::getenv(DirVariable);
    if (env != nullptr && env[0] != '\0') return {std::filesystem::path(env)};
    return SystemDirs;
}

std::filesystem::path FontLibrary::FindFile(const std::string& file) const {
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
    if (name.starts_with(prefix) && name.ends_with(suffix) && name.size() > prefix.size() + suffix.size()) {
        name = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    }
    return std::string(name);
}

const std::vector<FontFaceDesc>& FontLibrary::Faces() {
    return FaceTable;
}

Font* FontLibrary::Get(std::string_view name, std::string& error) {
    const std::string face = FaceName(name);
    if (auto open = _fonts.find(face); open != _fonts.end()) return open->second.get();

    const FontFaceDesc* desc = nullptr;
    for (const auto& d : FaceTable) {
        if (d.Name == face) desc = &d;
    }
    if (desc == nullptr) {
        error = "unknown font face \"" + std::string(name) + "\"";
        return nullptr;
    }
    if (_library == nullptr) {
        error = "FreeType could not be initialised";
        return nullptr;
    }
    const std::filesystem::path file = FindFile(desc->File);
    if (file.empty()) {
        std::string searched;
        for (const auto& dir : SearchDirs()) searched += (searched.empty() ? "" : ", ") + dir.string();
        error = "font " + desc->File + " (" + desc->Family + " " + desc->Style + ") not found in " +
                searched + "; install the package " + Package + " or set " + DirVariable +
                " to a folder holding it";
        return nullptr;
    }
    std::string openError;
    auto font = Font::Open(_library, file, *desc, _atlasPageSize, openError);
    if (!font) {
        error = openError + "; reinstall the package " + Package;
        return nullptr;
    }
    Font* result = font.get();
    _fonts.emplace(face, std::move(font));
    return result;
}

bool FontLibrary::OpenAll(std::string& error) {
    for (const auto& desc : FaceTable) {
        if (Get(desc.Name, error) == nullptr) return false;
    }
    return true;
}

}  // namespace Ovalisk::Platform
