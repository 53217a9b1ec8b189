/*
 * Carries an ad offer from its dialog to the paid reward. ShowAdOffer opens the offer, or the
 * used-up notice when no ads are left, and sends the ad request; the result leads to Claim, to the
 * compensation dialog and then Claim, to the used-up notice, or back to the open offer for another
 * try. Claim pays and saves before it celebrates. Each path carries a copy of the offer along, and
 * the offer's Done runs at the end of the path, after a dialog closes or the celebration fades.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/App.h"
#include "game/match/Feedback.h"
#include "game/progress/Ads.h"
#include "game/progress/Save.h"
#include "platform/UICanvasGroup.h"
#include "platform/UIRect.h"
#include "platform/UIText.h"
#include "ui/DesignBox.h"
#include "ui/DesignButton.h"
#include "ui/Ease.h"
#include "ui/StaminaChip.h"

namespace Ovalisk::UI {

using Platform::Node;
using Platform::NodeRef;
using Platform::UIRect;

namespace {

constexpr Platform::Vec4 DotLeft{1, 211 / 255.0f, 92 / 255.0f, 1};
constexpr Platform::Vec4 DotUsed{1, 1, 1, 0.14f};
constexpr const char* WatchText = "看广告领取";
constexpr const char* LoadingText = "加载中…";
constexpr const char* NotWatchedText = "完整观看才能领取奖励";
constexpr const char* NoAdText = "暂时没有可播放的广告，稍后再试";

constexpr float ClaimFadeIn = 0.18f;
constexpr float BurstSeconds = 0.42f;
constexpr float FlyAfter = 0.75f;
constexpr float HoldAfter = 0.5f;
constexpr float ClaimFadeOut = 0.35f;
constexpr int FlyCount = 3;

// Does nothing when no feedback object exists, as does Haptic.
void Connect() {
    if (Game::Feedback::I) Game::Feedback::I->Connect();
}

void Haptic(int ms, int amplitude) {
    if (Game::Feedback::I) Game::Feedback::I->Haptic(ms, amplitude);
}

// One ad offer on screen. While its ad request is out, the ad's report is the only way the
// dialog ends: declining then (a tap or the back key during the load or over the playing ad)
// would run Done, and the report would pay and run it a second time.
struct OfferState {
    App::AdOffer Offer;
    App::Screen S;
    // True from the click that sends the request until its result arrives; close and further
    // clicks are ignored meanwhile.
    bool Waiting = false;
    // Set once the dialog has begun to close, so a second tap cannot close it again and run Done
    // twice.
    bool Over = false;
};

// Shows one state of the "adstates" sheet alone, in the middle of the screen.
void ShowState(const App::Screen& s, const char* state) {
    App::HideExcept(s, state);
    Node* node = s.Find(state);
    // The caption that names the state on the sheet is not meant for the player.
    App::SetActive(App::Screen::FindIn(node, "Label · 状态"), false);
    App::CenterIn(node);
}

// With fewer dots in use than the row holds, the row's capsule closes up on them and stays centred.
void HugDots(const std::vector<Node*>& dots, int shown) {
    const int all = static_cast<int>(dots.size());
    // Two dots are needed to measure their spacing, and a full row has nothing to close up.
    if (all < 2 || shown >= all) return;
    Node* row = dots[0]->Parent();
    UIRect* rowRect = UIRect::Of(row);
    auto* box = row ? row->GetComponent<DesignBox>() : nullptr;
    UIRect* first = UIRect::Of(dots[0]);
    UIRect* second = UIRect::Of(dots[1]);
    if (!rowRect || !box || !first || !second) return;
    // The spacing of the first two dots times the number of unused ones. With 5 dots 40 apart and
    // 3 in use the cut is 80: the capsule loses 80, and dots at -80, -40 and 0 move by 40 to -40,
    // 0 and 40.
    const float cut = (second->AnchoredPosition.X - first->AnchoredPosition.X) *
                      static_cast<float>(all - std::max(shown, 0));
    rowRect->SizeDelta.X -= cut;
    for (size_t i = 0; i < row->ChildCount(); ++i) {
        UIRect* child = UIRect::Of(row->Child(i));
        // Layers stretched over the capsule follow its size by themselves.
        if (child && child->AnchorMin == child->AnchorMax) child->AnchoredPosition.X += cut / 2;
    }
    box->SetVerticesDirty();
}

// Shows the first limit dots and lights the first left of them: with left 2 and limit 3, two are
// gold and one is faint. A row with fewer dots than the limit shows all it has.
void PaintDots(const App::Screen& s, int left, int limit) {
    const std::vector<Node*> dots = s.FindAll("Dot");
    for (size_t i = 0; i < dots.size(); ++i) {
        const int at = static_cast<int>(i);
        dots[i]->SetActive(at < limit);
        if (auto* box = dots[i]->GetComponent<DesignBox>()) {
            box->HasFill = true;
            box->Fill = at < left ? DotLeft : DotUsed;
            box->SetVerticesDirty();
        }
    }
    HugDots(dots, limit);
}

}  // namespace

void App::ShowAdOffer(const AdOffer& o) {
    // A negative Left or Limit in the offer means the slot's current numbers are asked for
    // instead.
    const int32_t left = o.Left >= 0 ? o.Left : Game::Ads::Left(o.Slot);
    const int32_t limit = o.Limit >= 0 ? o.Limit : Game::Ads::Limit(o.Slot);
    if (left <= 0) {
        ShowAdExhausted(o);
        return;
    }
    // Shared, because the buttons and the ad's result use it after this function has returned.
    auto st = std::make_shared<OfferState>();
    st->Offer = o;
    auto close = [this, st] {
        if (st->Waiting || st->Over) return;
        st->Over = true;
        CloseModal(st->S, st->Offer.Done);
    };
    st->S = OpenModal("adreward", {"Scrim", "Game Panel"}, close, "Game Panel");
    const Screen& s = st->S;
    // Without the sheet the offer counts as declined, and Done still runs so that the caller can
    // go on.
    if (!s.Root) {
        if (o.Done) o.Done();
        return;
    }
    s.SetText("Title", o.Title);
    SetArt(FindStartIn(s.Find("Game Panel"), "Art ·"), o.Icon);
    s.SetText("Value · 奖励数量", o.Amount);
    s.SetText("Label · 奖励名称", o.Name);
    s.SetText("Desc", o.Desc);
    s.SetText("Value · 剩余次数", std::to_string(left) + " / " + std::to_string(limit));
    PaintDots(s, left, limit);
    SpinRays(FindStart(s, "Deco · 光芒"));
    DesignButton::Make(s.Find("Btn · 算了"), close);
    DesignButton::Make(s.Find("Btn · 关闭"), close);

    Node* watch = s.Find("Btn · 看广告");
    if (!watch) return;
    // The ad may report after the dialog's nodes are gone. The button and label pointers are used
    // only while this reference still holds.
    const NodeRef watchRef = watch->Ref();
    Platform::UIText* label = Screen::TextOf(Screen::FindIn(watch, "Label"));
    DesignButton* button = DesignButton::Make(watch, nullptr);
    auto setWatch = [watchRef, button, label](bool on, const char* text) {
        if (!watchRef) return;
        button->SetInteractable(on);
        if (label) label->SetText(text);
    };
    // Granted also covers Compensated, which passes through the failure dialog before it is
    // claimed. A used-up quota ends the offer, and any other result leaves it open with the watch
    // button ready again.
    auto onResult = [this, st, setWatch](Game::AdResult r) {
        // Cleared first, so that an offer left open can be declined or tried again.
        st->Waiting = false;
        if (Game::Ads::Granted(r)) {
            st->Over = true;
            const bool compensated = r == Game::AdResult::Compensated;
            // Done is not handed to CloseModal here, because the next step runs it at its own end.
            CloseModal(st->S, [this, offer = st->Offer, compensated] {
                if (compensated)
                    ShowAdFailed(offer);
                else
                    Claim(offer);
            });
        } else if (r == Game::AdResult::NoQuota) {
            st->Over = true;
            CloseModal(st->S, [this, offer = st->Offer] { ShowAdExhausted(offer); });
        } else {
            setWatch(true, WatchText);
            Toast(r == Game::AdResult::Closed ? NotWatchedText : NoAdText);
        }
    };
    button->OnClick = [this, st, onResult, setWatch] {
        if (st->Waiting || st->Over) return;
        // A request made while another ad is loading or playing is dropped unanswered: it is
        // never sent, so the button does not wait for a report that cannot come.
        if (Game::Ads::Busy()) {
            Toast(NoAdText);
            return;
        }
        // Set before the request goes out, so that a result reported from inside Show finds it set
        // and can clear it.
        st->Waiting = true;
        // Only the start of loading changes the button; onResult puts its words back when the
        // offer stays open.
        Game::Ads::Show(st->Offer.Slot, onResult, [setWatch](bool loading) {
            if (loading) setWatch(false, LoadingText);
        });
    };
}

void App::ShowAdExhausted(const AdOffer& o) {
    constexpr const char* Panel = "Game Panel · 今日次数用完";
    // OpenModal needs close before it can return the screen, so close holds a shared slot that is
    // filled by the call's result.
    auto s = std::make_shared<Screen>();
    auto over = std::make_shared<bool>(false);
    auto close = [this, s, over, done = o.Done] {
        if (*over) return;
        *over = true;
        CloseModal(*s, done);
    };
    *s = OpenModal("adstates", {"States"}, close, Panel);
    if (!s->Root) {
        if (o.Done) o.Done();
        return;
    }
    ShowState(*s, "State · 今日次数用完");
    Node* panel = s->Find(Panel);
    Screen::SetTextIn(panel, "Title", o.Title);
    SetArt(FindStartIn(panel, "Art ·"), o.Icon);
    DesignButton::Make(Screen::FindIn(panel, "Btn · 知道了"), close);
    DesignButton::Make(Screen::FindIn(panel, "Btn · 关闭"), close);
    // This button is only a notice and never reacts; it is looked up quietly.
    if (DesignButton* tomorrow = DesignButton::Make(Screen::FindInQuiet(panel, "Btn · 明天再来"), nullptr))
        tomorrow->SetInteractable(false);
}

// The ad would not load, and today's compensation pays instead: whatever the player taps here,
// the reward is claimed.
void App::ShowAdFailed(const AdOffer& o) {
    constexpr const char* Panel = "Game Panel · 加载失败";
    auto s = std::make_shared<Screen>();
    auto over = std::make_shared<bool>(false);
    // Takes the offer by value, since the caller's reference may be gone when the player taps. The
    // shared flag lets only the first tap claim.
    auto finish = [this, s, over, o] {
        if (*over) return;
        *over = true;
        CloseModal(*s, [this, o] { Claim(o); });
    };
    *s = OpenModal("adstates", {"States"}, finish, Panel);
    // The compensation is due even if the dialog cannot be shown.
    if (!s->Root) {
        Claim(o);
        return;
    }
    ShowState(*s, "State · 加载失败");
    Node* panel = s->Find(Panel);
    if (Platform::UIText* got = Screen::TextOf(Screen::FindIn(panel, "Compensation")))
        got->SetText(o.Claimed);
    Screen::SetTextIn(panel, "Title", o.Title);
    Node* later = FindStartIn(panel, "Btn · 稍后再试");
    Node* close = FindStartIn(panel, "Btn · 关闭");
    for (Node* b : {later ? later : close, FindStartIn(panel, "Btn · 领取补偿"), close})
        DesignButton::Make(b, finish);
}

// Pays first and shows afterwards: Grant and the save come before the celebration is built, so a
// missing sheet costs only the animation, and Done then runs at once.
void App::Claim(const AdOffer& o) {
    if (o.Grant) o.Grant();
    Game::Save::Write();
    Connect();
    Haptic(25, 150);
    const Screen c = DesignUI::Build("adclaim", _modalLayer, true, {"Scrim", "Claim Burst", "Claim Text"});
    if (!c.Root) {
        if (o.Done) o.Done();
        return;
    }
    // Above everything, yet not a dialog: no back action, and touches pass through it.
    c.Root->SetAsLastSibling();
    Platform::UICanvasGroup* group = Anim::Group(c.Root);
    group->BlocksRaycasts = false;
    group->Alpha = 0;
    Node* art = FindStart(c, "Art ·");
    SetArt(art, o.Icon);
    c.SetText("Value · 到账数量", o.Claimed);
    // After is called once Grant has run, so its text can read the new totals.
    c.SetText("Desc", o.After ? o.After() : "已到账");
    SpinRays(FindStart(c, "Deco · 光芒"));

    Node* root = c.Root;
    Anim::To(root, ClaimFadeIn, [group](float k) { group->Alpha = k; });
    if (Node* burst = c.Find("Claim Burst")) {
        const Platform::Vec3 base = burst->LocalScale;
        Anim::To(
            burst, BurstSeconds,
            [burst, base](float k) {
                // Grows from 0.4 of the designed size to all of it, with 0.7 at k = 0.5. OutBack
                // carries k a little past 1 before it settles.
                const float s = 0.4f + 0.6f * k;
                burst->LocalScale = {base.X * s, base.Y * s, base.Z};
            },
            Ease::OutBack);
    }
    Anim::RiseIn(c.Find("Claim Text"), 0.15f, 30, 0.3f);

    // The flight ends on a node of the screen below, which may be replaced while the celebration
    // runs, so both ends are held as references and looked up again when needed.
    NodeRef target;
    if (!o.FlyTo.empty() && _screen.Root) {
        if (Node* t = _screen.FindQuiet(o.FlyTo)) target = t->Ref();
    }
    const NodeRef artRef = art ? art->Ref() : NodeRef{};
    const NodeRef rootRef = root->Ref();
    // Holds for 0.5 s, fades for 0.35 s, then removes the celebration and runs Done.
    auto end = [rootRef, group, done = o.Done] {
        Node* r = rootRef.Get();
        if (!r) return;
        Anim::To(
            r, ClaimFadeOut, [group](float k) { group->Alpha = 1 - k; }, Ease::OutQuad, HoldAfter,
            [r, done] {
                r->Destroy();
                if (done) done();
            });
    };
    // With no art or no target the flight is skipped and end follows directly, so Done comes about
    // 0.75 + 0.5 + 0.35 = 1.6 s after the start. Otherwise end waits for the particles to land.
    Anim::Delay(root, FlyAfter, [this, target, artRef, icon = o.Icon, end] {
        Node* to = target.Get();
        Node* from = artRef.Get();
        if (!to || !from) {
            end();
            return;
        }
        FlyParticles(from, to, icon, FlyCount, [target, end] {
            if (Node* n = target.Get()) {
                if (auto* chip = n->GetComponent<StaminaChip>()) chip->Bump();
            }
            Haptic(12, 120);
            end();
        });
    });
}

}  // namespace Ovalisk::UI
