#pragma once

#include <functional>

#include "platform/UIEvents.h"

namespace Ovalisk::UI {

// Reports a press on its node (Down) and its end (Up, once, when the pointer is released or leaves
// the node first).
class PressRelay : public Platform::UIPointerHandler {
public:
    std::function<void()> Down;
    std::function<void()> Up;

    PressRelay();

    void OnPointerDown(const Platform::UIPointerEvent& e) override;
    void OnPointerUp(const Platform::UIPointerEvent& e) override;
    void OnPointerExit(const Platform::UIPointerEvent& e) override;

private:
    void Release();

    bool _pressed = false;
};

}  // namespace Ovalisk::UI
