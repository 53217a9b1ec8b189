/*
 * Walks a new player through the three steps of the first level's lesson: drag a link, swipe to
 * cut it, then learn how to win. The fixture starts the level and raises the world's connect and
 * cut events by hand with one prepared tentacle, and the tests watch which callouts the HUD shows.
 * Steps change after short delays, so waits are chosen to fall just before or after a change.
 * While the lesson runs, the opponent and the match clock stand still.
 */
#include <gtest/gtest.h>

#include "app/shell/App.h"
#include "core/Cell.h"
#include "core/Fac.h"
#include "core/Tentacle.h"
#include "core/World.h"
#include "game/match/GameView.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "tests/app/shell/AppFixture.h"
#include "ui/DesignButton.h"

namespace Ovalisk::UI::Testing {
namespace {

using Core::Fac;

// Level 1 started by a new player, with world events raised by hand where the test needs exact
// timing, as the world raises them when a tentacle attaches or is cut.
class AppTutorialTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        Game::Save::Data().consent = true;
        Game::Save::Data().tutorialDone = false;
        app->StartLevel(0, false);
        Frame();
        ASSERT_NE(app->View(), nullptr);
        // A tentacle as the renderer expects one, from the player's cell to a neutral one.
        for (Core::Cell& c : World().Cells) {
            // Takes the first cell of each kind and keeps pointers into the world's own list, so
            // they are good only as long as this world is.
            if (!link.Src && c.Faction == Fac::Player) link.Src = &c;
            if (!link.Dst && c.Faction == Fac::Neutral) link.Dst = &c;
        }
        ASSERT_TRUE(link.Src && link.Dst);
        link.Faction = Fac::Player;
    }

    Core::World& World() { return *app->View()->World(); }
    // Only the event is raised. The tentacle is not added to the world, so nothing but the
    // listeners reacts.
    void Link() { World().OnConnect.Raise(link); }
    void Cut() { World().OnCut.Raise(link); }
    Platform::Node* Hud() { return app->CurrentScreen().Root; }
    // False both for a missing node and for one hidden by itself or a parent.
    bool Showing(const char* node) {
        Platform::Node* n = Hud() ? Hud()->Find(node) : nullptr;
        return n && n->ActiveInHierarchy();
    }
    // Finds at most one row under each direct child of the HUD and skips those already marked as
    // destroyed. A result above 1 means that a step was built over another.
    int TipRows() {
        int rows = 0;
        for (size_t i = 0; i < Hud()->ChildCount(); ++i) {
            if (Platform::Node* r = Hud()->Child(i)->Find("Tutorial Tip Row"); r && !r->IsDestroyed()) ++rows;
        }
        return rows;
    }
    // Calls the button's handler directly, so it works whether or not a touch could reach the
    // button.
    void PressGotIt() {
        Platform::Node* button = Hud()->Find("Got It");
        ASSERT_NE(button, nullptr);
        button->GetComponent<DesignButton>()->OnClick();
    }

    Core::Tentacle link;
};

TEST_F(AppTutorialTest, OnlyTheLessonsOwnActionsMoveItOn) {
    EXPECT_TRUE(app->View()->AIFrozen());
    EXPECT_TRUE(Showing("Drag Callout")) << "step 1 shows the drag";
    Cut();
    Seconds(1);
    EXPECT_TRUE(Showing("Drag Callout")) << "a cut in step 1 does not skip the link";
    Link();
    Seconds(0.5f);
    EXPECT_TRUE(Showing("Drag Callout")) << "the step waits 0.6 s after the link";
    // The two waits add up to 0.7 s and so straddle the 0.6 s delay.
    Seconds(0.2f);
    EXPECT_TRUE(Showing("Swipe Trail"));
    Link();
    Seconds(1);
    EXPECT_TRUE(Showing("Swipe Trail")) << "a link in step 2 does not skip the cut";
    Cut();
    Seconds(0.6f);
    EXPECT_TRUE(Showing("Win Callout"));
    EXPECT_EQ(TipRows(), 1);
}

// Links at t and t + 0.59 and a cut at t + 0.61: the second link's late step 2 must not build
// over step 3.
TEST_F(AppTutorialTest, AStepScheduledFromAnEarlierStepNeverRuns) {
    Link();
    Seconds(0.59f);
    Link();
    Seconds(0.03f);
    ASSERT_TRUE(Showing("Swipe Trail"));
    Cut();
    // The second link's step would come due at about 0.59 + 0.6 = 1.19 s. Waiting 1.2 s from the
    // cut goes well past that, so a late step would have shown itself.
    Seconds(1.2f);
    EXPECT_TRUE(Showing("Win Callout"));
    EXPECT_FALSE(Showing("Swipe Trail"));
    EXPECT_EQ(TipRows(), 1);
}

TEST_F(AppTutorialTest, TheOpponentAndTheClockWaitForTheLesson) {
    const Core::Cell* red = nullptr;
    const Core::Cell* mine = nullptr;
    for (const Core::Cell& c : World().Cells) {
        if (!red && c.Faction == Fac::Red) red = &c;
        if (!mine && c.Faction == Fac::Player) mine = &c;
    }
    ASSERT_TRUE(red && mine);
    // Copied as numbers, because the cells go on changing. The player's energy must grow
    // meanwhile, which shows that the world is running and not simply paused.
    const float redEnergy = red->Energy;
    const float myEnergy = mine->Energy;
    const float clock = World().Time;
    Seconds(3);
    EXPECT_EQ(red->Energy, redEnergy);
    EXPECT_EQ(World().Time, clock);
    EXPECT_GT(mine->Energy, myEnergy);
}

TEST_F(AppTutorialTest, TheLastTipEndsTheLessonForGood) {
    Link();
    Seconds(0.7f);
    Cut();
    Seconds(0.6f);
    PressGotIt();
    Seconds(0.5f);
    EXPECT_FALSE(app->View()->AIFrozen());
    EXPECT_FALSE(app->View()->Spotlight.has_value());
    EXPECT_TRUE(Game::Save::Data().tutorialDone);
    // Loading replaces the data in memory, so the flag can be true afterwards only if it was
    // saved.
    Game::Save::Load();
    EXPECT_TRUE(Game::Save::Data().tutorialDone) << "written at once";

    app->StartLevel(0, false);
    Frame();
    EXPECT_FALSE(app->View()->AIFrozen()) << "the lesson is never shown again";
    EXPECT_FALSE(Showing("Drag Callout"));
}

TEST_F(AppTutorialTest, TheLastStepCopesWithNoEnemyLeft) {
    // Done before the last step begins, so that it finds no hostile cell to point at.
    for (Core::Cell& c : World().Cells) {
        if (c.Faction == Fac::Red || c.Faction == Fac::Orange) c.Faction = Fac::Player;
    }
    Link();
    Seconds(0.7f);
    Cut();
    Seconds(0.6f);
    // Looked up directly because `Showing()` cannot tell a hidden callout from a missing one. Here
    // it must exist and be hidden, while the button still ends the lesson.
    Platform::Node* callout = Hud()->Find("Win Callout");
    ASSERT_NE(callout, nullptr);
    EXPECT_FALSE(callout->ActiveInHierarchy());
    PressGotIt();
    EXPECT_TRUE(Game::Save::Data().tutorialDone);
}

// Pressed while the row still rises in: the entrance must not bring it back.
TEST_F(AppTutorialTest, GotItInTheFirstStepOnlyHidesTheTip) {
    Seconds(0.1f);
    PressGotIt();
    Seconds(1);
    Platform::Node* row = Hud()->Find("Tutorial Tip Row");
    ASSERT_NE(row, nullptr);
    // The row stays in the tree, so being invisible is not enough: it must also stop catching
    // touches meant for the field below.
    EXPECT_FALSE(Anim::Group(row)->BlocksRaycasts);
    EXPECT_LT(Anim::Group(row)->Alpha, 0.01f);
    EXPECT_TRUE(Showing("Finger")) << "the gesture goes on";
    Link();
    Seconds(0.7f);
    EXPECT_TRUE(Showing("Swipe Trail"));
}

}  // namespace
}  // namespace Ovalisk::UI::Testing
