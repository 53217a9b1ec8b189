/*
 * Runs the timed dialog that offers a way back into a lost match: spend an item, watch an ad or
 * give up. ShowRevive ties its callbacks together through one shared Revival, and the tick moves
 * its clock and redraws the count. The item, the ad, giving up and running out of time all go
 * through Decide, so the first to get there settles the dialog. A successful choice closes the
 * modal and revives the cell in the GameView; the other outcomes end in ShowResult with the time
 * passed in.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "app/shell/App.h"
#include "game/draw/Theme.h"
#include "game/draw/VectorMesh.h"
#include "game/match/Feedback.h"
#include "game/match/GameView.h"
#include "game/progress/Ads.h"
#include "game/progress/Items.h"
#include "platform/UIRect.h"
#include "platform/UIText.h"
#include "ui/DesignBox.h"
#include "ui/DesignButton.h"
#include "ui/Ease.h"
#include "ui/UIVector.h"

namespace Ovalisk::UI {

using Platform::Node;
using Platform::UIRect;

namespace {

constexpr float Countdown = 5;
// The toast at the end of ShowRevive spells this amount out as plain text, so the two must change
// together.
constexpr float ReviveEnergy = 40;
constexpr float ReviveShield = 5;
constexpr float RingSize = 320;
constexpr float RingRadius = 130;
constexpr float RingWidth = 10;
constexpr uint32_t Ember = Game::PackRgba(255, 170, 60, 255);

// The revive dialog while it is open. A choice is taken once; while the revive ad plays the
// countdown stands still.
struct Revival {
    float T = 0;
    // Runs on even while T is paused, so the art keeps pulsing during an ad.
    float Clock = 0;
    bool Paused = false;
    bool Decided = false;
    int LastSec = static_cast<int>(Countdown);
    Platform::UIText* Label = nullptr;
    Node* Art = nullptr;

    float Left() const { return std::max(0.0f, Countdown - T); }
    // True for the first choice only.
    bool Decide() {
        if (Decided) return false;
        Decided = true;
        return true;
    }
};

void DrawRing(Game::VectorMesh& m, float left) {
    constexpr float Top = std::numbers::pi_v<float> / 2;
    m.Ring(0, 0, RingRadius, RingWidth, Game::Theme::A(Game::Theme::White, 0.08f));
    if (left <= 0) return;
    // The end at the top stays put and the start moves towards it: with 2.5 of 5 seconds left the
    // arc spans -π/2 to π/2, half the ring.
    const float from = Top - 2 * std::numbers::pi_v<float> * left / Countdown;
    m.Arc(0, 0, RingRadius, RingWidth, from, Top, Game::Theme::A(Ember, 0.55f), 0, 6);
    m.Arc(0, 0, RingRadius, RingWidth, from, Top, Ember, 0.4f);
}

// The design's still ring gives way to one drawn each frame over the track.
void LiveRing(const DesignUI::Screen& s, const std::shared_ptr<Revival>& st) {
    App::SetActive(App::FindPrefix(s, "Ring · 倒计时"), false);
    Node* track = s.Find("Ring Track");
    if (!track) return;
    // Just the box is switched off, not the node, because the live ring hangs under this node and
    // would vanish with it.
    if (auto* box = track->GetComponent<DesignBox>()) box->SetEnabled(false);
    UIVector* ring = App::NewVector(track, "Ring Live");
    if (!ring) return;
    UIRect* rect = UIRect::Of(ring->GetNode());
    rect->SetAnchor({0.5f, 0.5f});
    rect->AnchoredPosition = {0, 0};
    rect->SizeDelta = {RingSize, RingSize};
    ring->GetNode()->SetAsLastSibling();
    // A weak pointer keeps the drawing from prolonging the dialog's state; once that is gone,
    // nothing is drawn.
    std::weak_ptr<Revival> weak = st;
    ring->Draw = [weak](Game::VectorMesh& m, float) {
        if (auto live = weak.lock()) DrawRing(m, live->Left());
    };
}

void Pop(Node* node) {
    if (!node) return;
    Anim::To(
        node, 0.25f,
        [node](float k) {
            // Starts at 1.35 and settles at 1; the min cuts off OutBack's overshoot, so the digit
            // never shrinks below its normal size.
            const float s = 1.35f - 0.35f * std::min(1.0f, Ease::OutBack(k));
            node->LocalScale = {s, s, 1};
        },
        Ease::Linear);
}

// Shows the ways back that are open; a single one moves to the middle.
void ShowWays(const DesignUI::Screen& s) {
    Node* item = s.Find("Btn · 使用道具复活");
    Node* ad = s.Find("Btn · 看广告复活");
    const int owned = Game::Items::Have(Game::Items::Revive);
    App::SetActive(item, owned >= 1);
    App::SetActive(ad, Game::Ads::Left(Game::AdSlot::Revive) > 0);
    if (owned >= 1)
        DesignUI::Screen::SetTextIn(item, "Label", "使用火种（拥有 ×" + std::to_string(owned) + "）");
    // Read after both SetActive calls, so it reflects what is really on show.
    const bool both = item && ad && item->ActiveSelf() && ad->ActiveSelf();
    for (Node* way : {item, ad}) {
        if (UIRect* rect = way && way->ActiveSelf() && !both ? UIRect::Of(way) : nullptr)
            rect->AnchoredPosition.X = 0;
    }
}

}  // namespace

void App::ShowRevive(float time) {
    auto st = std::make_shared<Revival>();
    // Filled in by OpenModal below, but the callbacks handed to that call already need it, hence
    // the shared pointer.
    auto screen = std::make_shared<Screen>();
    auto giveUp = [this, st, screen, time] {
        if (!st->Decide()) return;
        CloseModal(*screen);
        ShowResult(false, time);
    };
    auto tick = [st, giveUp](float dt) {
        st->Clock += dt;
        if (st->Art) {
            const float s = 1 + 0.05f * std::sin(6 * st->Clock);
            st->Art->LocalScale = {s, s, 1};
        }
        if (st->Paused) return;
        st->T += dt;
        // Rounding up shows 5 during the first second and 0 only at the end: 4.2 seconds left
        // reads 5, exactly 4 reads 4.
        const int sec = static_cast<int>(std::ceil(st->Left()));
        if (sec != st->LastSec) {
            st->LastSec = sec;
            if (st->Label) {
                st->Label->SetText(std::to_string(sec));
                Pop(st->Label->GetNode());
            }
            if (Game::Feedback::I) Game::Feedback::I->Haptic(10, 60);
        }
        if (st->Left() <= 0) giveUp();
    };
    *screen = OpenModal("revive", {"Defeat Scrim", "Modal Layer"}, giveUp, "Game Panel · 最后火种", tick);
    const Screen& s = *screen;
    if (!s.Root) return;
    st->Label = Screen::TextOf(s.Find("Value · 倒计时"));
    if (st->Label) st->Label->SetText(std::to_string(st->LastSec));
    st->Art = FindPrefix(s, "Art · 最后火种");
    LiveRing(s, st);
    ShowWays(s);

    auto revive = [this, screen, time] {
        if (_match) _match->Revived = true;
        CloseModal(*screen);
        Game::GameView* view = View();
        if (!view || !view->Revive(ReviveEnergy, ReviveShield)) {
            ShowResult(false, time);
            return;
        }
        if (Game::Feedback::I) Game::Feedback::I->Capture(true, false);
        Toast("最后火种：细胞复活，兵力 40");
    };
    DesignButton::Make(s.Find("Btn · 使用道具复活"), [st, revive] {
        // Deciding before the item is used means a second tap cannot spend another one.
        if (!st->Decide()) return;
        Game::Items::Use(Game::Items::Revive);
        revive();
    });
    Platform::NodeRef root = s.Root->Ref();
    DesignButton::Make(s.Find("Btn · 看广告复活"), [st, revive, root] {
        // Another ad still loading would swallow the request and leave the countdown stopped.
        if (st->Decided || st->Paused || Game::Ads::Busy()) return;
        st->Paused = true;
        Game::Ads::Show(Game::AdSlot::Revive, [st, revive, root](Game::AdResult r) {
            st->Paused = false;
            // Decide comes last because it uses up the choice: without a granted ad the dialog
            // stays undecided and the countdown goes on from where it stopped.
            if (!root || !Game::Ads::Granted(r) || !st->Decide()) return;
            revive();
        });
    });
    DesignButton::Make(s.Find("Btn · 放弃"), giveUp);
}

}  // namespace Ovalisk::UI
