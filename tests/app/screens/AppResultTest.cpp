/*
 * Plays matches to their end through the shell and checks the result dialog that follows, together
 * with what the save keeps. A test begins a match, hands ShowResult a win or loss with a time,
 * lets frames run so that animations settle, then reads dialog nodes by their design names. Times
 * are given as multiples of Par, so the tests hold whatever a level's par is. The save, the shell
 * and the fake ad provider come from the fixture, and loops that play several matches in one test
 * must reset the fields that an earlier round changed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/progress/Bounty.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "platform/UIImage.h"
#include "platform/UIRect.h"
#include "tests/app/screens/ResultFixture.h"

namespace Ovalisk::UI::Testing {
namespace {

using Platform::Node;
using Platform::UIRect;

// The goal rows the dialog shows, in order: copies stand in for the design rows they replaced.
std::vector<Node*> GoalRows(const DesignUI::Screen& s) {
    // A dialog without a "Body" yields an empty list, so callers assert the size before they
    // index. Inactive rows are skipped, which leaves out hidden originals.
    std::vector<Node*> rows;
    Node* body = s.Find("Body");
    for (size_t i = 0; body && i < body->ChildCount(); ++i) {
        Node* c = body->Child(i);
        if (c->Name() == "Row" && c->ActiveSelf()) rows.push_back(c);
    }
    return rows;
}

// A row tells its state by the name of its first child, not by its text.
bool MissedLook(Node* row) {
    return row->Child(0)->Name() == "Mark · 未达成";
}

// The pointer serves only for comparison: two stars in the same state share one texture, so equal
// pointers mean equal looks.
const Platform::Texture* StarPicture(const DesignUI::Screen& s, int k) {
    Node* star = App::FindPrefix(s, "Star " + std::to_string(k));
    return star->FindChild("Img")->GetComponent<Platform::UIImage>()->GetTexture().get();
}

// Taken once with the double coins row and once without it, so that the test can compare the two
// layouts.
struct Geometry {
    float PanelH, PanelY, ButtonsY, BodyY, RowH;
};

Geometry Measure(const DesignUI::Screen& s) {
    return {UIRect::Of(s.Find("Result Panel"))->Size().Y,
            UIRect::Of(s.Find("Result Panel"))->AnchoredPosition.Y,
            UIRect::Of(s.Find("Buttons"))->AnchoredPosition.Y, UIRect::Of(s.Find("Body"))->AnchoredPosition.Y,
            UIRect::Of(s.Find("Double Coins Row"))->Size().Y};
}

TEST_F(ResultTest, AFirstClearWithEveryGoalPaysThreeStarsAndAReplayForTheSameResultNothing) {
    const int level = 4;
    Game::SaveData& d = Game::Save::Data();
    // Later checks use the difference from this starting balance, so the replay must leave the
    // difference at 110.
    const int coins = d.coins;
    Start(level);
    app->ShowResult(true, Par(level) * 0.5f);
    Seconds(2);
    ASSERT_EQ(Showing(), "win2");
    EXPECT_EQ(d.StarsOf(level), 3);
    EXPECT_EQ(d.coins - coins, 110);
    EXPECT_EQ(TextIn(Top().Find("Stat / 获得金币"), "V"), "+110");
    EXPECT_TRUE(Top().Find("Double Coins Row")->ActiveSelf());
    EXPECT_EQ(StarPicture(Top(), 3), StarPicture(Top(), 1)) << "the third star is lit";
    const Geometry shown = Measure(Top());

    Start(level);
    app->ShowResult(true, Par(level) * 0.5f);
    Seconds(2);
    EXPECT_EQ(d.coins - coins, 110) << "nothing new was earned";
    EXPECT_EQ(TextIn(Top().Find("Stat / 获得金币"), "V"), "+0");
    EXPECT_FALSE(Top().Find("Double Coins Row")->ActiveSelf());
    const Geometry closed = Measure(Top());
    // Hiding the row takes its height plus 24 from the panel. With a row of 100, g is 124: the
    // panel gets 124 shorter, and buttons and body each move 62 towards the middle because half
    // the loss falls on either edge.
    const float g = shown.RowH + 24;
    EXPECT_FLOAT_EQ(closed.PanelH, shown.PanelH - g);
    EXPECT_FLOAT_EQ(closed.ButtonsY, shown.ButtonsY + g / 2) << "the buttons move up";
    EXPECT_FLOAT_EQ(closed.BodyY, shown.BodyY - g / 2) << "the goals and stats move down";
    EXPECT_FLOAT_EQ(closed.PanelY, shown.PanelY) << "the panel closes in from both edges";
}

// A win at 1.1 times par counts as a near miss, one at 1.3 times par does not. Both miss the time
// goal and keep two stars; only the near miss adds the words and the shaking.
TEST_F(ResultTest, ANarrowlyMissedTimeSaysSoAndShakesItsRow) {
    struct Case {
        float Over;
        bool Near;
    };
    for (const Case c : {Case{1.1f, true}, Case{1.3f, false}}) {
        const int level = 6;
        Start(level);
        app->ShowResult(true, Par(level) * c.Over);
        Seconds(1);
        const std::vector<Node*> rows = GoalRows(Top());
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_TRUE(MissedLook(rows[2]));
        EXPECT_FALSE(MissedLook(rows[1]));
        const std::string text = TextIn(rows[2], "T");
        EXPECT_EQ(text.find("，差一点！") != std::string::npos, c.Near) << text;
        // The shake is detected by sampling the row twice, 0.3 s apart: a row at rest gives the
        // same X both times.
        const float x = UIRect::Of(rows[2])->AnchoredPosition.X;
        Seconds(0.3f);
        EXPECT_EQ(UIRect::Of(rows[2])->AnchoredPosition.X != x, c.Near) << c.Over;
        EXPECT_EQ(Game::Save::Data().StarsOf(level), 2);
    }
}

TEST_F(ResultTest, AnAidMatchNeverEarnsTheTimeStar) {
    const int level = 8;
    Start(level, true);
    // A fifth of par would easily meet the time goal in an ordinary match, so the missing star can
    // only come from the aid.
    app->ShowResult(true, Par(level) * 0.2f);
    Seconds(2);
    EXPECT_EQ(Game::Save::Data().StarsOf(level), 2);
    const std::vector<Node*> rows = GoalRows(Top());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(TextIn(rows[2], "T"), "援助局不计「限时」星");
    EXPECT_TRUE(MissedLook(rows[2]));
    EXPECT_NE(StarPicture(Top(), 3), StarPicture(Top(), 1)) << "the third star stays empty";
}

// The threshold depends on the level: on level 3 the second loss in a row brings the offer, on
// level 10 the third. The case without ads has enough losses, so only the spent allowance holds
// the offer back.
TEST_F(ResultTest, TheAidOfferFollowsRepeatedLossesWhileAidAdsAreLeft) {
    struct Case {
        int Level;
        int Before;  // losses in a row on this level before this one
        bool AdsLeft;
        const char* Expect;
    };
    const Case cases[] = {
        {3, 1, true, "loseaid"},  {3, 0, true, "lose"},   {10, 1, true, "lose"},
        {10, 2, true, "loseaid"}, {12, 2, false, "lose"},
    };
    for (const Case& c : cases) {
        Game::SaveData& d = Game::Save::Data();
        // With no earlier losses the streak is tied to no level, so the coming loss starts a new
        // one.
        d.lossLevel = c.Before > 0 ? c.Level : -1;
        d.lossStreak = c.Before;
        d.freeRetry = false;
        // Spending the allowance is not undone within the loop, so the case without ads has to
        // stay last.
        if (!c.AdsLeft) {
            while (Game::Ads::Left(Game::AdSlot::Aid) > 0) Game::Ads::Count(Game::AdSlot::Aid);
        }
        Start(c.Level);
        app->ShowResult(false, 40);
        EXPECT_EQ(Showing(), c.Expect) << c.Level << " after " << c.Before;
        EXPECT_EQ(d.lossStreak, c.Before + 1);
    }
}

TEST_F(ResultTest, TheLossDialogOnlyOpensTheNextLevelOnceItIsUnlocked) {
    for (const int unlocked : {4, 5}) {
        Game::Save::Data().unlocked = unlocked;
        // Without this the second round would be the second loss in a row on level 3, which brings
        // up "loseaid" instead of "lose".
        Game::Save::Data().lossLevel = -1;
        Start(3);
        app->ShowResult(false, 75);
        ASSERT_EQ(Showing(), "lose");
        // After a loss on level 3 the button needs an unlocked value above 4: it is off at 4 and
        // on at 5.
        EXPECT_EQ(Top().Find("下一关 · 未解锁")->GetComponent<DesignButton>()->Interactable(), unlocked > 4);
        EXPECT_EQ(TextIn(Top().Find("Stat / 坚持时间"), "V"), "01:15");
        EXPECT_EQ(TextIn(Top().Root, "Label · 消耗说明"), "本局没有消耗培养液");
    }
}

// A bounty match is a play of its level like any other: a win records the level's progress
// whether or not the card's extra condition was met, and a loss counts towards the losing streak.
class BountyResultTest : public ResultTest {
protected:
    static constexpr int Level = 5;

    void SetUp() override {
        ResultTest::SetUp();
        Game::SaveData& d = Game::Save::Data();
        d.unlocked = 12;
        // One star per level leaves room to see a win raise the count.
        d.stars.assign(11, 1);
        // The call comes before bounties[0] is touched; its returned list is not needed here.
        Game::Bounty::Cards();
        d.bounties[0].level = Level;
        d.bounties[0].cond = 0;  // no cell lost
    }
    // Starts the first card, the one SetUp prepared. Callers that use the view check it for null
    // first.
    Game::GameView* StartBounty() {
        App::Match m;
        m.Mode = App::Match::BountyMode;
        m.BountyIdx = 0;
        return Begin(m);
    }
};

// The round that misses the condition comes first, so the card is still open when the second round
// meets it.
TEST_F(BountyResultTest, AWinRecordsTheLevelWhetherOrNotTheConditionWasMet) {
    struct Case {
        bool LoseACell;
        bool Met;
        const char* Design;
    };
    for (const Case c : {Case{true, false, "win2"}, Case{false, true, "bountydone"}}) {
        // Both rounds finish in the same time, so a record left by the first would hide a second
        // win that stored nothing.
        Game::Save::Data().bestTimes.assign(11, 0);
        Game::GameView* view = StartBounty();
        ASSERT_NE(view, nullptr);
        if (c.LoseACell) {
            // The cell is lost and handed straight back to the player: the loss stays on the
            // match's record while play can still end in a win.
            Overrun(*view, false);
            view->World()->Revive(*view->LastLost(), Core::Fac::Player, 30, 0);
        }
        const float time = Par(Level) * 2;
        app->ShowResult(true, time);
        EXPECT_FLOAT_EQ(Game::Save::Data().BestTime(Level), time) << c.Met;
        EXPECT_EQ(Game::Bounty::Cards()[0].state == 2, c.Met);
        ASSERT_EQ(Showing(), c.Design);
        if (!c.Met) {
            EXPECT_TRUE(TextIn(Top().Root, "Sub").starts_with("赏金条件未达成 · 06 ")) << TextIn(Top().Root, "Sub");
        }
    }
    // Twice the par time rules out the time star, so two is the most these wins can reach.
    EXPECT_EQ(Game::Save::Data().StarsOf(Level), 2) << "the win without a lost cell earned its star";
}

TEST_F(BountyResultTest, ALossCountsTowardsTheLevelsLosingStreak) {
    StartBounty();
    app->ShowResult(false, 30);
    ASSERT_EQ(Showing(), "lose");
    EXPECT_EQ(Game::Save::Data().lossLevel, Level);
    EXPECT_EQ(Game::Save::Data().lossStreak, 1);
    EXPECT_EQ(TextIn(Top().Find("Btn · 再来一次"), "Label"), "再试一次");
    // SetUp unlocked 12, well past this level, so it is the bounty match that keeps the button
    // off.
    EXPECT_FALSE(Top().Find("下一关 · 未解锁")->GetComponent<DesignButton>()->Interactable());
}

// Every way out of a bounty match's result leads back to the card or its board, never to the
// level map; a retry is another attempt at the card while it has attempts left.
TEST_F(BountyResultTest, TheResultButtonsLeadBackToTheBountyCard) {
    struct Case {
        bool Win;
        const char* Button;
        // Counts the attempt being played: 1 means that the match under test is the card's first.
        int TriesBefore;
        const char* Screen;  // "hud": the card started again
    };
    for (const Case c : {Case{true, "重玩", 1, "hud"}, Case{true, "下一关", 1, "bounty"},
                         Case{true, "菜单", 1, "bounty"}, Case{false, "Btn · 再来一次", 1, "hud"},
                         Case{false, "Btn · 再来一次", Game::Bounty::MaxTries, "bounty"},
                         Case{false, "菜单", 1, "bounty"}}) {
        SCOPED_TRACE(std::string(c.Win ? "win " : "loss ") + c.Button + " after " + std::to_string(c.TriesBefore));
        // Starting the match uses up one attempt, so the save gets one less. For the MaxTries case
        // it holds MaxTries - 1, the start brings it to MaxTries, and the retry then finds nothing
        // left.
        Game::Save::Data().bounties[0].tries = c.TriesBefore - 1;
        Game::Save::Data().bounties[0].state = 0;
        Game::GameView* view = StartBounty();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(Game::Bounty::Cards()[0].tries, c.TriesBefore);
        // A win that lost a cell misses the card's condition and shows the ordinary win dialog.
        if (c.Win) {
            Overrun(*view, false);
            view->World()->Revive(*view->LastLost(), Core::Fac::Player, 30, 0);
        }
        app->ShowResult(c.Win, 40);
        ASSERT_EQ(Showing(), c.Win ? "win2" : "lose");
        Click(Top().Find(c.Button));
        Seconds(0.6f);
        EXPECT_EQ(app->ScreenName(), c.Screen);
        const int tries = Game::Bounty::Cards()[0].tries;
        // Only a restart costs another attempt; leaving for the board keeps the count.
        EXPECT_EQ(tries, std::string(c.Screen) == "hud" ? c.TriesBefore + 1 : c.TriesBefore);
    }
}

// The fake provider keeps the callbacks of the requested ad, and the test fires them by hand:
// Ready once it has loaded, Done with whether it was watched to the end. Coins may change only on
// Done(true).
TEST_F(ResultTest, DoubledCoinsArePaidOnce) {
    Game::SaveData& d = Game::Save::Data();
    Start(2);
    app->ShowResult(true, Par(2) * 0.5f);
    const int earned = d.coins;
    ASSERT_EQ(earned, 110);
    Node* btn = Top().Find("Btn · 看广告金币×2");
    auto* button = btn->GetComponent<DesignButton>();

    Click(btn);
    ASSERT_TRUE(ads->Ready);
    EXPECT_FALSE(button->Interactable());
    ads->Ready(true);
    ads->Done(false);
    EXPECT_TRUE(button->Interactable()) << "an ad closed early gives the button back";
    EXPECT_EQ(d.coins, earned);

    // Clearing the old callback makes sure that the one called next belongs to the new click.
    ads->Ready = nullptr;
    Click(btn);
    ads->Ready(true);
    ads->Done(true);
    EXPECT_EQ(d.coins, 2 * earned);
    EXPECT_EQ(TextIn(btn, "Label"), "已翻倍");
    EXPECT_FALSE(button->Interactable());
    Seconds(1);
    EXPECT_EQ(TextIn(Top().Find("Stat / 获得金币"), "V"), "+220");

    // Emptied again, so that a callback found after the click would prove a second ad was
    // requested.
    ads->Ready = nullptr;
    Click(btn);
    EXPECT_FALSE(ads->Ready) << "no second ad";
    EXPECT_EQ(d.coins, 2 * earned);
}

TEST_F(ResultTest, TheDoubleCoinsButtonStaysUsableWhileAnotherAdIsLoading) {
    Start(2);
    app->ShowResult(true, Par(2) * 0.5f);
    // This ad is never finished, so the provider stays busy while the button is clicked.
    Game::Ads::Show(Game::AdSlot::Stamina, [](Game::AdResult) {});
    ASSERT_TRUE(Game::Ads::Busy());
    Node* btn = Top().Find("Btn · 看广告金币×2");
    Click(btn);
    EXPECT_TRUE(btn->GetComponent<DesignButton>()->Interactable());
}

}  // namespace
}  // namespace Ovalisk::UI::Testing
