/*
 * Fills and wires three shop dialogs: the month card, the removal of ads and the first purchase.
 * All of them go through ShowVariant, which opens the "packs" modal, leaves one child of
 * "Variants" active and hands the screen and that child to a callback that sets the texts and
 * buttons. Buying is passed on to Buy, while a month card claim is made in the click itself. Where
 * another dialog follows, it is started from CloseModal's callback.
 */
#include <algorithm>
#include <memory>
#include <string>

#include "app/shell/App.h"
#include "game/draw/Theme.h"
#include "game/progress/Iap.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "platform/UIRect.h"
#include "platform/UIText.h"
#include "ui/DesignBox.h"
#include "ui/DesignButton.h"
#include "ui/NodeCopy.h"

namespace Ovalisk::UI {

using Game::Iap;
using Platform::Node;
using Platform::UIRect;
using Platform::Vec4;

namespace {

constexpr int CalendarDays = 30;
constexpr float TodayStroke = 2;
constexpr float ClaimedAlpha = 0.5f;

std::string Num(int v) {
    return std::to_string(v);
}

Vec4 Rgba(uint32_t c) {
    return {Game::Theme::R(c) / 255.0f, Game::Theme::G(c) / 255.0f, Game::Theme::B(c) / 255.0f,
            Game::Theme::Alpha(c) / 255.0f};
}

bool Claimed(const Game::SaveData& d, int day) {
    return std::find(d.monthCardClaimed.begin(), d.monthCardClaimed.end(), day) != d.monthCardClaimed.end();
}

// Puts a copy of `tpl` where `day` stands, then removes `day`.
Node* ReplaceDay(Node* day, Node* tpl, int q) {
    Node* parent = day->Parent();
    // A failed copy returns before anything is changed, so the drawn day stays in the calendar.
    Node* copy = NodeCopy::Copy(tpl, parent);
    if (!copy) return nullptr;
    copy->SetName("Day " + Num(q) + " *");
    copy->SetActive(true);
    UIRect* from = UIRect::Of(day);
    UIRect* to = UIRect::Of(copy);
    if (from && to) to->AnchoredPosition = from->AnchoredPosition;
    // Position and sibling index are both read from `day`, so it may be destroyed only after they
    // have been carried over.
    copy->SetSiblingIndex(day->SiblingIndex());
    day->Destroy();
    return copy;
}

// The 30 days of the card: the claimed ones, the open ones, and today's ringed in the player's colour.
void FillCalendar(Node* calendar, int today) {
    Node* claimedTpl = DesignUI::Screen::FindIn(calendar, "Day 1");
    Node* openTpl = DesignUI::Screen::FindInQuiet(calendar, "Day 20");
    if (!openTpl) openTpl = DesignUI::Screen::FindIn(calendar, "Day 30");
    if (!claimedTpl || !openTpl) return;
    // The two looks are copied into a hidden holder first, because the loop below destroys the
    // very cells they come from: Day 1 goes in its first pass, and from then on only the copy can
    // serve as a template.
    Node* holder = DesignUI::NewRect(calendar, "T");
    holder->SetActive(false);
    Node* claimed = NodeCopy::Copy(claimedTpl, holder);
    Node* open = NodeCopy::Copy(openTpl, holder);
    const Game::SaveData& d = Game::Save::Data();
    // Without a running card the stored claims are ignored and each day gets the open look.
    const bool card = d.monthCardDays > 0;
    for (int q = 1; q <= CalendarDays; ++q) {
        Node* day = DesignUI::Screen::FindInQuiet(calendar, "Day " + Num(q));
        if (!day) continue;
        const bool isClaimed = card && Claimed(d, q);
        Node* copy = ReplaceDay(day, isClaimed ? claimed : open, q);
        if (!copy) continue;
        DesignUI::Screen::SetTextIn(copy, "N", Num(q));
        if (!isClaimed) {
            if (Platform::UIText* first = DesignUI::Screen::TextOf(copy)) first->SetText(Num(q));
        }
        // Days count from 1, so a `today` of 0, which ShowMonthCard passes when no card runs,
        // matches no cell and draws no ring.
        auto* box = q == today ? copy->GetComponent<DesignBox>() : nullptr;
        if (!box) continue;
        box->StrokeWidth = TodayStroke;
        box->StrokeColor = Rgba(Game::Theme::FactionColor(1, 0));
        box->SetVerticesDirty();
    }
}

}  // namespace

void App::ShowVariant(const std::string& variant, std::function<void(const Screen&, Node*)> bind) {
    // The close handler has to exist before OpenModal returns the screen it closes. It therefore
    // holds a shared slot, which is filled right after the call.
    auto holder = std::make_shared<Screen>();
    Screen m = OpenModal(
        "packs", {"Scrim", "Variants"}, [this, holder] { CloseModal(*holder); }, "Variants");
    *holder = m;
    Node* variants = m.Find("Variants");
    if (!variants) return;
    Node* shown = nullptr;
    for (size_t i = 0; i < variants->ChildCount(); ++i) {
        Node* child = variants->Child(i);
        child->SetActive(child->Name() == variant);
        if (child->Name() == variant) shown = child;
    }
    if (!shown) return;
    CenterIn(shown);
    SetActive(Screen::FindInQuiet(shown, "Label · 类型"), false);
    Anim::PopIn(shown, 0, 0.85f, 0.3f);
    SpinRaysAll(m);
    DesignButton::Make(Screen::FindIn(shown, "Btn · 关闭"), [this, m] { CloseModal(m); });
    if (bind) bind(m, shown);
}

void App::ShowMonthCard() {
    ShowVariant("Variant · 月卡", [this](const Screen& m, Node* v) {
        const int d = Game::Save::Data().monthCardDays;
        Screen::SetTextIn(v, "Sub",
                          d <= 0 ? "购买后 30 天，每天领 200 金币 + 2 培养液"
                                 : "每天领 200 金币 + 2 培养液 · 剩余 " + Num(d) + " 天");
        const int today = d > 0 ? Iap::MonthDay() : 0;
        FillCalendar(Screen::FindIn(v, "Calendar · 30 天"), today);
        Node* button = Screen::FindIn(v, "Btn · 今日领取");
        if (!button) return;
        if (d <= 0) {
            Screen::SetTextIn(button, "Label", "购买 ¥" + Num(Iap::MonthCard.Price));
            Buy(m, "Btn · 今日领取", Iap::MonthCard);
            return;
        }
        const bool can = Iap::MonthCanClaim();
        Screen::SetTextIn(button, "Label",
                          can ? "今日领取（第 " + Num(today) + " 天）" : "今天已领取 · 明天再来");
        // A day already claimed leaves the button faded and without a click handler.
        if (!can) {
            Anim::Group(button)->Alpha = ClaimedAlpha;
            return;
        }
        DesignButton::Make(button, [this, m] {
            // Asked again at the click, since the answer from when the dialog was filled may be
            // out of date by then.
            if (!Iap::MonthCanClaim()) return;
            Iap::MonthClaim();
            CloseModal(m, [this] {
                AdOffer o;
                o.Icon = "金币";
                o.Claimed = "+200 金币 · 培养液 +2";
                // The text is built when After is called, which is later than MonthClaim, so it
                // reads the days left from the save at that moment.
                o.After = [] { return "月卡剩余 " + Num(Game::Save::Data().monthCardDays) + " 天"; };
                o.FlyTo = "Coins";
                Claim(o);
            });
        });
    });
}

void App::ShowNoAds() {
    ShowVariant("Variant · 去广告", [this](const Screen& m, Node* v) {
        Screen::SetTextIn(v, "Sub", "¥" + Num(Iap::NoAds.Price) + " · 一次购买永久生效");
        Buy(m, "Btn · 购买", Iap::NoAds);
    });
}

void App::ShowFirstCharge() {
    ShowVariant("Variant · 首充", [this](const Screen& m, Node* v) {
        DesignButton::Make(Screen::FindIn(v, "Btn · 去充值"), [this, m] {
            // The pack is chosen once the dialog closes, not when it opens: a starter pack that
            // has run out meanwhile gives way to the stamina pack.
            CloseModal(m, [this] { ShowPack(Iap::Starter.Available() ? Iap::Starter : Iap::StaminaPack); });
        });
    });
}

}  // namespace Ovalisk::UI
