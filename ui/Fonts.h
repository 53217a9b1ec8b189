#pragma once

#include <map>
#include <string>

#include "platform/Font.h"

namespace Ovalisk::UI {

// The font faces of the designs, by the document's family and weight or by face name.
class Fonts {
public:
    // The face name for a design font family and CSS weight ("Chakra Petch" 700 -> "Num").
    static std::string FaceName(const std::string& family, int weight);
    static Platform::Font* Tmp(const std::string& family, int weight);
    // The face "Fonts/<name> SDF", loaded once; nullptr (the reason in LastError) when missing.
    static Platform::Font* TmpByName(const std::string& name);
    static const std::string& LastError();

private:
    static std::map<std::string, Platform::Font*>& Cache();
};

}  // namespace Ovalisk::UI
