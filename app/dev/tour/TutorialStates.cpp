#include <memory>
#include <optional>

#include "app/dev/tour/TourState.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"

namespace Ovalisk::Game::Tour {

namespace {

// A new player's first match, as the map starts it: its lesson runs over the HUD.
bool StartLesson(ShellHarness& h) {
    FreshSave();
    Save::Data().itemGiftShown = true;
    Save::Write();
    UI::App::Match m;
    m.Level = 0;
    h.Shell().BeginMatch(std::move(m));
    return h.Shell().View() && Settle(h, SettleFrames * 3);
}

}  // namespace

std::vector<ShotState> TutorialStates() {
    // The cut goes across the link the drag made, wherever the cells stand by then.
    auto pair = std::make_shared<std::optional<LessonPair>>();
    return {
        {"lesson_drag", StartLesson, "hud"},
        {"lesson_cut",
         [pair](ShellHarness& h) {
             *pair = FindLessonPair(h);
             return *pair && LessonLink(h, **pair) && Settle(h);
         },
         "hud"},
        {"lesson_enemy",
         [pair](ShellHarness& h) { return *pair && LessonCut(h, **pair) && Settle(h, SettleFrames * 3); },
         "hud"},
    };
}

}  // namespace Ovalisk::Game::Tour
