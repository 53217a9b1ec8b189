#include "app/dev/tour/TourState.h"

#include "core/Cell.h"
#include "core/Fac.h"
#include "core/Levels.h"
#include "core/World.h"
#include "game/match/GameView.h"
#include "game/progress/Bounty.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"

namespace Ovalisk::Game::Tour {

namespace {

// The level of the plain HUD pictures (shown as level 13) and of the opening hint, whose hint
// is one of the longest.
constexpr int HudLevel = 12;
constexpr int HintLevel = 3;
// The silver card, made to carry "全程不超过 2 条触手", the condition with a warning before it breaks.
constexpr int BountyCard = 1;
constexpr int TentacleCondition = 2;

// Starts a match as the map would and builds its HUD over it.
bool Play(ShellHarness& h, UI::App::Match m) {
    UI::App& app = h.Shell();
    app.BeginMatch(std::move(m));
    if (!app.CurrentMatch() || !app.View()) return false;
    app.BuildHud(*app.CurrentMatch());
    return true;
}

bool PlayLevel(ShellHarness& h, int level, bool aid = false) {
    UI::App::Match m;
    m.Level = level;
    m.Aid = aid;
    return Play(h, std::move(m));
}

bool PlayBounty(ShellHarness& h) {
    MidGameSave();
    Bounty::Cards();
    Save::Data().bounties[BountyCard].cond = TentacleCondition;
    Save::Write();
    UI::App::Match m;
    m.Mode = UI::App::Match::BountyMode;
    m.BountyIdx = BountyCard;
    return Play(h, std::move(m));
}

// Sends `n` more tentacles out of the player's strongest cell, filled up so that its tier has the
// slots for them.
bool Reach(ShellHarness& h, int n) {
    Core::World* world = h.Shell().View() ? h.Shell().View()->World() : nullptr;
    if (!world) return false;
    Core::Cell* src = nullptr;
    for (Core::Cell& c : world->Cells) {
        if (c.Faction == Core::Fac::Player && (!src || c.Energy > src->Energy)) src = &c;
    }
    if (!src) return false;
    src->Energy = src->Max();
    src->UpdateTier(true);
    int made = 0;
    for (Core::Cell& c : world->Cells) {
        if (made == n) break;
        if (&c != src && world->CreateTentacle(*src, c, Core::Fac::Player) == Core::CreateResult::Ok) ++made;
    }
    return made == n;
}

}  // namespace

std::vector<ShotState> HudStates() {
    return {
        {"hud_start", [](ShellHarness& h) {
             MidGameSave();
             return PlayLevel(h, HudLevel) && Settle(h, SettleFrames * 3);
         }, "hud"},
        {"hud_hint_tip", [](ShellHarness& h) {
             MidGameSave();
             if (!PlayLevel(h, HintLevel)) return false;
             h.Shell().ShowHintTip(h.Shell().CurrentScreen(), Core::Levels::All()[HintLevel].Hint.value_or(""));
             return Settle(h, SettleFrames * 4);
         }, "hud"},
        {"hud_aid", [](ShellHarness& h) {
             MidGameSave();
             return PlayLevel(h, HudLevel, true) && Settle(h, SettleFrames * 3);
         }, "hud"},
        {"hud_bounty_met", [](ShellHarness& h) { return PlayBounty(h) && Settle(h, SettleFrames * 3); }, "hud"},
        {"hud_bounty_at_risk", [](ShellHarness& h) { return Reach(h, 2) && Settle(h, SettleFrames); }, "hud"},
        {"hud_bounty_broken", [](ShellHarness& h) { return Reach(h, 1) && Settle(h, SettleFrames * 2); }, "hud"},
        {"pause", [](ShellHarness& h) {
             MidGameSave();
             if (!PlayLevel(h, HudLevel)) return false;
             h.Frames(200);
             return h.Tap(OnScreen(h, "Pause")) && Settle(h);
         }, "pause"},
    };
}

}  // namespace Ovalisk::Game::Tour
