#pragma once

#include <SDL.h>

#include "platform/Vector.h"

namespace Ovalisk::UI::Testing {

// A left-button mouse event at a window position, as SDL delivers a player's touch on the desktop.
inline SDL_Event MouseEvent(Uint32 type, Platform::Vec2 at) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<Sint32>(at.X);
        e.motion.y = static_cast<Sint32>(at.Y);
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(at.X);
        e.button.y = static_cast<Sint32>(at.Y);
    }
    return e;
}

}  // namespace Ovalisk::UI::Testing
