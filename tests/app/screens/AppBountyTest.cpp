/*
 * Plays the daily bounty board through taps and a clock set by hand: how cards look, how attempts
 * are spent, that a completed card pays once, and what midnight changes. SeedCards puts the cards
 * into a chosen state in the save data, OpenBoard shows them, and Go and Claim press the buttons.
 * Held reads a card back from the game, so the tests compare the screen with the stored state.
 * Cards have to be seeded before the board is opened for it to show them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/shell/App.h"
#include "core/Levels.h"
#include "game/progress/Ads.h"
#include "game/progress/Bounty.h"
#include "game/progress/Craft.h"
#include "game/progress/Meta.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "game/progress/TestAdProvider.h"
#include "platform/Clock.h"
#include "tests/app/screens/TapFixture.h"
#include "ui/Anim.h"
#include "ui/DesignButton.h"

namespace Ovalisk::UI::Testing {
namespace {

using Game::Bounty;
using Game::BountyCard;
using Platform::Node;

// Milliseconds from the fixture's 09:00 to local 23:59:50 of the same day.
constexpr int64_t ToTenSecondsBeforeMidnight = (14 * 3600 + 59 * 60 + 50) * 1000LL;

// State is 0 for a card not started, 1 for one in progress, 2 for completed but unclaimed and 3
// for claimed. Tries counts the attempts used, out of 5.
struct Seed {
    int Tries;
    int State;
};

class AppBountyTest : public TapTest {
protected:
    // Mid-game, today's cards drawn, card i at seeds[i].
    static void SeedCards(const std::vector<Seed>& seeds) {
        Game::SaveData& d = Game::Save::Data();
        d.consent = true;
        d.itemGiftShown = true;
        d.unlocked = 17;
        d.daily.clear();
        // Called for its side effect: with the daily record cleared it draws today's cards, which
        // the loop below then overwrites by index. Cards without a seed stay as drawn.
        Bounty::Cards();
        for (size_t i = 0; i < seeds.size(); ++i) {
            d.bounties[i].tries = seeds[i].Tries;
            d.bounties[i].state = seeds[i].State;
        }
        Game::Save::Write();
    }
    // Returns a copy, so a card read before an action keeps its old values for a later comparison.
    static BountyCard Held(int i) { return Bounty::Cards()[static_cast<size_t>(i)]; }
    static std::string LevelName(const BountyCard& c) {
        // The level is an index from 0, while the dialog's label shows it as level + 1.
        return Core::Levels::All()[static_cast<size_t>(c.level)].Name;
    }

    Node* Card(int i) const { return app->CurrentScreen().Root->Find("Bounty " + std::to_string(i)); }
    // Gives null for a node that is not there, which the tests use to check that a button is
    // absent.
    static Node* In(Node* card, const std::string& name) { return DesignUI::Screen::FindInQuiet(card, name); }
    static float AlphaOf(Node* node) { return Anim::Group(node)->Alpha; }
    static bool Enabled(Node* button) {
        // A missing button or component counts as disabled.
        auto* b = button ? button->GetComponent<DesignButton>() : nullptr;
        return b && b->Interactable();
    }

    void OpenBoard() {
        app->ShowBounty();
        // Long enough for the entrance to finish, so the cards' alpha has settled when it is read.
        Seconds(1);
    }
    // The card's go button, tapped as a player would.
    bool Go(int i) { return Tap(In(Card(i), "Btn · 前往关卡")); }
    // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
    void Claim(bool twice) {
        ASSERT_EQ(Top(), "bountydone");
        if (twice) {
            ASSERT_TRUE(Tap(OnTop("Btn · 看广告翻倍")));
            Seconds(Game::TestAdProvider::LoadSeconds + 3.2f);
        } else {
            ASSERT_TRUE(Tap(OnTop("Btn · 领取")));
        }
    }
};

TEST_F(AppBountyTest, EachCardStateHasItsLookAndButtons) {
    struct Case {
        const char* Name;
        Seed S;
        bool RefreshAdsLeft;
        const char* Tag;
        const char* Go;  // nullptr: the completed card's claim buttons instead
        bool Playable, Dimmed, Refresh;
    };
    // The refresh button needs a card that is neither completed nor claimed, and a refresh ad
    // left. Both rows with 5 tries are the same card state and differ only in the ads.
    const Case cases[] = {
        {"open", {0, 0}, true, "未开始", "前往", true, false, true},
        {"tried", {2, 1}, true, "进行中", "继续", true, false, true},
        {"out of attempts", {5, 1}, true, "进行中", "次数用完", false, true, true},
        {"out of attempts, no refresh left", {5, 1}, false, "进行中", "次数用完", false, true, false},
        {"claimed", {3, 3}, true, "已领取", "已领取", false, true, false},
        {"earned", {1, 2}, true, "已完成", nullptr, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Game::Ads::Reset();
        SeedCards({c.S});
        if (!c.RefreshAdsLeft) {
            for (int i = 0; i < Game::Ads::Limit(Game::AdSlot::BountyRefresh); ++i)
                Game::Ads::Count(Game::AdSlot::BountyRefresh);
        }
        OpenBoard();
        Node* card = Card(0);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(TextIn(In(card, "Tag · 状态"), "T"), c.Tag);
        EXPECT_EQ(TextIn(card, "Value · 尝试次数"), "尝试 " + std::to_string(c.S.Tries) + " / 5");
        EXPECT_EQ(TextIn(card, "Label · 等级"), "铜级赏金令");
        EXPECT_EQ(TextIn(card, "Value · 金币"), "60");
        EXPECT_EQ(TextIn(card, "Value · 碎片"), "×2");
        EXPECT_EQ(TextIn(card, "Label · 条件"), Bounty::Conditions[static_cast<size_t>(Held(0).cond)].Text);
        EXPECT_EQ(In(card, "Btn · 领取") != nullptr, c.Go == nullptr);
        if (c.Go) {
            EXPECT_EQ(TextIn(In(card, "Btn · 前往关卡"), "Label"), c.Go);
            EXPECT_EQ(Enabled(In(card, "Btn · 前往关卡")), c.Playable);
            EXPECT_EQ(In(card, "Btn · 看广告刷新")->ActiveSelf(), c.Refresh);
        }
        EXPECT_FLOAT_EQ(AlphaOf(card), c.Dimmed ? 0.55f : 1) << "after the entrance";
        EXPECT_FLOAT_EQ(AlphaOf(Card(1)), 1) << "the untouched card beside it";
        // The tap is expected to land on a disabled button too. The two checks after it show
        // whether it did anything: only a playable card leaves the board.
        ASSERT_TRUE(Tap(c.Go ? In(card, "Btn · 前往关卡") : In(card, "Btn · 领取")));
        EXPECT_EQ(app->ScreenName(), c.Playable ? "hud" : "bounty") << "a started match leaves the board";
        EXPECT_EQ(Top(), c.Go ? "" : "bountydone");
        // Removes the claim dialog of the completed card, so that the next case starts without
        // one.
        app->CloseAllModals();
    }
}

// A dimmed card rises in at its dim: the entrance never lifts it to full strength.
TEST_F(AppBountyTest, ADimmedCardStaysDimThroughItsEntrance) {
    // Cards 0 and 2 are dimmed for different reasons, one out of attempts and one claimed. Card 1
    // is open and serves as the comparison.
    SeedCards({{5, 1}, {0, 0}, {2, 3}});
    app->ShowBounty();
    float dimPeak = 0, openPeak = 0;
    for (int f = 0; f < 60; ++f) {
        Frame();
        // Keeps the highest alpha of all frames, because a card that flashed to full strength and
        // then dimmed would pass a check of the last frame alone.
        dimPeak = std::max({dimPeak, AlphaOf(Card(0)), AlphaOf(Card(2))});
        openPeak = std::max(openPeak, AlphaOf(Card(1)));
    }
    EXPECT_FLOAT_EQ(dimPeak, 0.55f);
    EXPECT_FLOAT_EQ(openPeak, 1);
    EXPECT_FLOAT_EQ(AlphaOf(Card(0)), 0.55f);
    EXPECT_FLOAT_EQ(AlphaOf(Card(2)), 0.55f);
}

TEST_F(AppBountyTest, StartingACardSpendsOneOfItsAttempts) {
    // Card 1 has one attempt left, so a single start takes it from 4 to 5 and the board then shows
    // it as used up.
    SeedCards({{0, 0}, {4, 1}});
    OpenBoard();
    ASSERT_TRUE(Go(1));
    ASSERT_TRUE(app->CurrentMatch());
    const App::Match& m = *app->CurrentMatch();
    EXPECT_EQ(m.Mode, App::Match::BountyMode);
    EXPECT_EQ(m.BountyIdx, 1);
    EXPECT_EQ(m.Level, Held(1).level);
    EXPECT_EQ(m.Day, "2026-12-24");
    EXPECT_EQ(m.Card.cond, Held(1).cond);
    EXPECT_EQ(Held(1).tries, 5);
    EXPECT_EQ(Held(1).state, 1);
    EXPECT_EQ(Held(0).tries, 0) << "the other cards keep theirs";

    OpenBoard();
    EXPECT_EQ(TextIn(In(Card(1), "Btn · 前往关卡"), "Label"), "次数用完");
    EXPECT_TRUE(Tap(In(Card(1), "Btn · 前往关卡")));
    EXPECT_EQ(app->ScreenName(), "bounty") << "a card out of attempts does not start";
    // Goes past the disabled button: starting the card directly must be refused as well, with
    // tries staying at 5.
    app->StartBounty(1);
    EXPECT_EQ(Held(1).tries, 5);
}

TEST_F(AppBountyTest, ACompletedCardPaysOnceHoweverOftenItIsClaimed) {
    struct Case {
        const char* Name;
        bool Twice;
        int Coins, Shards;
    };
    for (const Case& c : {Case{"claim", false, 150, 4}, Case{"doubled by an ad", true, 300, 8}}) {
        SCOPED_TRACE(c.Name);
        Game::Ads::Reset();
        SeedCards({{0, 0}, {0, 0}, {3, 2}});
        const std::string skin = Game::Craft::Featured().Id;
        // The balances are noted before the claim, so the checks measure the gain: 150 coins and 4
        // shards, or 300 and 8 with the ad.
        const int coins = Game::Save::Data().coins;
        const int shards = Game::Craft::Shards(skin);
        OpenBoard();
        ASSERT_TRUE(Tap(In(Card(2), "Btn · 领取")));
        Seconds(0.5f);
        EXPECT_EQ(TextIn(OnTop("Tag"), "T"), "金级赏金令 · 已完成");
        // A reference that turns false once its node is gone. The button may be destroyed by the
        // claim, and a plain pointer could not tell.
        const Platform::NodeRef claim = OnTop("Btn · 领取")->Ref();
        Claim(c.Twice);
        // A second tap while the dialog is still going, the back key, and the dialog opened again.
        if (claim) Tap(claim.Get());
        Back();
        app->ShowBountyDone(2);
        EXPECT_NE(Top(), "bountydone") << "nothing is left to claim";
        Seconds(3);
        EXPECT_EQ(Game::Save::Data().coins, coins + c.Coins);
        EXPECT_EQ(Game::Craft::Shards(skin), shards + c.Shards);
        EXPECT_EQ(Held(2).state, 3);
        EXPECT_EQ(app->ScreenName(), "bounty") << "the claim lands on the board";
        EXPECT_EQ(TextIn(In(Card(2), "Btn · 前往关卡"), "Label"), "已领取");
    }
}

TEST_F(AppBountyTest, WithoutDoubleAdsTheDialogOffersOnlyTheClaim) {
    SeedCards({{1, 2}});
    for (int i = 0; i < Game::Ads::Limit(Game::AdSlot::BountyDouble); ++i)
        Game::Ads::Count(Game::AdSlot::BountyDouble);
    app->ShowBountyDone(0);
    // The button is switched off and not removed, so it can still be found here.
    EXPECT_FALSE(OnTop("Btn · 看广告翻倍")->ActiveSelf());
    EXPECT_TRUE(OnTop("Btn · 领取")->ActiveSelf());
}

// A bounty match started before local midnight and won after it is judged and paid as the card
// it played, while the new day's card in its place stays untouched.
TEST_F(AppBountyTest, AWinAfterMidnightPaysTheCardThatWasPlayed) {
    struct Case {
        const char* Name;
        int64_t PlayMs;
        bool NewDay;
    };
    // The clock starts at 23:59:50, so 5 seconds of play end at 23:59:55 on the same day and 20
    // seconds end at 00:00:10 on the next.
    for (const Case& c : {Case{"before midnight", 5000, false}, Case{"after midnight", 20000, true}}) {
        SCOPED_TRACE(c.Name);
        Platform::Clock::Set(FixedUtcMs + ToTenSecondsBeforeMidnight, 8 * 3600);
        SeedCards({{0, 0}});
        const int coins = Game::Save::Data().coins;
        // Met at once: no cell lost, well within the time.
        Game::Save::Data().bounties[0].cond = 0;
        // Copied after the condition is set and before the match, since card 0 may be a different
        // card once the day has changed.
        const BountyCard played = Held(0);
        OpenBoard();
        ASSERT_TRUE(Go(0));
        Platform::Clock::Advance(c.PlayMs);
        ASSERT_EQ(Game::Meta::Today(), c.NewDay ? "2026-12-25" : "2026-12-24");
        EXPECT_TRUE(app->CompleteBounty());
        EXPECT_FALSE(app->CompleteBounty()) << "a card is completed once";
        const BountyCard held = Held(0);
        // After midnight slot 0 holds the new day's card, still at 0. Before midnight it is the
        // played card, now completed.
        EXPECT_EQ(held.state, c.NewDay ? 0 : 2);
        app->ShowBountyDone(0);
        Seconds(0.5f);
        ASSERT_EQ(Top(), "bountydone");
        EXPECT_EQ(TextIn(OnTop("Game Panel · 赏金完成"), "Label · 条件"),
                  "没有任何细胞失守 · " + LevelName(played) + " " + App::Two(played.level + 1));
        // Pays the 60 coins of the first card's bronze grade on both sides of midnight.
        Claim(false);
        Seconds(3);
        EXPECT_EQ(Game::Save::Data().coins, coins + 60);
        if (c.NewDay) {
            EXPECT_EQ(Held(0).tries, 0) << "the new day's card is not charged";
            EXPECT_EQ(Held(0).state, 0) << "nor completed";
        } else {
            EXPECT_EQ(Held(0).state, 3);
        }
        app->ShowBountyDone(0);
        EXPECT_NE(Top(), "bountydone");
        Seconds(3);
        EXPECT_EQ(Game::Save::Data().coins, coins + 60) << "paid once";
        app->CloseAllModals();
    }
}

TEST_F(AppBountyTest, TheBoardTurnsToTheNewDaysCardsAtMidnight) {
    Platform::Clock::Set(FixedUtcMs + ToTenSecondsBeforeMidnight, 8 * 3600);
    // All three cards are claimed, so a card shown as not started can only belong to the new day.
    SeedCards({{5, 3}, {5, 3}, {5, 3}});
    OpenBoard();
    EXPECT_EQ(TextIn(app->CurrentScreen().Find("Header"), "Sub"), "BOUNTY · 每日 3 张 · 刷新 00:00:10");
    Platform::Clock::Advance(10000);
    // The clock now stands at midnight and only frames pass. ShowBounty is not called again, so
    // the open board has to notice the new day by itself.
    Seconds(1.2f);
    EXPECT_EQ(TextIn(In(Card(0), "Tag · 状态"), "T"), "未开始");
    EXPECT_EQ(TextIn(In(Card(0), "Btn · 前往关卡"), "Label"), "前往");
}

TEST_F(AppBountyTest, TheBannerAndTheClaimTellWhenTheFeaturedSkinIsOwned) {
    SeedCards({{1, 2}});
    // The week features a skin not owned yet while there is one.
    for (const Game::RareSkin& r : Game::Craft::All) Game::Save::Data().skins.push_back(r.Id);
    // With every rare skin owned, the featured one is owned whichever it is, and both the banner
    // and the claim must say that shards become coins.
    OpenBoard();
    EXPECT_EQ(TextIn(app->CurrentScreen().Find("Weekly Banner · 本周悬赏外观"), "Desc"),
              "已拥有 · 碎片会自动换成金币");
    app->ShowBountyDone(0);
    Claim(false);
    // A short wait, so that the message is read while it is still on the modal layer.
    Seconds(0.3f);
    EXPECT_EQ(TextIn(app->ModalLayer(), "Desc"), "已拥有该外观 · 碎片已换成金币");
}

}  // namespace
}  // namespace Ovalisk::UI::Testing
