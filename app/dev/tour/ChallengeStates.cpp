/*
 * Lists the pictures of the daily challenge: the screen at several streaks and attempt counts, its
 * ad offer and lock, the three results, and the entry cards on the menu and the level list.
 * ChallengeSave gives most of them a known start, and the screen is opened after it. Matches are
 * started through the real buttons, but their end is reported directly with ShowChallengeResult,
 * so nothing has to be played out. Several states continue in the dialog that the one before them
 * left open.
 */
#include "app/dev/tour/TourState.h"

#include "game/progress/Meta.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"

namespace Ovalisk::Game::Tour {

namespace {

// The challenge opened (MidGameSave) with `streak` check-ins up to yesterday, `plays` attempts
// spent today and `bonus` bought with ads.
void ChallengeSave(int streak, int plays, int bonus) {
    MidGameSave();
    SaveData& d = Save::Data();
    d.itemGiftShown = true;
    d.checkinStreak = streak;
    // A streak needs yesterday as its last day to go on today; without a streak there is no day to
    // name.
    d.checkinDay = streak > 0 ? Meta::Yesterday() : "";
    d.challengeDay = Meta::Today();
    d.challengePlays = plays;
    d.challengeBonus = bonus;
    Save::Write();
}

bool OpenChallenge(ShellHarness& h) {
    h.Shell().ShowChallenge();
    return Settle(h);
}

// A challenge match started through the screen's own button.
bool StartChallenge(ShellHarness& h) {
    const bool tapped = h.Tap(OnScreen(h, "Btn · 开始挑战"));
    h.Frames(30);
    // The tap alone proves little, so the running match must also be a daily one.
    return tapped && h.Shell().CurrentMatch() && h.Shell().CurrentMatch()->Mode == UI::App::Match::Daily;
}

}  // namespace

std::vector<ShotState> ChallengeStates() {
    return {
        {"challenge_free_day1", [](ShellHarness& h) {
             // The last toast of the states before runs out first.
             h.Frames(150);
             ChallengeSave(0, 0, 0);
             return OpenChallenge(h);
         }, "daily"},
        {"challenge_bonus_day4", [](ShellHarness& h) {
             // Three check-ins up to yesterday make today the fourth day. All three free attempts
             // are spent, and the one bought with an ad is still left.
             ChallengeSave(3, 3, 1);
             return OpenChallenge(h);
         }, "daily"},
        {"challenge_used_up_day7", [](ShellHarness& h) {
             // The same three attempts without a bonus leave none, which brings up the ad button
             // that the next state taps.
             ChallengeSave(6, 3, 0);
             return OpenChallenge(h);
         }, "daily"},
        {"challenge_ad_offer", [](ShellHarness& h) {
             const bool ok = h.Tap(OnScreen(h, "Btn · 看广告加次数"));
             return ok && Settle(h, SettleFrames);
         }, "adreward"},
        {"challenge_locked", [](ShellHarness& h) {
             // Closes the ad offer of the state before, so that the challenge screen is on top
             // again.
             h.PressBack();
             ShortOfStarsSave();
             Save::Data().unlocked = 4;
             return OpenChallenge(h);
         }, "daily"},
        {"challenge_result_new_best", [](ShellHarness& h) {
             ChallengeSave(2, 0, 0);
             // Set in memory after ChallengeSave has written the file. It must be in place before
             // the result is shown, since the result is compared with it.
             Save::Data().challengeBest = 2400;
             const bool ok = OpenChallenge(h) && StartChallenge(h);
             h.Shell().ShowChallengeResult(true, 100.4f);
             h.Frames(110);
             return ok;
         }, "dailyresult"},
        {"challenge_result_below_best", [](ShellHarness& h) {
             // Won again today, without beating the morning's score.
             Save::Data().challengeBest = 99999;
             // The button belongs to the result dialog still open from the state before and starts
             // a new match for the next result.
             const bool ok = h.Tap(OnTop(h, "Btn · 再挑战"));
             h.Frames(30);
             h.Shell().ShowChallengeResult(true, 150);
             h.Frames(110);
             return ok;
         }, "dailyresult"},
        {"challenge_result_lost", [](ShellHarness& h) {
             const bool ok = h.Tap(OnTop(h, "Btn · 再挑战"));
             h.Frames(30);
             h.Shell().ShowChallengeResult(false, 80);
             h.Frames(110);
             return ok;
         }, "dailyresult"},
        {"menu_cards_locked", [](ShellHarness& h) {
             FreshSave();
             Save::Data().unlocked = 4;
             h.Shell().ShowMenu();
             return Settle(h);
         }, "menu"},
        {"menu_cards_unlocked", [](ShellHarness& h) {
             ChallengeSave(2, 1, 0);
             Save::Data().challengeBest = 3340;
             h.Shell().ShowMenu();
             return Settle(h);
         }, "menu"},
        {"levels_entry_locked", [](ShellHarness& h) {
             FreshSave();
             Save::Data().unlocked = 4;
             h.Shell().ShowLevels(-1);
             Settle(h);
             // Taps the locked entry on purpose: the level list is expected to stay on top instead
             // of the challenge.
             const bool ok = h.Tap(OnScreen(h, "Entry · 每日挑战"));
             return ok && Settle(h, SettleFrames);
         }, "levels"},
    };
}

}  // namespace Ovalisk::Game::Tour
