/*
 * Lists the pictures of the bounty board and its dialogs, each from a save whose cards are set to
 * given attempts and states. BountySave writes the save and must run before the board is opened,
 * since the screen is built from it. Two states depend on the one before them: the refresh offer
 * taps a card on the board already open, and the claimed board taps the button of the dialog
 * already open.
 */
#include <array>

#include "app/dev/tour/TourState.h"
#include "game/progress/Ads.h"
#include "game/progress/Bounty.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"

namespace Ovalisk::Game::Tour {

namespace {

// State is 0 for an open card, 1 for one tried without success, 2 for a completed one and 3 for a
// claimed one. A card with all its attempts spent has no state of its own: it is {5, 1}.
struct CardSeed {
    int Tries;
    int State;
};

// The board reached mid-game with today's three cards at these attempts and states.
void BountySave(const std::array<CardSeed, Bounty::TierCount>& seeds) {
    MidGameSave();
    SaveData& d = Save::Data();
    d.itemGiftShown = true;
    d.daily.clear();
    Bounty::Cards();
    // Bounded by both lists, so a save with fewer cards than seeds is not written past its end.
    for (size_t i = 0; i < seeds.size() && i < d.bounties.size(); ++i) {
        d.bounties[i].tries = seeds[i].Tries;
        d.bounties[i].state = seeds[i].State;
    }
    Save::Write();
}

bool OpenBoard(ShellHarness& h) {
    h.Shell().ShowBounty();
    return Settle(h);
}

bool OpenDone(ShellHarness& h, int idx) {
    h.Shell().ShowBountyDone(idx);
    return Settle(h);
}

}  // namespace

std::vector<ShotState> BountyStates() {
    return {
        {"bounty_open_tried_done",
         [](ShellHarness& h) {
             // The last toast of the states before runs out first.
             h.Frames(150);
             BountySave({CardSeed{0, 0}, CardSeed{2, 1}, CardSeed{3, 2}});
             return OpenBoard(h);
         },
         "bounty"},
        {"bounty_claimed_exhausted_open",
         [](ShellHarness& h) {
             BountySave({CardSeed{2, 3}, CardSeed{5, 1}, CardSeed{0, 0}});
             return OpenBoard(h);
         },
         "bounty"},
        {"bounty_refresh_offer",
         [](ShellHarness& h) {
             // The card out of attempts can still be swapped for a new one.
             const bool ok = h.Tap(UI::DesignUI::Screen::FindIn(OnScreen(h, "Bounty 1"), "Btn · 看广告刷新"));
             return ok && Settle(h, SettleFrames);
         },
         "adreward"},
        {"bounty_done",
         [](ShellHarness& h) {
             // Closes the refresh offer left open by the state before.
             h.PressBack();
             BountySave({CardSeed{1, 1}, CardSeed{2, 1}, CardSeed{3, 2}});
             // Index 2 is the one card seeded as completed, which is what the dialog is about.
             return OpenBoard(h) && OpenDone(h, 2);
         },
         "bountydone"},
        {"bounty_done_no_double",
         [](ShellHarness& h) {
             h.PressBack();
             BountySave({CardSeed{1, 2}, CardSeed{2, 1}, CardSeed{3, 3}});
             // Uses up the day's doubling ads by counting one for each that the limit allows, so
             // the dialog appears without that choice.
             for (int i = 0; i < Ads::Limit(AdSlot::BountyDouble); ++i) Ads::Count(AdSlot::BountyDouble);
             return OpenBoard(h) && OpenDone(h, 0);
         },
         "bountydone"},
        {"bounty_claimed",
         [](ShellHarness& h) {
             // Claims card 0, which the state before seeded as completed and left in its dialog.
             const bool ok = h.Tap(OnTop(h, "Btn · 领取"));
             h.Frames(40);
             return ok;
         },
         "bounty"},
    };
}

}  // namespace Ovalisk::Game::Tour
