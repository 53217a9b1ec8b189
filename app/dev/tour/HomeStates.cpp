/*
 * Lists the pictures from the splash to the preparation screen, each with a name, a step that
 * brings the shell there and the design it belongs to. Many steps build on the screen, dialog or
 * save that the entry before left behind, so the order is part of the script and an entry cannot
 * be moved or run alone without its setup. A step returns false when a tap or a wait it depends on
 * fails.
 */
#include "app/dev/tour/TourState.h"

#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "game/progress/TestAdProvider.h"

namespace Ovalisk::Game::Tour {

namespace {

// Taps the preparation card of an item.
bool TapCard(ShellHarness& h, const char* item) {
    // The node's name is the prefix plus the item's shown name, as in "Card 增殖培养基". The
    // preparation screen must be the current one.
    return h.Tap(h.Shell().CurrentScreen().Root->Find(std::string("Card ") + item));
}

}  // namespace

std::vector<ShotState> HomeStates() {
    // The steps capture this by value because they run after HomeStates has returned, when a
    // reference to it would dangle. It needs an open dialog.
    auto top = [](ShellHarness& h) -> UI::DesignUI::Screen { return h.Shell().Modals().back().S; };
    return {
        {"splash_start", [](ShellHarness& h) { h.Frames(1); return true; }, "splash"},
        {"splash_loading", [](ShellHarness& h) { h.Frames(36); return true; }, "splash"},
        {"privacy",
         [](ShellHarness& h) {
             // Waits up to 600 frames for the splash to give way; the frames after it only let the
             // dialog settle and do not change the result.
             const bool shown = h.FramesUntil([&] { return Showing(h.Shell()) == "privacy"; }, 600);
             h.Frames(SettleFrames);
             return shown;
         },
         "privacy"},
        {"privacy_refused", [top](ShellHarness& h) { return h.Tap(top(h).Find("不同意")); }, "privacy"},
        {"terms_service", [top](ShellHarness& h) {
             // The terms open over the consent dialog and stay there, so the next entry's top
             // dialog is the terms, with the tab it taps.
             const bool ok = h.Tap(top(h).Find("Link 《用户协议》"));
             h.Frames(SettleFrames);
             return ok;
         }, "terms"},
        {"terms_privacy", [top](ShellHarness& h) { return h.Tap(top(h).Find("Tab 隐私政策")); }, "terms"},
        {"menu_fresh",
         [top](ShellHarness& h) {
             // Closes the terms first. Otherwise the agree button would be searched for in the
             // terms and not in the consent dialog below.
             h.PressBack();
             const bool ok = h.Tap(top(h).Find("同意并进入"));
             h.Frames(SettleFrames * 2);
             return ok;
         },
         "menu"},
        {"menu_midgame", [](ShellHarness& h) {
             // The save is replaced before the menu is shown, so that the menu opens on the new
             // progress.
             MidGameSave();
             h.Shell().ShowMenu();
             h.Frames(SettleFrames * 2);
             return true;
         }, "menu"},
        {"menu_finished", [](ShellHarness& h) {
             FinishedSave();
             h.Shell().ShowMenu();
             h.Frames(SettleFrames * 2);
             return true;
         }, "menu"},
        {"exit", [](ShellHarness& h) {
             h.PressBack();
             h.Frames(SettleFrames);
             return true;
         }, "exit"},
        {"toast", [](ShellHarness& h) {
             // Closes the exit dialog of the entry before, so the toast is pictured over the bare
             // menu.
             h.PressBack();
             h.Shell().Toast("通关第 10 关解锁每日挑战");
             h.Frames(SettleFrames);
             return true;
         }, "menu"},
        {"test_ad", [](ShellHarness& h) {
             TestAdProvider::Overlay([](bool) {});
             h.Frames(SettleFrames);
             return true;
         }, "menu"},
        {"levels_fresh", [](ShellHarness& h) {
             // The toast and the test ad were put over the menu just before; 200 frames pass
             // before the map opens.
             h.Frames(200);
             FreshSave();
             h.Shell().ShowLevels(-1);
             return Settle(h);
         }, "levels"},
        {"levels_midgame", [](ShellHarness& h) {
             MidGameSave();
             h.Shell().ShowLevels(-1);
             return Settle(h);
         }, "levels"},
        {"levels_short_of_stars", [](ShellHarness& h) {
             ShortOfStarsSave();
             h.Shell().ShowLevels(-1);
             return Settle(h);
         }, "levels"},
        {"levels_complete", [](ShellHarness& h) {
             FinishedSave();
             h.Shell().ShowLevels(-1);
             return Settle(h);
         }, "levels"},
        {"chapter_unlocked", [](ShellHarness& h) {
             NewChapterSave();
             // Passes 0 where the other map entries pass -1, and the chapter dialog is expected on
             // top instead of the map.
             h.Shell().ShowLevels(0);
             return Settle(h, 60);
         }, "chapter"},
        {"prep_empty", [](ShellHarness& h) {
             FreshSave();
             // Set after FreshSave, which would otherwise replace these values. Index 5 is level
             // 6, the last one unlocked.
             Save::Data().itemGiftShown = true;
             Save::Data().unlocked = 6;
             h.Shell().ShowPrep(5);
             return Settle(h);
         }, "prep"},
        {"prep_two_items", [](ShellHarness& h) {
             ItemsSave();
             h.Shell().ShowPrep(9);
             h.Frames(SettleFrames);
             // The second card is tapped only if the first tap worked.
             const bool ok = TapCard(h, "增殖培养基") && TapCard(h, "荧光显影");
             return ok && Settle(h);
         }, "prep"},
        {"prep_skip_checked", [](ShellHarness& h) {
             // Sets up nothing itself: it ticks the box on the preparation screen left open by the
             // entry before.
             const bool ok = h.Tap(h.Shell().CurrentScreen().Find("Checkbox · 以后直接开打"));
             return ok && Settle(h, SettleFrames);
         }, "prep"},
    };
}

}  // namespace Ovalisk::Game::Tour
