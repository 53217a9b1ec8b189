#include "platform/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <cstdlib>
#include <optional>

namespace Ovalisk::Platform {

namespace {

constexpr const char* Noto = "fonts-noto-cjk";
constexpr const char* NotoFamily = "Noto Sans CJK SC";
const FontFaceDesc NotoRegular{"", "NotoSansCJK-Regular.ttc", NotoFamily, "Regular", 0.0f, Noto};
const FontFaceDesc NotoBold{"", "NotoSansCJK-Bold.ttc", NotoFamily, "Bold", 0.0f, Noto};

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

const std::vector<FontLibrary::Entry>& FontLibrary::Faces() {
    return FaceTable;
}

Font* FontLibrary::Open(const Entry& entry, std::string& error) {
    std::unique_ptr<Font> font = OpenFile(entry.Face, error, [&](const std::filesystem::path& file, std::string& e) {
        return Font::Open(_library, file, entry.Face, _atlasPageSize, e);
    });
    if (!font) return nullptr;
    if (entry.Fallback) {
        bool added = false;
        OpenFile(*entry.Fallback, error, [&](const std::filesystem::path& file, std::string& e) {
            added = font->AddFallback(_library, file, *entry.Fallback, e);
            return added;
        });
        if (!added) return nullptr;
    }
    // The symbols face is a courtesy: without it the face still opens and those few characters
    // stay blank.
    const bool bold = entry.Face.Style.find("Bold") != std::string::npos || entry.Face.Name == "UIFont";
    const FontFaceDesc symbols{"", bold ? SymbolsBold : SymbolsRegular, "DejaVu Sans", bold ? "Bold" : "Book", 0.0f,
                               "fonts-dejavu-core"};
    std::string ignored;
    OpenFile(symbols, ignored, [&](const std::filesystem::path& file, std::string& e) {
        return font->AddFallback(_library, file, symbols, e);
    });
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
    std::string openError;
    auto result = open(file, openError);
    if (!result) error = openError + "; reinstall the package " + desc.Package;
    return result;
}

bool FontLibrary::OpenAll(std::string& error) {
    for (const auto& entry : FaceTable) {
        if (Get(entry.Face.Name, error) == nullptr) return false;
    }
    return true;
}

}  // namespace Ovalisk::Platform
