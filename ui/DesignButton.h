#pragma once

#include <functional>

#include "platform/UICanvasGroup.h"
#include "platform/UIEvents.h"
#include "platform/Vector.h"

namespace Ovalisk::UI {

// Turns any UI node into a button: it shrinks a little while pressed (a critically damped
// spring), clicks with a sound and runs OnClick. A non-interactable button shows at 40 % alpha
// and neither shrinks nor clicks.
class DesignButton : public Platform::UIPointerHandler {
public:
    static constexpr float PressedScale = 0.94f;
    static constexpr float SmoothTime = 0.06f;
    static constexpr float DisabledAlpha = 0.4f;

    std::function<void()> OnClick;
    bool Silent = false;

    DesignButton();

    // Makes `node` a button with this action (a second call replaces the action). A node without
    // a graphic gets a HitArea so that its whole rectangle takes touches. nullptr for no node.
    static DesignButton* Make(Platform::Node* node, std::function<void()> onClick);

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on);
    // The scale factor the button currently shows (1 at rest).
    float CurrentScale() const { return _cur; }

    void OnPointerDown(const Platform::UIPointerEvent& e) override;
    void OnPointerUp(const Platform::UIPointerEvent& e) override;
    void OnPointerExit(const Platform::UIPointerEvent& e) override;
    void OnPointerClick(const Platform::UIPointerEvent& e) override;

protected:
    void Awake() override;
    void Update(float dt) override;

private:
    bool _interactable = true;
    float _target = 1;
    float _cur = 1;
    float _vel = 0;
    Platform::Vec3 _baseScale{1, 1, 1};
    Platform::UICanvasGroup* _group = nullptr;
};

}  // namespace Ovalisk::UI
