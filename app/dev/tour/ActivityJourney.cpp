/*
 * Plays the daily challenge and a bounty card from the menu to the payout, through the same
 * buttons and drags a player would use. Each journey first writes a save with a known start, notes
 * the coins, wins a match with PlayToWin and then compares the result dialog with the save. Most
 * progress is checked in the stored save and not just in memory, so a reward that was never
 * written fails the check. The challenge also shifts the shared clock and has to put it back.
 */
#include <cstdint>
#include <string>

#include "app/dev/tour/Journey.h"
#include "app/dev/tour/TourState.h"
#include "game/progress/Bounty.h"
#include "game/progress/Challenge.h"
#include "game/progress/Meta.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "platform/Clock.h"
#include "platform/UIText.h"
#include "ui/DesignButton.h"
#include "ui/DesignUI.h"

namespace Ovalisk::Game::Tour {

namespace {

using Platform::Node;
using UI::DesignUI;

// A whole number of days, 1,123,200,000 ms, so the time of day stays the same and only the date
// moves.
constexpr int64_t ChallengeDayOffsetMs = 13 * 86400 * 1000LL;

// Gives an empty string when the node or its text is missing, which then fails the comparison in
// the caller.
std::string TextIn(Node* parent, const std::string& name) {
    Platform::UIText* t = DesignUI::Screen::TextOf(DesignUI::Screen::FindIn(parent, name));
    return t ? t->Text() : std::string();
}

// A whole number as the dialogs write scores: thousands apart with commas.
std::string Grouped(int n) {
    const std::string digits = std::to_string(n);
    std::string s;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: 12345 gets
        // one at i = 2 with three left, giving 12,345, while 999 gets none. The number must not be
        // negative, as a minus sign would be counted as a digit.
        if (i > 0 && (digits.size() - i) % 3 == 0) s += ',';
        s += digits[i];
    }
    return s;
}

// Mid-game, with the challenge checked in yesterday and the day before: today's first win is the
// third day of the streak.
void ChallengeDueSave() {
    MidGameSave();
    SaveData& d = Save::Data();
    d.itemGiftShown = true;
    d.checkinDay = Meta::Yesterday();
    d.checkinStreak = 2;
    Save::Write();
}

// Mid-game, with today's first card on the first level and the condition to lose no cell.
void BountyDueSave() {
    MidGameSave();
    SaveData& d = Save::Data();
    d.itemGiftShown = true;
    // Called for its effect on the save, its result unused. The first card is overwritten only
    // afterwards, when the list has to hold an entry at index 0.
    Bounty::Cards();
    d.bounties[0] = Game::BountyCard{};
    d.bounties[0].level = 0;
    d.bounties[0].cond = 0;
    d.bounties[0].tier = 0;
    Save::Write();
}

// Looks at the stored document, not at Save::Data(), and is false when the document, the list or
// the entry is missing. The index must not be negative, since only the upper bound is tested.
bool StoredCardState(int idx, int state) {
    std::optional<nlohmann::json> doc = Stored();
    if (!doc || !doc->contains("bounties")) return false;
    const nlohmann::json& cards = (*doc)["bounties"];
    return cards.is_array() && static_cast<int>(cards.size()) > idx && cards[static_cast<size_t>(idx)]["state"] == state;
}

// A missing node, or one without a DesignButton, counts as not interactable too.
bool Interactable(Node* n) {
    auto* b = n ? n->GetComponent<UI::DesignButton>() : nullptr;
    return b && b->Interactable();
}

}  // namespace

void DailyChallenge(ShellHarness& h, Journey& j) {
    if (Showing(h.Shell()) == "hud") j.Check("the match is left before the challenge", LeaveByPause(h, j));
    // The journey's own day deals the player the weakest side of the field; 13 days on, the
    // player starts strongest, as a bot that plays by simple rules needs.
    Platform::Clock::Advance(ChallengeDayOffsetMs);
    // Built after the clock has moved, so that yesterday's check-in and today's match belong to
    // the same shifted calendar.
    ChallengeDueSave();
    // Read after the save was rebuilt; an earlier value would belong to the save that was just
    // replaced.
    const int coins = Save::Data().coins;
    h.Shell().ShowMenu();
    j.Check("the menu opens", j.Await(h, "menu"));
    j.Check("the challenge card taps through", h.Tap(OnScreen(h, "Entry · 每日挑战")));
    j.Check("the challenge screen opens", j.Await(h, "daily"));
    j.Check("\"开始挑战\" taps through", h.Tap(OnScreen(h, "Btn · 开始挑战")));
    j.Check("the challenge match opens its HUD", Showing(h.Shell()) == "hud");
    j.Check("the attempt is counted in the save", StoredIs("challengePlays", 1));
    j.Check("the challenge is played to its end by dragging on the field", PlayToWin(h));
    j.Check("the end opens the challenge result", j.Await(h, "dailyresult"));
    // This reference into the modal list is used only up to the tap on "完成", which leaves the
    // dialog.
    const UI::DesignUI::Screen& m = h.Shell().Modals().back().S;
    const int best = Save::Data().challengeBest;
    j.Check("the challenge is won (\"" + TextIn(m.Root, "Title") + "\")", TextIn(m.Root, "Title") == "挑战完成！");
    // The score is whatever the match gave, so the check ties dialog, memory and stored save
    // together and asks only that it is above zero.
    j.Check("the shown best is the stored best (" + TextIn(m.Root, "Value · 今日最佳") + ")",
            best > 0 && StoredIs("challengeBest", best) && TextIn(m.Root, "Value · 今日最佳") == Grouped(best));
    j.Check("today is checked in as the streak's third day",
            StoredIs("checkinDay", Meta::Today()) && StoredIs("checkinStreak", 3) &&
                TextIn(m.Root, "Value · 连续天数") == "已连续 3 天");
    // An exact sum: any other coins paid on the way would fail it as well.
    j.Check("the third day's check-in paid its coins",
            StoredIs("coins", coins + Challenge::StreakCoins(3)));
    j.Check("\"完成\" taps through to the challenge screen",
            h.Tap(OnTop(h, "Btn · 完成")) && j.Await(h, "daily"));
    // The clock is shared by the whole process, so the shift is undone for whatever runs next. No
    // path returns before this line.
    Platform::Clock::Advance(-ChallengeDayOffsetMs);
}

void BountyWon(ShellHarness& h, Journey& j) {
    BountyDueSave();
    const int coins = Save::Data().coins;
    h.Shell().ShowMenu();
    j.Check("the menu opens", j.Await(h, "menu"));
    j.Check("the bounty card taps through", h.Tap(OnScreen(h, "Entry · 赏金任务")));
    j.Check("the bounty board opens", j.Await(h, "bounty"));
    j.Check("the first card's \"前往\" taps through",
            h.Tap(DesignUI::Screen::FindIn(OnScreen(h, "Bounty 0"), "Btn · 前往关卡")));
    j.Check("the card's level opens its HUD", Showing(h.Shell()) == "hud");
    j.Check("the attempt is counted in the save", Save::Data().bounties[0].tries == 1);
    j.Check("the card's level is played to its end by dragging on the field", PlayToWin(h));
    j.Check("a win without a lost cell opens the completed card's dialog", j.Await(h, "bountydone"));
    j.Check("the card is stored as completed", StoredCardState(0, 2));
    j.Check("\"领取\" taps through", h.Tap(OnTop(h, "Btn · 领取")));
    j.Check("the claim leads back to the board",
            h.FramesUntil([&h] { return Showing(h.Shell()) == "bounty"; }, Journey::LaunchFrames));
    // Counted from before the match, so it includes any coins the win itself paid. That is why the
    // check below asks for at least the card's reward and not for exactly that.
    const int paid = Save::Data().coins - coins;
    j.Check("the card paid its coins once (+" + std::to_string(paid) + ")",
            paid >= Bounty::Coins[0] && StoredCardState(0, 3));
    h.Frames(60);
    j.Check("the claimed card cannot be played again",
            !Interactable(DesignUI::Screen::FindIn(OnScreen(h, "Bounty 0"), "Btn · 前往关卡")));
    // Opens the dialog directly, past the board's disabled button, to prove that the claimed state
    // itself blocks a second payout.
    h.Shell().ShowBountyDone(0);
    h.Frames(30);
    // coins + paid is the balance right after the first claim, so equality means that nothing was
    // added since.
    j.Check("a second claim opens nothing and pays nothing",
            Showing(h.Shell()) == "bounty" && Save::Data().coins == coins + paid);
}

}  // namespace Ovalisk::Game::Tour
