/*
 * Loses matches on purpose and checks when the revive dialog comes before the loss dialog, and
 * where each way out of it leads. Most tests go through LoseMatch, which waits for the view to
 * report the end; others call OnMatchEnded themselves to control when and how the end is told.
 * From the dialog, an item or a finished ad returns the cell and play goes on, while giving up,
 * the back key or the countdown lead to the recorded loss. Item counts and ad allowances live in
 * shared state, so they are set before the match is lost.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/progress/Items.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "platform/UIRect.h"
#include "tests/app/screens/ResultFixture.h"

namespace Ovalisk::UI::Testing {
namespace {

using Platform::Node;
using Platform::UIRect;

constexpr int Level = 12;

class ReviveTest : public ResultTest {
protected:
    // The match is lost with its last cell; the shell hears of the end as from the view.
    Game::GameView* LoseMatch() {
        // The wait below is capped at 600 frames, so a dialog is not guaranteed on return; the
        // callers check what is showing.
        Game::GameView* view = Start(Level);
        Lose(*view);
        // The view reports the end itself, a moment after the last cell fell.
        for (int i = 0; i < 600 && !app->HasModal(); ++i) Frame();
        return view;
    }
    // Nothing here gives the allowance back, so later matches in the same test find it spent too.
    static void UseUpReviveAds() {
        while (Game::Ads::Left(Game::AdSlot::Revive) > 0) Game::Ads::Count(Game::AdSlot::Revive);
    }
    std::string Countdown() const { return TextIn(Top().Root, "Value · 倒计时"); }
};

TEST_F(ReviveTest, TheReviveIsOfferedOnlyWhenOneIsPossible) {
    struct Case {
        const char* What;
        int Items;
        bool Ads;
        const char* Expect;
    };
    // The cases with ads come first because the allowance stays used up once a case has spent it.
    const Case cases[] = {
        {"an item and ads", 1, true, "revive"},
        {"ads only", 0, true, "revive"},
        {"an item only", 2, false, "revive"},
        {"neither", 0, false, "lose"},
    };
    for (const Case& c : cases) {
        Game::Save::Data().items.assign(Game::Items::Count, 0);
        Game::Save::Data().items[Game::Items::Revive] = c.Items;
        if (!c.Ads) UseUpReviveAds();
        LoseMatch();
        ASSERT_EQ(Showing(), c.Expect) << c.What;
        // The "neither" case ends here, as the loss dialog has no revive buttons to look at.
        if (Showing() != "revive") continue;
        Node* item = Top().Find("Btn · 使用道具复活");
        Node* ad = Top().Find("Btn · 看广告复活");
        EXPECT_EQ(item->ActiveSelf(), c.Items > 0) << c.What;
        EXPECT_EQ(ad->ActiveSelf(), c.Ads) << c.What;
        if (c.Items > 0) {
            EXPECT_EQ(TextIn(item, "Label"), "使用火种（拥有 ×" + std::to_string(c.Items) + "）");
        }
        // Picks the button that stands alone: the ad without items, the item without ads, and none
        // when both are offered, since then they share the row.
        Node* single = c.Items == 0 ? ad : c.Ads ? nullptr : item;
        if (single) {
            EXPECT_FLOAT_EQ(UIRect::Of(single)->AnchoredPosition.X, 0) << "a single way is centred";
        }
    }
}

TEST_F(ReviveTest, NoReviveWithoutALostCellOrAfterTheFirst) {
    Game::GameView* view = Start(Level);
    // Reported by hand while no cell has fallen, so there is nothing a revive could bring back.
    app->OnMatchEnded(-1, 20);
    EXPECT_EQ(Showing(), "lose") << "no cell was lost";

    view = LoseMatch();
    ASSERT_EQ(Showing(), "revive");
    Click(Top().Find("Btn · 看广告复活"));
    ads->Ready(true);
    ads->Done(true);
    // The finished ad must have put the match back in play, otherwise losing it again would prove
    // nothing.
    ASSERT_FALSE(view->Ended());
    Lose(*view);
    app->OnMatchEnded(-1, view->World()->Time);
    EXPECT_EQ(Showing(), "lose") << "one revive per match";
}

TEST_F(ReviveTest, ADailyChallengeIsNeverRevived) {
    App::Match m;
    m.Mode = App::Match::Daily;
    Game::GameView* view = Begin(m);
    ASSERT_NE(view, nullptr);
    Lose(*view);
    // A lost cell exists, so the missing offer is due to the mode and not to a lack of something
    // to revive.
    ASSERT_NE(view->LastLost(), nullptr);
    app->OnMatchEnded(-1, view->World()->Time);
    EXPECT_NE(Showing(), "revive");
    EXPECT_NE(Showing(), "lose") << "the challenge has its own result";
}

// The dialog counts down from five seconds and rounds up. Half a second leaves 4.5, shown as 5;
// the eight seconds of the ad do not count; 1.7 more leave 2.8, shown as 3; the last three run
// past zero.
TEST_F(ReviveTest, TheCountdownStandsStillWhileTheAdPlays) {
    LoseMatch();
    Seconds(0.5f);
    EXPECT_EQ(Countdown(), "5");
    Click(Top().Find("Btn · 看广告复活"));
    ads->Ready(true);
    Seconds(8);
    ASSERT_EQ(Showing(), "revive");
    EXPECT_EQ(Countdown(), "5");
    ads->Done(false);
    ASSERT_EQ(Showing(), "revive") << "an ad closed early leaves the dialog as it was";
    Seconds(1.7f);
    EXPECT_EQ(Countdown(), "3");
    Seconds(3);
    EXPECT_EQ(Showing(), "lose");
}

TEST_F(ReviveTest, RunningOutOfTimeAndGivingUpLeadToTheSameLossDialog) {
    enum class Way { Timeout, Button, BackKey };
    std::string sub;
    for (const Way way : {Way::Timeout, Way::Button, Way::BackKey}) {
        Game::SaveData& d = Game::Save::Data();
        // The streak is cleared for each way out, so that it reads 1 every time and does not grow
        // until the dialog becomes the one offering aid.
        d.lossLevel = -1;
        d.lossStreak = 0;
        LoseMatch();
        ASSERT_EQ(Showing(), "revive");
        if (way == Way::Timeout) Seconds(5.2f);
        if (way == Way::Button) Click(Top().Find("Btn · 放弃"));
        if (way == Way::BackKey) Frame(1.0f / 60, true);
        ASSERT_EQ(Showing(), "lose");
        EXPECT_EQ(d.lossStreak, 1) << "the loss is recorded once";
        const std::string now = TextIn(Top().Root, "Sub");
        // The first way out sets the text that the other two must match.
        if (sub.empty()) sub = now;
        EXPECT_EQ(now, sub);
    }
}

TEST_F(ReviveTest, ARevivedCellComesBackWithFortyEnergyAndTheMatchGoesOn) {
    Game::Save::Data().items.assign(Game::Items::Count, 0);
    Game::Save::Data().items[Game::Items::Revive] = 1;
    Game::GameView* view = LoseMatch();
    ASSERT_EQ(Showing(), "revive");
    Core::Cell* cell = view->LastLost();
    // Looked up before the item is used, so that the late click still has its node.
    Node* giveUp = Top().Find("Btn · 放弃");
    Click(Top().Find("Btn · 使用道具复活"));
    Click(giveUp);  // too late: the first choice stands
    EXPECT_EQ(Game::Items::Have(Game::Items::Revive), 0);
    EXPECT_EQ(cell->Faction, Core::Fac::Player);
    // The energy is capped by the cell: one that holds at most 30 would come back with 30.
    EXPECT_FLOAT_EQ(cell->Energy, std::min(40.0f, cell->Max()));
    EXPECT_FLOAT_EQ(cell->Invuln, 5);
    EXPECT_FALSE(view->Ended());
    EXPECT_TRUE(app->CurrentMatch()->Revived);
    Node* toast = DesignUI::Screen::FindIn(app->ModalLayer(), "Toast · 培养液已返还");
    EXPECT_EQ(TextIn(toast, "Pill"), "最后火种：细胞复活，兵力 40");
    // Longer than the moment in which a loss dialog could still turn up.
    Seconds(1);
    EXPECT_FALSE(app->HasModal()) << "the dialog is gone and no loss follows";
    EXPECT_EQ(Game::Save::Data().lossStreak, 0);
}

}  // namespace
}  // namespace Ovalisk::UI::Testing
