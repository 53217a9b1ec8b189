#pragma once

#include "platform/Component.h"

namespace Ovalisk::Platform {

// Fades and gates a UI subtree. Alpha multiplies down the tree (a group inside a group at 0.5
// under 0.5 draws at 0.25). BlocksRaycasts false lets touches fall through the whole subtree to
// what lies behind it; Interactable false keeps the subtree blocking touches but delivers no
// pointer events to it.
class UICanvasGroup : public Component {
public:
    float Alpha = 1;
    bool BlocksRaycasts = true;
    bool Interactable = true;
};

}  // namespace Ovalisk::Platform
