/*
 * Scales a node while it is held and runs an action on a click. Press, release and exit just
 * choose a target scale, and Update eases the shown scale towards it, so they can interrupt one
 * another in mid-move. Make finds or adds the component, sets the action and sees to a touch
 * target.
 */
#include "ui/DesignButton.h"

#include <cmath>

#include "game/match/Feedback.h"
#include "platform/UIGraphic.h"
#include "platform/UISmoothing.h"
#include "ui/Anim.h"
#include "ui/HitArea.h"

namespace Ovalisk::UI {

using Platform::UIPointerKind;

DesignButton::DesignButton()
    : UIPointerHandler(UIPointerKind::Down | UIPointerKind::Up | UIPointerKind::Exit | UIPointerKind::Click) {
}

DesignButton* DesignButton::Make(Platform::Node* node, std::function<void()> onClick) {
    if (!node) return nullptr;
    auto* button = node->GetComponent<DesignButton>();
    if (!button) button = node->AddComponent<DesignButton>();
    button->OnClick = std::move(onClick);
    // A switched-off graphic takes no touches, so it does not count: the button gets a touch area.
    if (auto* graphic = Platform::UIGraphic::FirstEnabledOn(node)) {
        graphic->RaycastTarget = true;
    } else {
        node->AddComponent<HitArea>();
    }
    return button;
}

void DesignButton::Awake() {
    _baseScale = GetNode()->LocalScale;
}

void DesignButton::SetInteractable(bool on) {
    _interactable = on;
    if (!_group) _group = Anim::Group(GetNode());
    _group->Alpha = on ? 1.0f : DisabledAlpha;
    // Disabled during a press, the button still grows back to its resting size.
    if (!on) _target = 1;
}

void DesignButton::OnPointerDown(const Platform::UIPointerEvent&) {
    if (_interactable) _target = PressedScale;
}

void DesignButton::OnPointerUp(const Platform::UIPointerEvent&) {
    _target = 1;
}

void DesignButton::OnPointerExit(const Platform::UIPointerEvent&) {
    _target = 1;
}

void DesignButton::OnPointerClick(const Platform::UIPointerEvent&) {
    if (!_interactable) return;
    if (!Silent && Game::Feedback::I) Game::Feedback::I->Click();
    if (OnClick) OnClick();
}

void DesignButton::Update(float dt) {
    // Both must be small: a press released at once can be close to its target while still moving.
    if (std::fabs(_cur - _target) < 0.0005f && std::fabs(_vel) < 0.001f) return;
    _cur = Platform::SmoothDamp(_cur, _target, _vel, SmoothTime, dt);
    // A base scale of 2 shows as 1.88 when fully pressed.
    GetNode()->LocalScale = _baseScale * _cur;
}

}  // namespace Ovalisk::UI
