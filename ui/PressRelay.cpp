#include "ui/PressRelay.h"

namespace Ovalisk::UI {

using Platform::UIPointerKind;

PressRelay::PressRelay() : UIPointerHandler(UIPointerKind::Down | UIPointerKind::Up | UIPointerKind::Exit) {}

void PressRelay::OnPointerDown(const Platform::UIPointerEvent&) {
    _pressed = true;
    if (Down) Down();
}

void PressRelay::OnPointerUp(const Platform::UIPointerEvent&) {
    Release();
}

void PressRelay::OnPointerExit(const Platform::UIPointerEvent&) {
    Release();
}

void PressRelay::Release() {
    // A release over the node is followed by its exit: the press ends once.
    if (!_pressed) return;
    _pressed = false;
    if (Up) Up();
}

}  // namespace Ovalisk::UI
