/*
 * Takes a level from the request to a running match. StartLevel checks the index and the stamina
 * and may hand over to the preparation screen. BeginMatch pays for the match with a bounty
 * attempt, a daily attempt or stamina, uses up the items, stores the match in _match and builds
 * the world from that stored copy. Aid runs beside this: BindAidCard sets _aidLevel after a
 * granted ad, StartLevel turns it into the match's Aid flag, and BeginMatch weakens the enemies
 * and clears it.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "app/shell/App.h"
#include "core/AIController.h"
#include "core/Cell.h"
#include "core/Chapters.h"
#include "core/Fac.h"
#include "core/Levels.h"
#include "core/World.h"
#include "game/match/Feedback.h"
#include "game/match/GameView.h"
#include "game/progress/Ads.h"
#include "game/progress/Bounty.h"
#include "game/progress/Challenge.h"
#include "game/progress/Items.h"
#include "game/progress/Meta.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "game/progress/Stamina.h"
#include "platform/UICanvasGroup.h"
#include "platform/UIRect.h"
#include "ui/DesignButton.h"
#include "ui/Ease.h"

namespace Ovalisk::UI {

using Platform::Node;

namespace {

// Level indices start at zero, so 5 is the sixth level.
constexpr int FirstPrepLevel = 5;
constexpr float BoostEnergy = 20;
constexpr float AidSlow = 1.4f;
constexpr float AidEnemyShare = 0.6f;

bool Has(const std::vector<int>& items, int id) {
    return std::find(items.begin(), items.end(), id) != items.end();
}

}  // namespace

bool App::PrepEnabled(int idx) {
    return idx >= FirstPrepLevel && !Game::Save::Data().skipPrep;
}

// Without stamina nothing starts: the stamina panel explains and refills, and starts the level
// itself once there is stamina again.
void App::StartLevel(int idx, bool quick) {
    if (idx < 0 || idx >= Core::Levels::Count) return;
    if (Game::Stamina::Costs(idx) && Game::Stamina::Value() <= 0) {
        // The callback comes back through StartLevel with the same quick flag, so the stamina and
        // preparation checks run again.
        ShowStaminaPanel(idx, [this, idx, quick] { StartLevel(idx, quick); });
        return;
    }
    if (!quick && PrepEnabled(idx)) {
        ShowPrep(idx);
        return;
    }
    Match m;
    m.Level = idx;
    // The flag is only read here. BeginMatch clears _aidLevel once stamina is spent, so a start
    // that stops earlier keeps the aid.
    m.Aid = idx == _aidLevel;
    BeginMatch(std::move(m));
}

// The price comes first: each early return leaves before an item is used or _match is replaced, so
// a refused start costs no items and keeps the current match.
void App::BeginMatch(Match m) {
    if (m.Mode == Match::BountyMode) {
        if (!Game::Bounty::TryStart(m.BountyIdx)) {
            Toast("这张赏金令的尝试次数用完了");
            ShowBounty();
            return;
        }
        // The attempt is counted on today's card; the match keeps that card to the end.
        m.Day = Game::Meta::Today();
        m.Card = Game::Bounty::Cards()[static_cast<size_t>(m.BountyIdx)];
        m.Level = m.Card.level;
        m.Def = Core::Levels::All()[static_cast<size_t>(m.Level)];
    } else if (m.Mode == Match::Daily) {
        if (!Game::Challenge::TryStart()) {
            ShowChallenge();
            return;
        }
        // The attempt belongs to the day it was counted on, even when it ends after midnight.
        if (m.Day.empty()) m.Day = Game::Meta::Today();
        m.Def = Game::Challenge::TodayLevel();
    } else {
        if (m.Level < 0 || m.Level >= Core::Levels::Count) return;
        if (!Game::Stamina::TrySpend(m.Level)) {
            // The callback holds the whole match by value, so the chosen items and the aid flag
            // survive until stamina is back.
            ShowStaminaPanel(m.Level, [this, m] { BeginMatch(m); });
            return;
        }
        m.Spent = Game::Stamina::SpentThisMatch();
        m.Def = Core::Levels::All()[static_cast<size_t>(m.Level)];
        if (m.Aid) {
            // AidVersion returns a changed copy, so the shared level table keeps its numbers.
            // Setting -1, which matches no level, makes the aid last for one match.
            m.Def = AidVersion(m.Def);
            _aidLevel = -1;
        }
    }
    for (int id : m.Items) {
        // Items listed in Trial work in the match but are not taken from the stock.
        if (!m.Trial.contains(id)) Game::Items::Use(id);
    }
    if (m.Level >= 0) _level = m.Level;
    _match = m;

    CloseAllModals();
    // The world gets the Def inside _match, not the one in the local m, which ends with this call.
    SetWorld(&_match->Def, false);
    Game::GameView* view = View();
    Core::World& world = *view->World();
    if (m.Mode == Match::Daily) Game::Challenge::ApplyRules(world);
    const bool boost = Has(m.Items, Game::Items::Boost);
    if (boost) {
        for (Core::Cell& c : world.Cells) {
            if (c.Faction != Core::Fac::Player) continue;
            // The bonus stops at the cell's maximum: with a maximum of 50, 40 becomes 50 and not
            // 60.
            c.Energy = std::min(c.Max(), c.Energy + BoostEnergy);
            c.UpdateTier(true);
        }
    }
    const bool scout = Has(m.Items, Game::Items::Scout);
    for (const auto& ai : view->AIs()) {
        if (ai->Faction == Core::Fac::Player) continue;
        if (m.Aid) ai->SlowK = AidSlow;
        if (scout) {
            ai->Telegraph = true;
            ai->OnIntent.Subscribe([view](Core::Cell& src, Core::Cell& dst) { view->AddIntent(src, dst); });
        }
    }
    const Screen hud = BuildHud(*_match);
    view->OnEnded.Subscribe([this](int r, float time) { OnMatchEnded(r, time); });
    // At most one of these shows. The first match that fits wins: the tutorial, then the daily
    // rules, then the level's own hint, which bounty matches can show too.
    if (m.Mode == Match::Main && m.Level == 0 && !Game::Save::Data().tutorialDone)
        StartTutorial(hud);
    else if (m.Mode == Match::Daily)
        ShowHintTip(hud, RulesText());
    else if (m.Def.Hint && !m.Def.Hint->empty())
        ShowHintTip(hud, *m.Def.Hint);
    if (boost) Toast("增殖培养基：己方细胞 +20 兵");
}

Core::LevelDef App::AidVersion(const Core::LevelDef& d) {
    Core::LevelDef aid = d;
    for (Core::CellDef& c : aid.Cells) {
        // Red and Orange cells keep 60 % of their energy, rounded to a whole number and at least
        // 1: 30 becomes 18, and 1 gives 0.6, which rounds to 1. Other factions stay as they are.
        if (c.F == Core::Fac::Red || c.F == Core::Fac::Orange) c.E = std::max(1.0f, std::nearbyint(c.E * AidEnemyShare));
    }
    return aid;
}

void App::BindAidCard(const Screen& m) {
    Node* card = m.Find("Help Card · 援助菌株");
    if (!card) return;
    Screen::SetTextIn(Screen::FindIn(card, "Tag"), "T",
                      "连败 " + std::to_string(Game::Save::Data().lossStreak) + " 次 · 可选");
    Anim::RiseIn(card, 0.5f, 40, 0.35f);
    Node* retry = FindPrefix(m, "Btn · 再来一次");
    if (!retry) retry = m.Find("再来一次");
    Platform::NodeRef retryRef = retry ? retry->Ref() : Platform::NodeRef();
    Node* accept = m.Find("Btn · 看广告启用援助");
    DesignButton* button = DesignButton::Make(accept, nullptr);
    if (button) {
        // The ad can end after the card is gone, so the callbacks hold node references and test
        // acceptRef before they touch the button.
        Platform::NodeRef acceptRef = accept->Ref();
        button->OnClick = [this, button, acceptRef, retryRef] {
            // Another ad still loading would swallow this request and leave the button dead.
            if (Game::Ads::Busy()) return;
            // Switched off before the ad starts, so a second tap cannot ask again. Only an ad that
            // was not granted switches it back on.
            button->SetInteractable(false);
            Game::Ads::Show(Game::AdSlot::Aid, [this, button, acceptRef, retryRef](Game::AdResult r) {
                if (!acceptRef) return;
                if (!Game::Ads::Granted(r)) {
                    button->SetInteractable(true);
                    return;
                }
                _aidLevel = _level;
                Screen::SetTextIn(acceptRef.Get(), "Label", "援助已就绪 · 下一局生效");
                if (Game::Feedback::I) Game::Feedback::I->Connect();
                if (Node* again = retryRef.Get()) {
                    Anim::To(again, 0.5f, [again](float k) {
                        // One full sine wave: the scale reaches 1.08 at a quarter, 0.92 at three
                        // quarters and ends at 1 again.
                        const float s = 1 + 0.08f * std::sin(2 * std::numbers::pi_v<float> * k);
                        again->LocalScale = {s, s, 1};
                    }, Ease::Linear);
                }
            });
        };
    }
    DesignButton::Make(m.Find("Btn · 不用了"), [card] {
        Platform::UICanvasGroup* group = Anim::Group(card);
        // Stops taking taps at once, while the card is still fading out; it is deactivated when
        // the fade ends.
        group->BlocksRaycasts = false;
        Anim::To(card, 0.25f, [group](float k) { group->Alpha = 1 - k; }, Ease::OutQuad, 0,
                 [card] { card->SetActive(false); });
    });
}

}  // namespace Ovalisk::UI
