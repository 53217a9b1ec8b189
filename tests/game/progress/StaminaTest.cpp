/*
 * Checks stamina against a clock that the tests move by hand: regeneration, paying for a level
 * start, refunds, unlimited time, additions and purchases. The points and their anchor time live
 * in the record behind Save::Data, so a test sets both, calls a Stamina operation and reads the
 * record back. The anchor marks when the current wait began, and each 1200 seconds from it credit
 * one point until there are five. A paid start also leaves state for the running match, which
 * RefundIfSpent or Forfeit settles. The fixture counts how often the Changed event fires.
 */
#include <gtest/gtest.h>

#include "ServiceFixture.h"
#include "game/progress/Meta.h"
#include "game/progress/Save.h"
#include "game/progress/Stamina.h"

namespace Ovalisk::Game::Testing {
namespace {

class StaminaTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // Subscribes after the base SetUp, so anything raised by its load is not counted.
        _token = Stamina::Changed.Subscribe([this] { ++_changes; });
    }
    void TearDown() override {
        // The event outlives the test object, and the callback holds a pointer to it, so a
        // subscription left behind would write to a destroyed fixture.
        Stamina::Changed.Unsubscribe(_token);
        ServiceTest::TearDown();
    }

    // Writes the fields directly, without crediting anything or raising Changed. A negative
    // anchorAgo puts the anchor in the future.
    static void SetStamina(int32_t value, int64_t anchorAgo) {
        Save::Data().stamina = value;
        Save::Data().staminaAnchor = Meta::Now() - anchorAgo;
    }

    int _changes = 0;
    Core::Event<>::Token _token = 0;
};

// From 3 points, 1500 seconds credit one and leave 300 waited, so 900 remain. At five the wait
// ends and the rest is dropped: 4 points and 2399 seconds give 5 with the anchor at now.
TEST_F(StaminaTest, RegenerationCreditsWholeStepsAndCarriesThePartWaited) {
    struct Case {
        int32_t Value;
        int64_t Ago;
        int32_t After;
        int64_t AnchorAgo;  // anchor relative to now after the tick
        int32_t ToNext;
    };
    const Case cases[] = {
        {3, 2500, 5, 0, 0},    {3, 1500, 4, 300, 900}, {3, 1199, 3, 1199, 1},
        {0, 1200, 1, 0, 1200}, {0, 100000, 5, 0, 0},   {4, 2399, 5, 0, 0},
    };
    for (const Case& c : cases) {
        SetStamina(c.Value, c.Ago);
        // Value applies the due regeneration to the record, so the anchor has to be read after
        // this call.
        EXPECT_EQ(Stamina::Value(), c.After) << c.Value << " after " << c.Ago;
        EXPECT_EQ(Save::Data().staminaAnchor, Meta::Now() - c.AnchorAgo) << c.Value << " after " << c.Ago;
        EXPECT_EQ(Stamina::SecondsToNext(), c.ToNext) << c.Value << " after " << c.Ago;
    }
}

TEST_F(StaminaTest, TickRaisesChangedOnlyWhenItCredits) {
    SetStamina(2, 100);
    Stamina::Tick();
    EXPECT_EQ(_changes, 0);
    // 100 seconds already waited plus 1100 make exactly one step.
    AdvanceSeconds(1100);
    Stamina::Tick();
    EXPECT_EQ(_changes, 1);
    EXPECT_EQ(Save::Data().stamina, 3);
    EXPECT_FALSE(StoredText().has_value()) << "regeneration alone does not write";
}

// An anchor 5000 seconds ahead would otherwise delay the next point by that time on top of the
// normal 1200 seconds.
TEST_F(StaminaTest, ClockGoingBackwardsRestartsTheAnchorAndKeepsThePoints) {
    SetStamina(2, -5000);
    EXPECT_EQ(Stamina::Value(), 2);
    EXPECT_EQ(Save::Data().staminaAnchor, Meta::Now());
    EXPECT_EQ(Stamina::SecondsToNext(), 1200);
}

// Above five nothing regenerates, but the anchor still moves to now. If it stayed behind, the
// 99999 idle seconds would be credited as soon as spending brought the points below five.
TEST_F(StaminaTest, AboveMaxRegenerationOnlyFollowsTheClock) {
    SetStamina(7, 99999);
    EXPECT_EQ(Stamina::Value(), 7);
    EXPECT_EQ(Save::Data().staminaAnchor, Meta::Now());
    EXPECT_EQ(Stamina::SecondsToNext(), 0);
    EXPECT_EQ(Stamina::SecondsToFull(), 0);
}

TEST_F(StaminaTest, SecondsToFullAddsTheMissingWholeSteps) {
    SetStamina(2, 900);
    EXPECT_EQ(Stamina::SecondsToNext(), 300);
    // Three points are missing: the first needs the remaining 300 seconds, the other two a full
    // step each.
    EXPECT_EQ(Stamina::SecondsToFull(), 300 + 2 * 1200);
}

TEST_F(StaminaTest, SpendingFromSevenCountsDownThenRegenerates) {
    SetStamina(7, 5000);
    AdvanceSeconds(10);
    ASSERT_TRUE(Stamina::TrySpend(12));
    EXPECT_EQ(Save::Data().stamina, 6);
    EXPECT_EQ(Save::Data().staminaAnchor, Meta::Now());
    EXPECT_TRUE(Stamina::SpentThisMatch());
    EXPECT_TRUE(Save::Data().pendingMatch);
    EXPECT_EQ(Stored().stamina, 6) << "a charge is written at once";
    EXPECT_EQ(_changes, 1);

    // Closes the charge before the next start. The three starts take 7 down to 4, and the wait for
    // the next point counts from the last spend, not from the old anchor.
    Stamina::Forfeit();
    ASSERT_TRUE(Stamina::TrySpend(12));
    Stamina::Forfeit();
    ASSERT_TRUE(Stamina::TrySpend(12));
    Stamina::Forfeit();
    EXPECT_EQ(Stamina::Value(), 4);
    AdvanceSeconds(1200);
    EXPECT_EQ(Stamina::Value(), 5);
}

// Levels count from zero, so 10 is the first that costs a point.
TEST_F(StaminaTest, FirstTenLevelsAreFree) {
    struct Case {
        int32_t Level;
        bool Costs;
    };
    const Case cases[] = {{0, false}, {9, false}, {10, true}, {49, true}};
    for (const Case& c : cases) {
        SetStamina(3, 0);
        EXPECT_EQ(Stamina::Costs(c.Level), c.Costs) << c.Level;
        ASSERT_TRUE(Stamina::TrySpend(c.Level));
        EXPECT_EQ(Save::Data().stamina, c.Costs ? 2 : 3) << c.Level;
        EXPECT_EQ(Stamina::SpentThisMatch(), c.Costs) << c.Level;
        Stamina::Forfeit();
    }
}

// A refused start must leave no trace: no pending match, no charge to refund and no negative
// stamina.
TEST_F(StaminaTest, EmptyStaminaRefusesTheStart) {
    SetStamina(0, 0);
    EXPECT_TRUE(Stamina::Costs(15));
    EXPECT_FALSE(Stamina::TrySpend(15));
    EXPECT_FALSE(Stamina::SpentThisMatch());
    EXPECT_FALSE(Save::Data().pendingMatch);
    EXPECT_EQ(Save::Data().stamina, 0);
    EXPECT_TRUE(Stamina::TrySpend(3)) << "free levels still start";
}

// A refund may lift the points above the regeneration limit of five, here back to 15. It closes
// the charge, so a second call gives nothing, and Forfeit closes it without giving the point back.
TEST_F(StaminaTest, WinningAChargedLevelGivesThePointBack) {
    SetStamina(15, 0);
    ASSERT_TRUE(Stamina::TrySpend(20));
    EXPECT_EQ(Save::Data().stamina, 14);
    EXPECT_TRUE(Stamina::RefundIfSpent());
    EXPECT_EQ(Save::Data().stamina, 15);
    EXPECT_FALSE(Save::Data().pendingMatch);
    EXPECT_FALSE(Stamina::RefundIfSpent()) << "one refund per charge";
    EXPECT_EQ(Save::Data().stamina, 15);

    ASSERT_TRUE(Stamina::TrySpend(20));
    Stamina::Forfeit();
    EXPECT_FALSE(Stamina::RefundIfSpent()) << "a lost level stays charged";
    EXPECT_EQ(Save::Data().stamina, 14);
    EXPECT_FALSE(Stored().pendingMatch);
}

// The retry is tied to the level that was lost, so level 11 still costs. It does not count as a
// charge either, which leaves no point to refund after a win.
TEST_F(StaminaTest, FreeRetryAfterThreeLossesCostsNothingOnce) {
    SetStamina(3, 0);
    for (int i = 0; i < 3; ++i) Save::RecordLoss(10);
    EXPECT_FALSE(Stamina::Costs(10));
    EXPECT_TRUE(Stamina::Costs(11));
    ASSERT_TRUE(Stamina::TrySpend(10));
    EXPECT_EQ(Save::Data().stamina, 3);
    EXPECT_FALSE(Stamina::SpentThisMatch());
    EXPECT_FALSE(Save::Data().freeRetry);
    EXPECT_FALSE(Stored().freeRetry);
    EXPECT_TRUE(Stamina::Costs(10));
}

// The grant is given in minutes, so 1 means 60 seconds, and it has ended once exactly 60 have
// passed. That is too short to regenerate a point, so the last start is refused.
TEST_F(StaminaTest, UnlimitedStaminaChargesNothing) {
    SetStamina(0, 0);
    Stamina::GrantUnlimited(1);
    EXPECT_TRUE(Stamina::Unlimited());
    EXPECT_EQ(Stamina::UnlimitedSeconds(), 60);
    EXPECT_FALSE(Stamina::Costs(30));
    EXPECT_TRUE(Stamina::TrySpend(30));
    EXPECT_EQ(Save::Data().stamina, 0);
    AdvanceSeconds(60);
    EXPECT_FALSE(Stamina::Unlimited());
    EXPECT_EQ(Stamina::UnlimitedSeconds(), 0);
    EXPECT_FALSE(Stamina::TrySpend(30));
}

// Time still running is extended: 600 + 3600 seconds make 70 minutes. Once it has run out, the new
// grant counts from now, not from the old end.
TEST_F(StaminaTest, GrantsExtendRunningTimeOrStartFromNow) {
    Save::Data().unlimitedUntil = Meta::Now() + 600;
    Stamina::GrantUnlimited(60);
    EXPECT_EQ(Stamina::UnlimitedSeconds(), 70 * 60);
    EXPECT_EQ(_changes, 1);
    AdvanceSeconds(100000);
    Stamina::GrantUnlimited(60);
    EXPECT_EQ(Stamina::UnlimitedSeconds(), 60 * 60);
    EXPECT_EQ(Stored().unlimitedUntil, Meta::Now() + 3600);
}

// Additions may pass the regeneration limit of five but stop at 15, and whatever exceeds that is
// lost.
TEST_F(StaminaTest, AdditionsStopAtTheCap) {
    struct Case {
        int32_t Value, Add, After;
    };
    const Case cases[] = {{14, 3, 15}, {2, 2, 4}, {15, 1, 15}, {0, 20, 15}};
    for (const Case& c : cases) {
        SetStamina(c.Value, 0);
        Stamina::Add(c.Add);
        EXPECT_EQ(Save::Data().stamina, c.After) << c.Value << " + " << c.Add;
        EXPECT_EQ(Stored().stamina, c.After);
    }
}

TEST_F(StaminaTest, AddCreditsRegenerationFirst) {
    SetStamina(1, 2400);
    Stamina::Add(2);
    // Two due points and two added ones bring 1 to 5. Reading the field instead of Value shows
    // that Add did the crediting itself; without it the field would hold 3.
    EXPECT_EQ(Save::Data().stamina, 5);
}

// The 700 seconds already waited are dropped, and a value above five is not lowered.
TEST_F(StaminaTest, FillTopsUpToFiveAndRestartsTheAnchor) {
    SetStamina(1, 700);
    Stamina::Fill();
    EXPECT_EQ(Save::Data().stamina, 5);
    EXPECT_EQ(Save::Data().staminaAnchor, Meta::Now());
    SetStamina(9, 0);
    Stamina::Fill();
    EXPECT_EQ(Save::Data().stamina, 9);
}

TEST_F(StaminaTest, CoinPurchasesAreLimitedPerLocalDay) {
    SetStamina(0, 0);
    Save::Data().coins = 1000;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Stamina::CoinBuysLeft(), 3 - i);
        EXPECT_TRUE(Stamina::BuyWithCoins());
    }
    EXPECT_EQ(Stamina::CoinBuysLeft(), 0);
    EXPECT_FALSE(Stamina::BuyWithCoins());
    EXPECT_EQ(Save::Data().coins, 1000 - 3 * 150);
    EXPECT_EQ(Save::Data().stamina, 3);
    EXPECT_EQ(Stored().coins, 550);
    EXPECT_EQ(Meta::Get(Stored().daily, "staminaCoin"), 3);

    // One second past local midnight is still 2 March in UTC, so the renewed limit shows that the
    // local day counts.
    SetLocal(2026, 3, 3, 0, 0, 1);
    EXPECT_EQ(Stamina::CoinBuysLeft(), 3);
    EXPECT_TRUE(Stamina::BuyWithCoins());
}

// One coin short, the purchase changes nothing: coins, points and the daily count stay, and no
// event fires.
TEST_F(StaminaTest, CoinPurchaseNeedsTheFullPrice) {
    SetStamina(1, 0);
    Save::Data().coins = 149;
    EXPECT_FALSE(Stamina::BuyWithCoins());
    EXPECT_EQ(Save::Data().coins, 149);
    EXPECT_EQ(Save::Data().stamina, 1);
    EXPECT_EQ(Stamina::CoinBuysLeft(), 3);
    EXPECT_EQ(_changes, 0);
    Save::Data().coins = 150;
    EXPECT_TRUE(Stamina::BuyWithCoins());
    EXPECT_EQ(Save::Data().coins, 0);
    EXPECT_EQ(Save::Data().stamina, 2);
}

TEST_F(StaminaTest, ChargeOfAMatchCutOffByClosingStaysSpent) {
    SetStamina(4, 0);
    ASSERT_TRUE(Stamina::TrySpend(22));
    // Stands in for a restart: the state of the running match is lost, and the load clears the
    // pending flag that TrySpend had written. Neither step returns the point.
    Stamina::ResetRunState();
    Save::Load();
    EXPECT_FALSE(Save::Data().pendingMatch);
    EXPECT_EQ(Save::Data().stamina, 3);
    EXPECT_FALSE(Stamina::RefundIfSpent());
    EXPECT_EQ(Save::Data().stamina, 3);
}

}  // namespace
}  // namespace Ovalisk::Game::Testing
