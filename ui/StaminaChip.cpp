/*
 * Shows the stamina in two labels and pulses the node when the number moves. The Changed
 * subscription, held from OnEnable to OnDisable, and the timer in Update both lead to Refresh,
 * which reads the state afresh and compares it with _shown.
 */
#include "ui/StaminaChip.h"

#include <cmath>
#include <numbers>
#include <string>

#include "game/progress/Meta.h"
#include "game/progress/Stamina.h"
#include "ui/Anim.h"

namespace Ovalisk::UI {

void StaminaChip::OnEnable() {
    // _shown survives a disable, so `first` keeps a change made meanwhile from bumping.
    Refresh(true);
    _token = Game::Stamina::Changed.Subscribe([this] { Refresh(false); });
}

void StaminaChip::OnDisable() {
    if (_token) Game::Stamina::Changed.Unsubscribe(*_token);
    _token.reset();
}

void StaminaChip::Update(float dt) {
    _acc += dt;
    if (_acc < RefreshSeconds) return;
    // Restarts from zero, so a 0.9 s frame causes one refresh, not three.
    _acc = 0;
    Refresh(false);
}

void StaminaChip::Refresh(bool first) {
    if (!Value) return;
    const int32_t v = Game::Stamina::Value();
    if (Game::Stamina::Unlimited()) {
        Value->SetText("∞");
        Value->SetColor(Over);
        if (Timer) Timer->SetText(Game::Meta::Hms(Game::Stamina::UnlimitedSeconds(), false) + " 无限");
    } else {
        Value->SetText(std::to_string(v) + " / " + std::to_string(Game::Stamina::Max));
        // Exactly Max is still Normal; Over starts one point above.
        Value->SetColor(v >= Game::Stamina::Max + 1 ? Over : v <= 0 ? Empty : Normal);
        if (Timer) {
            if (v >= Game::Stamina::Max + 1) {
                Timer->SetText("超出上限");
            } else if (v == Game::Stamina::Max) {
                Timer->SetText("已满");
            } else {
                Timer->SetText(Game::Meta::Hms(Game::Stamina::SecondsToNext(), false) + " 后 +1");
            }
        }
    }
    if (!first && _shown >= 0 && v != _shown) Bump();
    _shown = v;
}

void StaminaChip::Bump() {
    // The animation holds a reference, as the node may be destroyed before it ends.
    Platform::NodeRef ref = GetNode()->Ref();
    Anim::To(
        GetNode(), 0.32f,
        [ref](float k) {
            if (Platform::Node* n = ref.Get()) {
                float s = 1 + 0.12f * std::sin(std::numbers::pi_v<float> * k);
                n->LocalScale = {s, s, s};
            }
        },
        &Ease::Linear);
}

}  // namespace Ovalisk::UI
