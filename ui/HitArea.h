#pragma once

#include "platform/UIGraphic.h"

namespace Ovalisk::UI {

// An invisible graphic that only takes touches, for buttons made from nodes that draw nothing.
class HitArea : public Platform::UIGraphic {
protected:
    void OnPopulateMesh(Platform::UIVertexList&) override {}
};

}  // namespace Ovalisk::UI
