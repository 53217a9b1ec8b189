#pragma once

#include <cstdlib>
#include <string>

#include "ui/DesignUI.h"
#include "ui/UiShots.h"

namespace Ovalisk::Bench {

// The committed design with the most nodes; aborts when no design can be loaded.
inline const std::string& LargestDesign() {
    static std::string largest = [] {
        std::string best;
        size_t most = 0;
        for (const std::string& name : UI::UiShots::AllDesigns()) {
            std::string error;
            auto doc = UI::DesignUI::Load(name, error);
            if (doc && doc->nodes.size() > most) {
                most = doc->nodes.size();
                best = name;
            }
        }
        if (best.empty()) std::abort();
        return best;
    }();
    return largest;
}

}  // namespace Ovalisk::Bench
