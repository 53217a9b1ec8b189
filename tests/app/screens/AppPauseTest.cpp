/*
 * Tests the pause dialog of a running match: opening it by button, back key or direct call,
 * resuming, and leaving through restart or the menu. Play writes the save, begins a match with its
 * HUD and lets it run, and the tests then act on the dialog on top of the modal stack. Results are
 * read from the view's Paused flag, the modal stack and the stamina state. The stamina point is
 * paid when the match begins, so balances read after Play already include that cost.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/shell/App.h"
#include "core/Fac.h"
#include "core/Levels.h"
#include "core/World.h"
#include "game/match/GameView.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "game/progress/Stamina.h"
#include "platform/UIText.h"
#include "tests/app/shell/AppFixture.h"
#include "ui/DesignButton.h"

namespace Ovalisk::UI::Testing {
namespace {

using Platform::Node;

// Level 13 costs a stamina point; the match runs with its HUD as the map starts it.
constexpr int Level = 12;

class AppPauseTest : public AppTest {
protected:
    // The reference is good only as long as this match's view lives; restarting or leaving puts
    // another view in its place. BeginMatch has to run before BuildHud, which is given the current
    // match. The two seconds put some time on the match clock before a test pauses it.
    Game::GameView& Play() {
        Game::SaveData& d = Game::Save::Data();
        d.consent = true;
        d.unlocked = 17;
        App::Match m;
        m.Level = Level;
        app->BeginMatch(m);
        app->BuildHud(*app->CurrentMatch());
        Seconds(2);
        return *app->View();
    }
    bool Pausing() const { return app->HasModal() && app->Modals().back().S.Name == "pause"; }
    // Needs an open dialog, since back() on an empty stack is undefined.
    Node* OnPause(const std::string& name) const { return app->Modals().back().S.Find(name); }
    static void Click(Node* node) {
        ASSERT_NE(node, nullptr);
        auto* button = node->GetComponent<DesignButton>();
        ASSERT_NE(button, nullptr) << node->Name();
        button->OnClick();
    }
    void PressPause() { Click(app->CurrentScreen().Find("Pause")); }
};

TEST_F(AppPauseTest, PauseFreezesTheMatchUntilResumed) {
    Game::GameView& view = Play();
    PressPause();
    ASSERT_TRUE(Pausing());
    EXPECT_TRUE(view.Paused);
    // Copied while paused and compared exactly, so a single simulation step during the next three
    // seconds would fail the test.
    const float t = view.World()->Time;
    const std::string played = App::Clock(t);
    Seconds(3);
    EXPECT_EQ(view.World()->Time, t);
    EXPECT_EQ(App::Screen::TextOf(OnPause("Sub"))->Text(),
              "13 · " + Core::Levels::All()[Level].Name + " · 已用时 " + played);
    // The dialog itself keeps animating while the world stands still: its scale has left 1 but
    // stays within 4 percent of it.
    const float pulse = OnPause("Nucleus Tab")->LocalScale.X;
    EXPECT_NE(pulse, 1);
    EXPECT_LE(std::fabs(pulse - 1), 0.04f);

    Click(OnPause("继续"));
    EXPECT_FALSE(view.Paused);
    EXPECT_FALSE(app->HasModal());
    Seconds(1);
    EXPECT_GT(view.World()->Time, t);
}

TEST_F(AppPauseTest, TheBackKeyPausesAndResumes) {
    Game::GameView& view = Play();
    // The true argument presses the back key for this frame. The first press opens the dialog, the
    // second closes it.
    Frame(1.0f / 60, true);
    ASSERT_TRUE(Pausing());
    EXPECT_TRUE(view.Paused);
    Frame(1.0f / 60, true);
    EXPECT_FALSE(app->HasModal());
    EXPECT_FALSE(view.Paused);
    EXPECT_EQ(app->ScreenName(), "hud") << "the back key on the dialog only resumes";
}

TEST_F(AppPauseTest, OnlyOnePauseDialogOpens) {
    Play();
    PressPause();
    // Called directly, without the HUD button, so ShowPause itself has to refuse a second dialog.
    app->ShowPause();
    Frame(1.0f / 60, false);
    EXPECT_EQ(app->Modals().size(), 1u);
}

TEST_F(AppPauseTest, AnEndedMatchCannotBePaused) {
    Core::LevelDef won;
    won.Name = "测试";
    // One player cell and no opponent: the match is won as soon as it is judged.
    won.Cells = {Core::CellDef(0, 0, Core::Fac::Player, 10, 0)};
    app->SetWorld(&won, false);
    Seconds(0.5f);
    ASSERT_TRUE(app->View()->Ended());
    app->ShowPause();
    EXPECT_FALSE(app->HasModal());
    EXPECT_FALSE(app->View()->Paused);
}

TEST_F(AppPauseTest, RestartForfeitsTheStaminaAndStartsTheLevelAgain) {
    Game::GameView& first = Play();
    // Read after the first match was paid for. With 10 points at the start, 9 are left here and 8
    // after the restart; a refund would leave 9.
    const int stamina = Game::Stamina::Value();
    PressPause();
    Click(OnPause("重新开始"));
    ASSERT_NE(app->View(), nullptr);
    // Only the address of the first view is compared. It must not be dereferenced after the
    // restart.
    EXPECT_NE(app->View(), &first);
    EXPECT_FALSE(app->View()->Paused);
    EXPECT_FALSE(app->HasModal());
    EXPECT_EQ(app->CurrentMatch()->Level, Level);
    EXPECT_EQ(Game::Stamina::Value(), stamina - 1) << "the left match is not refunded, the new one costs";
    EXPECT_TRUE(Game::Stamina::SpentThisMatch());
    EXPECT_TRUE(Game::Save::Data().pendingMatch);
}

TEST_F(AppPauseTest, BackToTheMenuForfeitsAndOpensTheMap) {
    Play();
    // No new match is paid for on this path, so an unchanged value means the point was not given
    // back.
    const int stamina = Game::Stamina::Value();
    PressPause();
    Click(OnPause("返回菜单"));
    EXPECT_EQ(app->ScreenName(), "levels");
    EXPECT_FALSE(app->HasModal());
    EXPECT_EQ(Game::Stamina::Value(), stamina);
    EXPECT_FALSE(Game::Stamina::SpentThisMatch()) << "a win can no longer refund the left match";
    EXPECT_FALSE(Game::Save::Data().pendingMatch);
    ASSERT_NE(app->View(), nullptr);
    EXPECT_TRUE(app->View()->Demo()) << "the match is gone; the map has its demo";
}

// Neither button restarts a daily challenge in place: a new attempt is counted on its screen.
TEST_F(AppPauseTest, ADailyChallengeGoesBackToItsScreen) {
    // Both buttons must lead to the same screen, so each pass begins a fresh daily match and
    // presses one of them.
    for (const char* button : {"重新开始", "返回菜单"}) {
        Game::SaveData& d = Game::Save::Data();
        d.consent = true;
        d.unlocked = 17;
        app->BeginMatch(App::DailyMatch());
        ASSERT_TRUE(app->CurrentMatch() && app->CurrentMatch()->Mode == App::Match::Daily);
        Seconds(1);
        PressPause();
        Click(OnPause(button));
        EXPECT_EQ(app->ScreenName(), "daily") << button;
        EXPECT_FALSE(app->HasModal()) << button;
    }
}

}  // namespace
}  // namespace Ovalisk::UI::Testing
