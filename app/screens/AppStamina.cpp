/*
 * Runs the stamina panel, which opens either as a plain look or because a level start lacked
 * stamina. In the second case the waiting start travels along: it is held by the panel, handed to
 * an ad offer or a pack purchase, and run once stamina is there. The very first shortage shows a
 * one-time gift instead of the panel. While the panel is open its modal tick refreshes the values,
 * and that refresh also notices when stamina has risen from zero. The reminder switch at the end
 * is bound on its own and keeps its state in the save.
 */
#include <algorithm>
#include <memory>
#include <string>

#include "app/shell/App.h"
#include "game/draw/Theme.h"
#include "game/match/Feedback.h"
#include "game/progress/Ads.h"
#include "game/progress/Bounty.h"
#include "game/progress/Challenge.h"
#include "game/progress/Iap.h"
#include "game/progress/Meta.h"
#include "game/progress/Notify.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "game/progress/Stamina.h"
#include "platform/UIRect.h"
#include "platform/UIText.h"
#include "ui/DesignBox.h"
#include "ui/DesignButton.h"
#include "ui/Ease.h"
#include "ui/UIVector.h"

namespace Ovalisk::UI {

using Game::Stamina;
using Platform::Node;
using Platform::UIRect;
using Platform::Vec4;

namespace {

constexpr const char* PanelDesign = "staminaempty";
constexpr const char* PackDesign = "staminaempty3";
constexpr const char* PanelName = "Game Panel · 培养液不足";
// Shortages of the current day: from the third one on the pack is offered, and its tag counts them.
constexpr const char* ShortagesToday = "staminaEmpty";
constexpr int PackFromShortage = 3;
constexpr float RefreshSeconds = 0.25f;
constexpr int Segments = 5;
constexpr float SegmentGap = 6;
constexpr uint32_t SegmentTrack = Game::PackRgba(255, 255, 255, 26);
constexpr uint32_t SegmentFull = Game::PackRgba(92, 216, 255, 255);
constexpr uint32_t SegmentPart = Game::PackRgba(92, 216, 255, 120);
constexpr Vec4 ValueEmpty{1, 90 / 255.0f, 110 / 255.0f, 1};
constexpr Vec4 ValueNormal{92 / 255.0f, 216 / 255.0f, 1, 1};
constexpr Vec4 KnobOff{138 / 255.0f, 148 / 255.0f, 166 / 255.0f, 1};
constexpr Vec4 ToggleOffStroke{1, 1, 1, 0.16f};
constexpr Vec4 ToggleOffFill{1, 1, 1, 0.1f};
constexpr float KnobSeconds = 0.18f;
constexpr float ShakeAmp = 12;
constexpr float ShakeSeconds = 0.32f;

// What the stamina panel keeps while it is open. The panel's root owns it, so the buttons and the
// modal tick, which live no longer than the root, reach it through a plain pointer.
struct Panel {
    // A copy of the opened screen, needed for closing the modal from the handlers.
    App::Screen S;
    // True when a level start opened the panel, false for a plain look.
    bool Empty = false;
    // The start that waits for stamina; taken when it runs, so it runs at most once.
    App::Action Pending;
    // The value the previous refresh saw; -1 before the first.
    int32_t Seen = -1;
    // Seconds gathered since the last refresh by the tick.
    float Acc = 0;
    // Set while a pack payment is under way.
    bool Buying = false;
};

// A component on the panel's root, so the state is freed with the root and PanelOf can find it
// from the screen.
struct PanelOwner : Platform::Component {
    std::unique_ptr<Panel> State = std::make_unique<Panel>();
};

std::string OutOf(int32_t v) {
    return std::to_string(v) + " / " + std::to_string(Stamina::Max);
}

void Connect() {
    if (Game::Feedback::I) Game::Feedback::I->Connect();
}

// The five segments of the bar: a track each, the points held filled, and the point on its way
// filled as far as it has regenerated.
void DrawSegments(Game::VectorMesh& m, float w, float h) {
    const int32_t v = Stamina::Value();
    // With a regeneration time of 1200 seconds and 300 left, the part is 0.75. At the maximum or
    // above nothing regenerates, so it is 0.
    const float part =
        v <= Stamina::Max - 1 ? 1 - Stamina::SecondsToNext() / static_cast<float>(Stamina::RegenSeconds) : 0;
    // The 24 is the four gaps of 6 between five segments and must follow Segments and SegmentGap.
    // A bar 324 wide gives segments of 60 with centres from -132 to 132, which end exactly at the
    // edges.
    const float s = (w - 24) / Segments;
    // Stamina may exceed the number of segments. Then `full` is 5, and no segment counts as the
    // one under way.
    const int full = std::min(v, Segments);
    for (int i = 0; i < Segments; ++i) {
        const float x = s / 2 - w / 2 + (s + SegmentGap) * i;
        m.RoundRect(x, 0, s, h, h / 2, SegmentTrack);
        if (i < full) m.RoundRect(x, 0, s, h, h / 2, SegmentFull);
        // The centre is shifted so that the left edges agree: for a segment of 60 and a part of
        // 0.5, the fill is 30 wide and its centre lies 15 left of the segment's.
        if (i == full && part > 0) m.RoundRect(x - s / 2 + s * part / 2, 0, s * part, h, h / 2, SegmentPart);
    }
}

void BuildBar(const App::Screen& s) {
    Node* bar = s.FindQuiet("Segments ·");
    if (!bar) bar = App::FindStartIn(s.Find(PanelName), "Segments");
    if (!bar) return;
    // The drawn segments are hidden before the live one is added to the same parent, otherwise it
    // would be hidden with them.
    for (size_t i = 0; i < bar->ChildCount(); ++i) bar->Child(i)->SetActive(false);
    UIVector* live = App::NewVector(bar, "Live Segments");
    if (!live) return;
    UIRect* rect = UIRect::Of(live->GetNode());
    // The size is read at each draw, so the bar follows a later change of its rect.
    live->Draw = [rect](Game::VectorMesh& m, float) { DrawSegments(m, rect->Size().X, rect->Size().Y); };
}

void SetDesc(const App::Screen& s, const char* exit, const std::string& text) {
    App::Screen::SetTextIn(s.Find(exit), "Desc", text);
}

// Gives null until ShowStaminaPanel has attached the owner, so a back action or tick that comes
// earlier does nothing.
Panel* PanelOf(const App::Screen& s) {
    auto* owner = s.Root ? s.Root->GetComponent<PanelOwner>() : nullptr;
    return owner ? owner->State.get() : nullptr;
}

// Closing the panel without stamina drops the start it was holding.
void Close(App& app, Panel* panel) {
    // Cleared before closing, so that a refresh still to come finds nothing to start.
    panel->Pending = nullptr;
    app.CloseModal(panel->S);
}

// The count includes the shortage that is just opening the panel, since that is booked first.
bool PackOffered() {
    return Game::Meta::Count(ShortagesToday) >= PackFromShortage && Game::Iap::StaminaPack.Available();
}

// Called by the tick, after a coin purchase and once on opening. Besides writing the texts it is
// the place where a waiting start is released, so it can close the panel.
void RefreshPanel(App& app, Panel* panel) {
    const App::Screen& s = panel->S;
    const int32_t v = Stamina::Value();
    const bool full = v >= Stamina::Max;
    const std::string next = Game::Meta::Hms(Stamina::SecondsToNext());
    if (Platform::UIText* value = s.Text("Value · 当前培养液")) {
        value->SetText(OutOf(v));
        value->SetColor(v <= 0 ? ValueEmpty : ValueNormal);
    }
    s.SetText("Value · 倒计时", full ? "已满" : "下一点 " + next + " 后恢复");
    SetDesc(s, "Exit · 等待恢复", full ? "已满" : next + " 后 +1");
    SetDesc(s, "Exit · 看广告",
            "剩余 " + std::to_string(Game::Ads::Left(Game::AdSlot::Stamina)) + " / " +
                std::to_string(Game::Ads::Limit(Game::AdSlot::Stamina)) + " · 可超上限");
    SetDesc(s, "Exit · 金币购买",
            "今日剩余 " + std::to_string(Stamina::CoinBuysLeft()) + " / " +
                std::to_string(Stamina::CoinDaily) + " 次");
    // Only a rise from exactly zero counts. The first refresh sees -1 and so never starts
    // anything; values of 0 and then 1 do, 3 and then 4 do not.
    const bool risen = panel->Seen == 0 && v > 0;
    panel->Seen = v;
    if (panel->Empty && risen && panel->Pending) {
        // Taken out and cleared before the close, because a moved-from action need not be empty
        // and a second refresh could run it again.
        App::Action start = std::move(panel->Pending);
        panel->Pending = nullptr;
        app.CloseModal(s, std::move(start));
    }
}

// Takes the start by value and knows nothing of the panel, which is closed by the time the offer
// opens.
App::AdOffer AdOfferFor(bool empty, App::Action pending) {
    App::AdOffer o;
    o.Slot = Game::AdSlot::Stamina;
    o.Title = "补充培养液";
    o.Icon = "培养液";
    o.Name = "培养液";
    o.Amount = "+" + std::to_string(Stamina::AdGain);
    o.Desc = "看一段约 30 秒的广告，奖励立即到账，可超出上限（最多 " + std::to_string(Stamina::Cap) + "）";
    o.Grant = [] { Stamina::Add(Stamina::AdGain); };
    o.FlyTo = "Stamina";
    o.Claimed = "+" + std::to_string(Stamina::AdGain) + " 培养液";
    o.After = [] { return "已到账 · 当前 " + OutOf(Stamina::Value()); };
    // If the offer ends with stamina still at zero, the start is dropped.
    o.Done = [empty, pending] {
        if (empty && pending && Stamina::Value() > 0) pending();
    };
    return o;
}

void BindExits(App& app, Panel* panel) {
    const App::Screen& s = panel->S;
    // The start is moved out of the panel first, because it has to survive the panel's closing.
    // The offer opens from the close callback, once the modal is out of the way.
    auto watch = [&app, panel] {
        App::Action pending = std::move(panel->Pending);
        panel->Pending = nullptr;
        const bool empty = panel->Empty;
        app.CloseModal(panel->S, [&app, empty, pending] { app.ShowAdOffer(AdOfferFor(empty, pending)); });
    };
    DesignButton::Make(s.Find("Btn · 看广告 +2"), watch);
    DesignButton::Make(s.Find("Exit · 看广告"), watch);

    Node* buy = s.Find("Btn · 金币购买");
    // The daily limit is tested before the coins, so a player who could not buy anyway is not sent
    // to the coin shop.
    DesignButton::Make(buy, [&app, panel, buy] {
        if (Stamina::CoinBuysLeft() <= 0) {
            Anim::Shake(buy, ShakeAmp, ShakeSeconds);
            app.Toast("今天的金币购买次数用完了");
            return;
        }
        if (Game::Save::Data().coins < Stamina::CoinPrice) {
            Anim::Shake(buy, ShakeAmp, ShakeSeconds);
            app.ShowCoins(-1);
            return;
        }
        if (!Stamina::BuyWithCoins()) {
            Anim::Shake(buy, ShakeAmp, ShakeSeconds);
            return;
        }
        Connect();
        app.Toast("培养液 +1");
        // Shows the new value at once; if it rose from zero, this also closes the panel and starts
        // the waiting level.
        RefreshPanel(app, panel);
    });

    // The modes that cost no stamina: the daily challenge, else the bounty board, else the hint
    // for a player who has neither yet.
    DesignButton::Make(s.Find("Btn · 去看看"), [&app, panel] {
        // These ways out leave the waiting start unused, as the player goes to another mode.
        if (Game::Challenge::Unlocked()) {
            app.CloseModal(panel->S, [&app] { app.ShowChallenge(); });
            return;
        }
        if (Game::Bounty::Unlocked()) {
            app.CloseModal(panel->S, [&app] { app.ShowBounty(); });
            return;
        }
        app.CloseModal(panel->S, [&app] {
            app.Toast("通关第 " + std::to_string(Game::Bounty::UnlockLevel) + " 关解锁赏金任务");
        });
    });
}

// The pack is paid for outside the game; the panel may have closed by the time the payment ends,
// and a second tap while one is under way buys nothing twice.
void BindPack(App& app, Panel* panel) {
    // Needs a screen with a root, which ShowStaminaPanel has checked, and the pack design with its
    // price texts.
    const App::Screen& s = panel->S;
    const Game::Product& pack = Game::Iap::StaminaPack;
    s.SetText("Value · 原价", "¥" + std::to_string(pack.Original));
    s.SetText("Value · 现价", "¥" + std::to_string(pack.Price));
    if (Node* tag = App::FindPrefix(s, "Tag ·"))
        App::Screen::SetTextIn(tag, "T",
                               "今天第 " + std::to_string(Game::Meta::Count(ShortagesToday)) + " 次耗尽");
    Platform::NodeRef root = s.Root->Ref();
    DesignButton::Make(s.Find("Btn · 购买补给包"), [&app, panel, root] {
        if (panel->Buying) return;
        panel->Buying = true;
        Game::Iap::Purchase(Game::Iap::StaminaPack, [&app, panel, root](bool ok) {
            // The root owns the panel, so `panel` may be touched only after this check.
            if (!root) return;
            // Released on failure too, so that the player can try again.
            panel->Buying = false;
            if (!ok) {
                app.Toast("支付暂未开放");
                return;
            }
            // The start goes on to the purchase screen, which is opened after this panel has
            // closed.
            App::Action start = panel->Empty ? std::move(panel->Pending) : nullptr;
            panel->Pending = nullptr;
            app.CloseModal(panel->S, [&app, start = std::move(start)] {
                app.ShowPurchased(Game::Iap::StaminaPack, start);
            });
        });
    });
}

}  // namespace

// `level` is the zero-based level that could not start, or negative for a plain look. Level 4 is
// shown as number 5. `onReady` is kept only for a shortage.
void App::ShowStaminaPanel(int level, Action onReady) {
    // A plain look does not open over another modal; a shortage does.
    if (HasModal() && level < 0) return;
    const bool empty = level >= 0;
    if (empty) {
        Game::SaveData& d = Game::Save::Data();
        ++d.staminaEmptyCount;
        // Counted before PackOffered is asked, so the third shortage of the day already shows the
        // pack. The counts are saved even when the gift takes over.
        Game::Meta::Add(ShortagesToday, 1);
        Game::Save::Write();
        if (!d.staminaGiftUsed) {
            ShowStaminaGift(std::move(onReady));
            return;
        }
    }
    // The back action and the tick are passed to OpenModal before its screen exists. They share
    // this holder, which is filled by the assignment below.
    auto modal = std::make_shared<Screen>();
    auto back = [this, modal] {
        if (Panel* panel = PanelOf(*modal)) Close(*this, panel);
    };
    auto tick = [this, modal](float dt) {
        Panel* panel = PanelOf(*modal);
        if (!panel) return;
        panel->Acc += dt;
        if (panel->Acc < RefreshSeconds) return;
        panel->Acc = 0;
        RefreshPanel(*this, panel);
    };
    const bool pack = PackOffered();
    *modal =
        OpenModal(pack ? PackDesign : PanelDesign, {"Freeze Scrim", "Modal Layer"}, back, PanelName, tick);
    const Screen& s = *modal;
    if (!s.Root) return;
    Panel* panel = s.Root->AddComponent<PanelOwner>()->State.get();
    // The state must be complete before the buttons are bound and the first refresh runs, as both
    // work through it.
    panel->S = s;
    panel->Empty = empty;
    if (empty) panel->Pending = std::move(onReady);

    s.SetText("Title", empty ? "培养液不足" : "培养液");
    s.SetText("Sub", empty ? "开始第 " + Two(level + 1) + " 关需要 1 培养液 · 胜利会返还，输了才扣"
                           : "开局扣 1、胜利返还 · 每 20 分钟恢复 1 点");
    DesignButton::Make(s.Find("Btn · 关闭"), [this, panel] { Close(*this, panel); });
    BuildBar(s);
    s.SetText("Value · 价格", std::to_string(Stamina::CoinPrice));
    BindExits(*this, panel);
    if (Node* toggle = s.FindQuiet("Toggle · 恢复时提醒我")) BindRemindToggle(toggle);
    if (pack) BindPack(*this, panel);

    // Comes last, so that all texts are in place, and records the value later refreshes compare
    // with.
    RefreshPanel(*this, panel);
}

void App::ShowStaminaGift(Action onReady) {
    auto modal = std::make_shared<Screen>();
    auto taken = std::make_shared<bool>(false);
    // The back action, the close button and the fill button all take the gift, so it cannot be
    // declined. The flag keeps taps during the closing from filling twice.
    auto take = [this, modal, taken, onReady] {
        if (*taken) return;
        *taken = true;
        // Makes the next shortage open the normal panel.
        Game::Save::Data().staminaGiftUsed = true;
        Stamina::Fill();
        CloseModal(*modal, [this, onReady] {
            AdOffer o;
            o.Icon = "培养液";
            o.Claimed = "培养液已补满";
            o.After = [] { return "当前 " + OutOf(Stamina::Value()); };
            o.FlyTo = "Stamina";
            // The waiting start runs when the claim is over, after the stamina has been filled.
            o.Done = onReady;
            Claim(o);
        });
    };
    *modal = OpenModal("staminagift", {"Freeze Scrim", "Modal Layer"}, take, "Game Panel · 首次赠送");
    const Screen& s = *modal;
    if (!s.Root) return;
    SpinRays(FindStart(s, "Deco · 光芒"));
    s.SetText("Value · 奖励数量", OutOf(Stamina::Max));
    const char* tiles[] = {"Tile · 等待恢复", "Tile · 看广告", "Tile · 金币购买", "Tile · 赢了不扣"};
    // The tiles pop in one after another, at 0.30, 0.38, 0.46 and 0.54 seconds.
    for (size_t i = 0; i < std::size(tiles); ++i) Anim::PopIn(s.Find(tiles[i]), 0.3f + 0.08f * i, 0.8f, 0.3f);
    DesignButton::Make(s.Find("Btn · 免费补满"), take);
    DesignButton::Make(s.Find("Btn · 关闭"), take);
}

// The switch is drawn "on" in the design; "off" is the same switch greyed, its knob mirrored.
void App::BindRemindToggle(Node* toggle) {
    Node* knob = Screen::FindIn(toggle, "Knob");
    auto* track = toggle ? toggle->GetComponent<DesignBox>() : nullptr;
    auto* knobBox = knob ? knob->GetComponent<DesignBox>() : nullptr;
    UIRect* knobRect = UIRect::Of(knob);
    if (!knobRect) return;
    struct Look {
        float OnX;
        // Stands in when the track has no fill of its own.
        Vec4 Fill{0, 1, 0, 1};
        Vec4 Stroke;
        std::shared_ptr<Platform::Texture> Ramp;
        int GradType = 0;
        std::vector<DesignBox::Shadow> Shadows;
    };
    // The design's look is noted before `apply` first changes it; without this copy the switch
    // could not return to "on".
    auto look = std::make_shared<Look>();
    look->OnX = knobRect->AnchoredPosition.X;
    if (track && track->HasFill) look->Fill = track->Fill;
    if (track) look->Stroke = track->StrokeColor;
    if (knobBox) {
        look->Ramp = knobBox->Ramp;
        look->GradType = knobBox->GradType;
        look->Shadows = knobBox->Shadows;
    }
    Platform::NodeRef knobRef = knob->Ref();
    // Sets the whole look for either state, so it can be called repeatedly and in any order.
    auto apply = [look, track, knobBox, knobRect, knobRef](bool on, bool animate) {
        if (knobBox) {
            knobBox->Ramp = on ? look->Ramp : nullptr;
            knobBox->GradType = on ? look->GradType : 0;
            knobBox->Shadows = on ? look->Shadows : std::vector<DesignBox::Shadow>{};
            knobBox->HasFill = true;
            knobBox->Fill = on ? Vec4{1, 1, 1, 1} : KnobOff;
            // The ramp texture may change here, so the material is renewed as well as the mesh.
            // The track changes colours only.
            knobBox->SetMaterialDirty();
            knobBox->SetVerticesDirty();
        }
        if (track) {
            track->StrokeColor = on ? look->Stroke : ToggleOffStroke;
            track->HasFill = true;
            track->Fill = on ? look->Fill : ToggleOffFill;
            track->SetVerticesDirty();
        }
        // Mirroring works because x is measured from the switch's centre: 22 when on becomes -22
        // when off.
        const float to = on ? look->OnX : -look->OnX;
        if (!animate) {
            knobRect->AnchoredPosition.X = to;
            return;
        }
        // Starting from the current place lets a tap during the slide turn the knob round without
        // a jump.
        const float from = knobRect->AnchoredPosition.X;
        Anim::To(
            knobRef.Get(), KnobSeconds,
            [knobRect, from, to](float k) { knobRect->AnchoredPosition.X = from + (to - from) * k; },
            Ease::OutCubic);
    };
    // The saved state is shown at once, without a slide on opening.
    apply(Game::Save::Data().staminaRemind, false);
    DesignButton::Make(toggle, [this, apply] {
        Game::SaveData& d = Game::Save::Data();
        d.staminaRemind = !d.staminaRemind;
        Game::Save::Write();
        apply(d.staminaRemind, true);
        // Called after the flag has been flipped and saved, for switching on and off alike.
        Game::Notify::ScheduleStaminaFull();
        Toast(d.staminaRemind ? "培养液恢复满时会提醒你" : "已关闭恢复提醒");
    });
}

}  // namespace Ovalisk::UI
