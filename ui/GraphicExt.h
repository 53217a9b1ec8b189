#pragma once

#include "platform/UIGraphic.h"

namespace Ovalisk::UI {

class GraphicExt {
public:
    // Sets whether `g` takes touches; nothing for no graphic.
    static void SetRaycastTargetSafe(Platform::UIGraphic* g, bool v) {
        if (g) g->RaycastTarget = v;
    }
};

}  // namespace Ovalisk::UI
