/*
 * Produces the tour's pictures of the revive offer and of won and lost matches. Each state starts
 * a real match, holds it still and then asks the shell for the result with a chosen time; the
 * revive state instead lets the match run to its end. The states build on each other's save: the
 * two-star win and the loss with aid seed nothing themselves, so the order of the list matters.
 */
#include "app/dev/tour/TourState.h"

#include "core/Cell.h"
#include "core/Fac.h"
#include "core/Levels.h"
#include "core/World.h"
#include "game/match/GameView.h"
#include "game/progress/Items.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"

namespace Ovalisk::Game::Tour {

namespace {

// Starts a main-line match of `level` and holds it still, so the field under the dialog stays put.
GameView* Play(ShellHarness& h, int level) {
    // The match gets two frames before its view is fetched and paused. The view can be null, and
    // callers give up on the state then.
    UI::App::Match m;
    m.Level = level;
    h.Shell().BeginMatch(m);
    h.Frames(2);
    GameView* view = h.Shell().View();
    if (view) view->Paused = true;
    return view;
}

// Red energy pours into the player's cells until they fall, as a red attack would do it.
void Overrun(GameView& view, bool all) {
    // Each hit carries five more than the cell holds, so a cell with 20 receives 25 and cannot
    // survive it. Without `all`, only the first player cell in the list is hit.
    for (Core::Cell& c : view.World()->Cells) {
        if (c.Faction != Core::Fac::Player) continue;
        view.World()->Deliver(c, Core::Fac::Red, c.Energy + 5);
        if (!all) return;
    }
}

float Par(int level) {
    return Core::Levels::All()[static_cast<size_t>(level)].Par;
}

bool Win(ShellHarness& h, int level, float time, bool lostCell) {
    GameView* view = Play(h, level);
    if (!view) return false;
    // Losing one cell and reviving it leaves the player with the cell but the match with a loss on
    // record. The lost cell is recognised by its address in the world's own list.
    if (lostCell) {
        Overrun(*view, false);
        for (Core::Cell& c : view->World()->Cells) {
            if (&c == view->LastLost()) view->World()->Revive(c, Core::Fac::Player, 30, 0);
        }
    }
    h.Shell().ShowResult(true, time);
    // Long enough for the coins to count up and the stamina toast to come and go.
    return Settle(h, SettleFrames * 10);
}

bool Lose(ShellHarness& h, int level, int streak) {
    // The loss record must be in the save before the match begins. A streak of 0 stores level -1,
    // while level 12 with streak 2 stores 12 and 2.
    SaveData& d = Save::Data();
    d.lossLevel = streak > 0 ? level : -1;
    d.lossStreak = streak;
    d.freeRetry = false;
    Save::Write();
    GameView* view = Play(h, level);
    if (!view) return false;
    h.Shell().ShowResult(false, 102);
    return Settle(h, SettleFrames * 3);
}

}  // namespace

std::vector<ShotState> ResultStates() {
    return {
        {"revive",
         [](ShellHarness& h) {
             ItemsSave();
             Save::Data().items[Items::Revive] = 2;
             GameView* view = Play(h, 12);
             if (!view) return false;
             // Play left the match paused, and it has to run again to notice that the player's
             // cells are gone.
             view->Paused = false;
             Overrun(*view, true);
             const bool ended = h.FramesUntil([view] { return view->Ended(); }, 30);
             h.Shell().ShowRevive(view->World()->Time);
             h.Frames(80);
             return ended && view->LastLost() != nullptr;
         },
         "revive"},
        {"win_three_stars",
         [](ShellHarness& h) {
             MidGameSave();
             return Win(h, 16, Par(16) * 0.8f, false);
         },
         "win2"},
        {"win_two_stars_near", [](ShellHarness& h) { return Win(h, 16, Par(16) * 1.1f, false); }, "win2"},
        {"win_one_star",
         [](ShellHarness& h) {
             MidGameSave();
             return Win(h, 16, Par(16) * 1.3f, true);
         },
         "win2"},
        {"lose",
         [](ShellHarness& h) {
             MidGameSave();
             return Lose(h, 16, 0);
         },
         "lose"},
        {"lose_aid", [](ShellHarness& h) { return Lose(h, 12, 2); }, "loseaid"},
    };
}

}  // namespace Ovalisk::Game::Tour
