#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "app/shell/App.h"
#include "game/match/Feedback.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "platform/Device.h"
#include "platform/UIGraphic.h"
#include "platform/UIRect.h"
#include "ui/DesignBox.h"
#include "ui/DesignButton.h"
#include "ui/Ease.h"
#include "ui/HitArea.h"
#include "ui/PressRelay.h"
#include "ui/UIFactory.h"

namespace Ovalisk::UI {

using Platform::Node;
using Platform::UIRect;

namespace {

// Two seconds of holding fill the bar; a full bar drains in 0.4 s once the finger lifts.
constexpr float FillPerSecond = 0.5f;
constexpr float DrainSeconds = 0.4f;
// Frame times do not add up to exactly two seconds; a bar this close to the end is full.
constexpr float FullAt = 0.9999f;
constexpr float PulseSeconds = 0.25f;
constexpr float MissingTrackWidth = 600;
constexpr float FloodSeconds = 0.4f;

// The hold on the reset dialog: how far the bar has come and whether a finger is on it.
struct Hold {
    float P = 0;
    float SincePulse = 0;
    bool Pressed = false;
    bool Done = false;
};

void Vibrate(int ms, int amplitude) {
    if (Game::Feedback::I) Game::Feedback::I->Haptic(ms, amplitude);
}

std::string ResetWarning() {
    const Game::SaveData& d = Game::Save::Data();
    // The starting skin stays after the reset, so it is not among what is lost.
    const auto skins = std::max<size_t>(d.skins.size(), 1) - 1;
    return std::to_string(d.TotalStars()) + " 颗星、" + Anim::Thousands(d.coins) + " 金币和 " +
           std::to_string(skins) + " 款已拥有皮肤将被永久清除，无法恢复。";
}

// The bar grows from the left end of its track; a sliver narrower than a pixel is not drawn.
void ShowProgress(Node* bar, float full, float p) {
    UIRect* rect = UIRect::Of(bar);
    if (!rect) return;
    const float w = full * p;
    rect->SizeDelta.X = w;
    rect->AnchoredPosition.X = w / 2 - full / 2;
    bar->SetActive(w > 1);
    if (auto* box = bar->GetComponent<DesignBox>()) box->SetVerticesDirty();
}

void Advance(Hold& h, float dt) {
    if (!h.Pressed) {
        h.P = std::clamp(h.P - dt / DrainSeconds, 0.0f, 1.0f);
        return;
    }
    h.P = std::clamp(h.P + dt * FillPerSecond, 0.0f, 1.0f);
    if (h.P >= FullAt) h.P = 1;
    h.SincePulse += dt;
    if (h.SincePulse < PulseSeconds) return;
    h.SincePulse -= PulseSeconds;
    Vibrate(8, 60 + static_cast<int>(180 * h.P));
}

void MakeHoldable(Node* node, const std::shared_ptr<Hold>& hold) {
    if (!node) return;
    if (auto* graphic = Platform::UIGraphic::FirstEnabledOn(node)) {
        graphic->RaycastTarget = true;
    } else {
        node->AddComponent<HitArea>();
    }
    auto* relay = node->AddComponent<PressRelay>();
    relay->Down = [hold] {
        if (hold->Done) return;
        hold->Pressed = true;
        hold->SincePulse = 0;
        Vibrate(10, 60);
    };
    relay->Up = [hold] { hold->Pressed = false; };
}

// The screen floods red over everything, touches included, before `then` runs.
void Flood(Node* layer, std::function<void()> then) {
    UIRect* rect = UIFactory::Stretch(layer, "Red Flood");
    Node* flood = rect->GetNode();
    auto* box = flood->AddComponent<DesignBox>();
    box->HasFill = true;
    box->Fill = {0.55f, 0.05f, 0.1f, 0};
    box->RaycastTarget = true;
    Anim::To(
        flood, FloodSeconds,
        [box](float k) {
            box->Fill.W = k;
            box->SetVerticesDirty();
        },
        Ease::InCubic, 0,
        [flood, then = std::move(then)] {
            flood->Destroy();
            then();
        });
}

}  // namespace

void App::ShowSettings() {
    EnsureDemo();
    Screen s = OpenScreen("settings", {"Scrim", "Header", "Settings Panel", "Footer"});
    _back = [this] { ShowMenu(); };
    DesignButton::Make(s.Find("Back"), [this] { ShowMenu(); });
    BindToggles(s, {"Row · 音效", "Row · 音乐", "Row · 震动", "Row · 直接开打"});
    DesignButton::Make(s.Find("Row · 重置进度"), [this] { ShowReset(); });
    DesignButton::Make(s.Find("Btn Danger"), [this] { ShowReset(); });
    s.SetText("Footer", "版本 " + Platform::Device::AppVersion() + " · 用户协议 · 隐私政策 · 联系我们");
    DesignButton::Make(s.Find("Footer"), [this] { ShowTerms(0); });
    Anim::RiseIn(s.Find("Settings Panel"), 0.05f, 40, 0.32f);
}

void App::ShowReset() {
    if (HasModal()) return;
    auto hold = std::make_shared<Hold>();
    auto modal = std::make_shared<Screen>();
    // Once the bar is full the reset goes through: the dialog no longer closes.
    auto close = [this, modal, hold] {
        if (!hold->Done) CloseModal(*modal);
    };
    *modal = OpenModal("reset", {"Danger Scrim", "Confirm Dialog"}, close, "Confirm Dialog");
    Screen& m = *modal;
    if (!m.Root) return;
    DesignButton::Make(m.Find("取消"), close);
    m.SetText("Desc", ResetWarning());

    Node* track = m.Find("Hold To Confirm");
    UIRect* trackRect = UIRect::Of(track);
    const float full = trackRect ? trackRect->Size().X : MissingTrackWidth;
    MakeHoldable(track, hold);
    Node* found = m.Find("Hold Progress 40%");
    Platform::NodeRef bar = found ? found->Ref() : Platform::NodeRef();
    ShowProgress(bar.Get(), full, 0);
    _modals.back().Tick_ = [this, hold, bar, full](float dt) {
        if (hold->Done) return;
        Advance(*hold, dt);
        ShowProgress(bar.Get(), full, hold->P);
        if (hold->P < 1) return;
        hold->Done = true;
        if (Game::Feedback::I) Game::Feedback::I->Lose();
        Flood(_modalLayer, [this] {
            Game::Save::ResetProgress();
            // What the shell remembers of the old run goes with it: an aid bought for a level,
            // the last loadout, the match and the chapter last shown.
            _aidLevel = -1;
            _lastLoadout.clear();
            _match.reset();
            _level = 0;
            _chapterShown = 0;
            ShowSplash();
        });
    };
}

}  // namespace Ovalisk::UI
