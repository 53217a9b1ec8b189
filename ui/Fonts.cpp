/*
 * Resolves a design's family and weight to a face name, then to a font held in a process-wide map
 * under that name. Families that resolve to the same face therefore share one font.
 */
#include "ui/Fonts.h"

#include "platform/FontLibrary.h"

namespace Ovalisk::UI {

namespace {

std::string& Error() {
    static std::string error;
    return error;
}

}  // namespace

std::map<std::string, Platform::Font*>& Fonts::Cache() {
    static std::map<std::string, Platform::Font*> cache;
    return cache;
}

const std::string& Fonts::LastError() {
    return Error();
}

std::string Fonts::FaceName(const std::string& family, int weight) {
    if (family == "ZCOOL QingKe HuangYou") return "UIFont";
    if (family == "Chakra Petch") return weight >= 700 ? "Num" : "NumSemi";
    if (family == "Orbitron") return "Display";
    // Other families differ by weight alone: 550 gives BodyMedium, 600 BodyBold.
    if (weight >= 600) return "BodyBold";
    if (weight >= 500) return "BodyMedium";
    return "Body";
}

Platform::Font* Fonts::Tmp(const std::string& family, int weight) {
    return TmpByName(FaceName(family, weight));
}

Platform::Font* Fonts::TmpByName(const std::string& name) {
    auto& cache = Cache();
    // A hit returns before the library is asked, so LastError keeps the text of an earlier
    // request.
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    Platform::Font* font = Platform::FontLibrary::Shared().Get("Fonts/" + name + " SDF", Error());
    // A face that failed to open is asked for again next time (the font folder may be set later).
    if (font) cache.emplace(name, font);
    return font;
}

}  // namespace Ovalisk::UI
