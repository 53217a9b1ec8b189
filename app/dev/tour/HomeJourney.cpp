/*
 * Drives the shell with taps and back presses through both launches, the back key, saving in the
 * background, the level map, the preparation screen and the way out, and logs a check for each
 * step. Most chapters start and end on the menu, so each relies on where the one before left the
 * shell. A failed check is counted, and the chapter usually goes on to its next step. The checks
 * on consent, coins and spent stamina read the stored document, not the game's memory.
 */
#include "app/dev/tour/Journey.h"

#include <algorithm>

#include "app/dev/tour/TourState.h"
#include "core/Fac.h"
#include "core/Levels.h"
#include "core/World.h"
#include "game/match/GameView.h"
#include "game/progress/Items.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "platform/PreferenceStore.h"
#include "platform/UIText.h"

namespace Ovalisk::Game::Tour {

using UI::App;

// A missing document and one that does not parse both give nullopt, so StoredIs answers false for
// either, just as it does for a different value.
std::optional<nlohmann::json> Stored() {
    std::optional<std::string> text = Platform::PreferenceStore::Get(Save::Key);
    if (!text) return std::nullopt;
    // The last argument turns exceptions off; broken text comes back as a discarded value instead
    // of throwing.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) return std::nullopt;
    return doc;
}

// The row is looked up by one fixed node name for every toast, so only the pill's text tells
// toasts apart, and it must match exactly. A child that is already destroyed but still in the
// layer does not count.
bool Toasting(ShellHarness& h, const std::string& text) {
    Platform::Node* layer = h.Shell().ModalLayer();
    for (size_t i = 0; i < layer->ChildCount(); ++i) {
        Platform::Node* row = layer->Child(i)->Find("Toast · 培养液已返还");
        Platform::UIText* label = row ? UI::DesignUI::Screen::TextOf(row->Find("Pill")) : nullptr;
        if (label && label->Text() == text && !layer->Child(i)->IsDestroyed()) return true;
    }
    return false;
}

void Journey::Check(const std::string& step, bool ok) {
    _log << (ok ? "ok    " : "FAIL  ") << step << "\n";
    // Flushed after each line, so the log still holds the last step reached if the run crashes or
    // hangs.
    _log.flush();
    if (!ok) ++_failures;
}

bool Journey::Await(ShellHarness& h, const std::string& design) {
    // The answer is settled here: the 20 frames below run even after a timeout and do not change
    // it.
    const bool shown = h.FramesUntil([&] { return Showing(h.Shell()) == design; }, Journey::LaunchFrames);
    h.Frames(20);
    return shown;
}

// Needs a running match with no dialog over it, since the back press has to open the pause. Only
// the arrival on the level map is returned; the two steps before it are logged here and do not
// stop the rest when they fail.
bool LeaveByPause(ShellHarness& h, Journey& j) {
    h.PressBack();
    j.Check("back in the match pauses it", Showing(h.Shell()) == "pause");
    j.Check("the pause's menu button taps through", h.Tap(OnTop(h, "返回菜单")));
    return j.Await(h, "levels");
}

void FirstLaunch(ShellHarness& h, Journey& j) {
    j.Check("first launch opens the splash", Showing(h.Shell()) == "splash");
    j.Check("the splash hands over to the consent dialog", j.Await(h, "privacy"));
    j.Check("a demo match runs behind the consent dialog", h.Shell().View() && h.Shell().View()->Demo());
    // Fetches the topmost dialog anew at each call, so the steps after the refusal read the dialog
    // as it is by then. At least one dialog must be open.
    auto top = [&] { return h.Shell().Modals().back().S; };
    j.Check("refusing once taps through", h.Tap(top().Find("不同意")));
    j.Check("one refusal keeps the dialog, reworded",
            Showing(h.Shell()) == "privacy" && h.Shell().Refusals() == 1 && !h.QuitAsked() &&
                top().Text("Title") && top().Text("Title")->Text() == "需要你的同意才能继续游戏");
    // Also holds while there is no save document at all, because StoredIs is false then.
    j.Check("consent is not stored while refused", !StoredIs("consent", true));
    j.Check("agreeing taps through", h.Tap(top().Find("同意并进入")));
    j.Check("agreeing opens the menu", j.Await(h, "menu") && h.Shell().Modals().empty());
    j.Check("consent is in the save document", StoredIs("consent", true));
}

void SecondLaunch(ShellHarness& h, Journey& j) {
    j.Check("the second launch opens the splash", Showing(h.Shell()) == "splash");
    const bool menu = h.FramesUntil([&] { return Showing(h.Shell()) == "menu"; }, Journey::LaunchFrames);
    j.Check("the second launch goes from the splash straight to the menu", menu);
    j.Check("no consent dialog on the second launch", h.Shell().Modals().empty());
}

void BackKey(ShellHarness& h, Journey& j) {
    h.PressBack();
    j.Check("back on the menu opens the exit dialog", Showing(h.Shell()) == "exit");
    // Stacks a second dialog over the exit dialog, so that the next back press can show that it
    // closes one and not both.
    h.Shell().ShowTerms(0);
    h.Frames(20);
    j.Check("two dialogs open", h.Shell().Modals().size() == 2);
    h.PressBack();
    j.Check("back closes only the top dialog", h.Shell().Modals().size() == 1 && Showing(h.Shell()) == "exit");
    h.PressBack();
    j.Check("back again closes the exit dialog", h.Shell().Modals().empty() && Showing(h.Shell()) == "menu");
    j.Check("nothing asked to quit", !h.QuitAsked());
}

void Background(ShellHarness& h, Journey& j) {
    // Changed in memory only, without Save::Write. The check before going to the background proves
    // that the value was not stored earlier, so finding it afterwards means that the switch wrote
    // it.
    Save::Data().coins = 4321;
    j.Check("an unsaved change is not stored yet", !StoredIs("coins", 4321));
    h.SendToBackground();
    j.Check("going to the background writes the save", StoredIs("coins", 4321));
}

void LevelMap(ShellHarness& h, Journey& j) {
    j.Check("the menu's level map pill taps through", h.Tap(OnScreen(h, "Pill · 关卡选择")));
    j.Check("the level map opens", j.Await(h, "levels"));
    // Read before the level is tapped, as the value to compare with once the match has started.
    const int stamina = Save::Data().stamina;
    j.Check("level 1 taps through", h.Tap(OnScreen(h, "Level 1")));
    const auto& match = h.Shell().CurrentMatch();
    // Levels count from 0 in the match, so level 1 is 0 here and level 13 is 12 in Preparation.
    j.Check("level 1 starts without preparation", match && match->Level == 0 && h.Shell().ScreenName() == "hud");
    j.Check("the match runs in the field", h.Shell().View() && !h.Shell().View()->Demo());
    j.Check("the first levels cost no stamina", Save::Data().stamina == stamina);
    j.Check("the pause leaves the match for the level map", LeaveByPause(h, j));
    h.PressBack();
    j.Check("back on the level map opens the menu", j.Await(h, "menu"));
}

void Preparation(ShellHarness& h, Journey& j) {
    SaveData& d = Save::Data();
    // Unlocking 13 levels with stars for the first 12 makes level 13 the next one to play, which
    // is the level the start pill has to open.
    d.unlocked = 13;
    d.stars.assign(12, 2);
    d.itemGiftShown = true;
    d.items = {2, 1, 0, 3, 1, 0};
    Save::Write();
    h.Shell().ShowMenu();
    h.Frames(30);
    j.Check("the start pill taps through", h.Tap(OnScreen(h, "Pill · 开始游戏")));
    j.Check("level 13 opens its preparation", j.Await(h, "prep"));
    j.Check("the first item is equipped", h.Tap(OnScreen(h, "Card 增殖培养基")));
    j.Check("the second item is equipped", h.Tap(OnScreen(h, "Card 荧光显影")));
    // Kept for the check after the third tap as well, so the preparation screen must stay open
    // until then.
    Platform::UIText* counter = h.Shell().CurrentScreen().Text("Value · 已选数量");
    j.Check("two items are chosen", counter && counter->Text() == "已选 2 / 2");
    j.Check("a third item taps through", h.Tap(OnScreen(h, "Card 冰封抑菌")));
    // Both halves matter: the toast shows that the tap was answered, the unchanged counter that
    // the item was not added.
    j.Check("a third item is refused with its toast",
            Toasting(h, "每局最多带 2 个道具") && counter && counter->Text() == "已选 2 / 2");
    j.Check("the start button taps through", h.Tap(OnScreen(h, "Btn · 开始战斗")));
    const auto& match = h.Shell().CurrentMatch();
    j.Check("the match starts with both items", match && match->Level == 12 && match->Items.size() == 2);
    // One of each is spent from the stock seeded above: 2 becomes 1 and 3 becomes 2.
    j.Check("the items are used up", Game::Items::Have(Game::Items::Boost) == 1 && Game::Items::Have(Game::Items::Scout) == 2);
    // Counts on five points before the start; this chapter does not set the stamina itself.
    j.Check("a stamina point is spent and stored", StoredIs("stamina", 4));
    bool boosted = h.Shell().View() != nullptr;
    if (boosted) {
        const Core::LevelDef& def = Core::Levels::All()[12];
        const auto cells = h.Shell().View()->World()->Cells;
        for (size_t i = 0; i < def.Cells.size(); ++i) {
            // The world's cells are matched to the level's by index. A cell defined with 30 energy
            // and a maximum of 100 must have at least 49; with a maximum of 40 the bonus is
            // capped, and 39 is enough.
            if (def.Cells[i].F == Core::Fac::Player)
                boosted = boosted && cells[i].Energy >= std::min(cells[i].Max(), def.Cells[i].E + 20) - 1;
        }
    }
    j.Check("the player's cells start 20 stronger", boosted);
    j.Check("the pause leaves the match", LeaveByPause(h, j));
    // Leaving the match ends on the level map, so the menu is opened directly for whatever comes
    // next.
    h.Shell().ShowMenu();
    h.Frames(30);
}

// Gets to the menu from wherever the run stopped: a match is left through its pause and the level
// map, and anything else that is not the menu is replaced by it. Only from there does back ask
// about leaving.
void Leave(ShellHarness& h, Journey& j) {
    if (Showing(h.Shell()) == "hud") {
        j.Check("the last match is left", LeaveByPause(h, j));
        h.PressBack();
        j.Check("back on the level map opens the menu before leaving", j.Await(h, "menu"));
    }
    if (Showing(h.Shell()) != "menu") {
        h.Shell().ShowMenu();
        j.Check("the menu opens for leaving", j.Await(h, "menu"));
    }
    h.PressBack();
    const bool asked = Showing(h.Shell()) == "exit";
    j.Check("back on the menu asks whether to leave", asked);
    // Without the exit dialog on top there is no quit button to tap, so the remaining checks are
    // skipped.
    if (!asked) return;
    j.Check("leaving taps through", h.Tap(OnTop(h, "退出")));
    h.Frames(30);
    j.Check("\"退出\" quits the game", h.QuitAsked());
}

}  // namespace Ovalisk::Game::Tour
