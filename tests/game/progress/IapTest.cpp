/*
 * Checks what in-app purchases do to the save record: the fixed product list, the first-purchase
 * bonus, the month card's daily claims, the starter offer's time window and the Changed event. A
 * typical test grants a product with Iap::Grant, then compares fields of Save::Data(), and where
 * saving matters also Stored(), which parses the record from disk again. Time comes from the
 * fixture: SetTime moves the fixed clock for day and window rules, while RunFrames drives Runner
 * for delayed purchases. The fixture gives a fresh record, so the first grant in a test also pays
 * the first-purchase bonus unless the test sets firstChargeBought beforehand.
 */
#include "game/progress/Iap.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ProgressionFixture.h"

namespace Ovalisk::Game::Testing {
namespace {

using IapTest = ProgressionTest;

// Compares by exact id over the whole list, so an id listed twice still counts as owned; a test
// that cares about duplicates has to count them itself.
bool Owns(const std::string& id) {
    const auto& skins = Save::Data().skins;
    return std::find(skins.begin(), skins.end(), id) != skins.end();
}

// One expected row, compared field by field with the product that P points to. HasTag records just
// whether a tag is present, because the text of a tag is compared separately.
struct Catalogue {
    const Product* P;
    const char* Id;
    int32_t Price, Original, Coins, Stamina, Unlimited;
    std::optional<std::string> Skin;
    bool NoAds, MonthCard, HasTag;
};

TEST_F(IapTest, CatalogueHoldsTheFiveProducts) {
    const Catalogue rows[] = {
        {&Iap::Starter, "starter", 6, 30, 3000, 10, 60, "cyan", false, false, true},
        {&Iap::FirstCharge, "first", 6, 0, 1000, 0, 0, "cyan", false, false, false},
        {&Iap::MonthCard, "month", 18, 0, 0, 0, 0, std::nullopt, false, true, false},
        {&Iap::NoAds, "noads", 18, 0, 0, 0, 0, std::nullopt, true, false, false},
        {&Iap::StaminaPack, "staminapack", 6, 12, 0, 10, 30, std::nullopt, false, false, true},
    };
    for (const Catalogue& r : rows) {
        // Adds the product id to each failure message, since the same checks run for all the rows.
        SCOPED_TRACE(r.Id);
        EXPECT_EQ(r.P->Id, r.Id);
        EXPECT_EQ(r.P->Price, r.Price);
        EXPECT_EQ(r.P->Original, r.Original);
        EXPECT_EQ(r.P->Coins, r.Coins);
        EXPECT_EQ(r.P->Stamina, r.Stamina);
        EXPECT_EQ(r.P->UnlimitedMinutes, r.Unlimited);
        EXPECT_EQ(r.P->Skin, r.Skin);
        EXPECT_EQ(r.P->NoAds, r.NoAds);
        EXPECT_EQ(r.P->MonthCard, r.MonthCard);
        EXPECT_EQ(r.P->Tag.has_value(), r.HasTag);
        EXPECT_TRUE(r.P->Items.empty());
        // Holds for a fresh record; buying the starter, first charge or no-ads product makes it
        // unavailable, as later tests show.
        EXPECT_TRUE(r.P->Available());
    }
    EXPECT_EQ(Iap::Starter.Title, "新手礼包");
    EXPECT_EQ(Iap::StaminaPack.Tag, "今天第 3 次耗尽");
}

TEST_F(IapTest, StarterAsFirstPurchaseAlsoPaysTheBonus) {
    Iap::Grant(Iap::Starter);
    const SaveData& d = Save::Data();
    EXPECT_EQ(d.coins, 4300);  // 3000 + 1000 bonus + 300 for the bonus's cyan skin, owned by then
    // The grant adds 10 units and stops at the cap instead of going past it.
    EXPECT_EQ(d.stamina, Stamina::Cap);
    EXPECT_EQ(Stamina::UnlimitedSeconds(), 60 * 60);
    EXPECT_TRUE(Owns("cyan"));
    // Starter and bonus both carry this skin; the second grant turns into coins and must not add
    // the id again.
    EXPECT_EQ(std::count(d.skins.begin(), d.skins.end(), "cyan"), 1);
    EXPECT_EQ(d.skin, "green");  // granted, not equipped
    EXPECT_TRUE(d.starterBought);
    EXPECT_TRUE(d.firstChargeBought);
    EXPECT_FALSE(Iap::Starter.Available());
    EXPECT_FALSE(Iap::FirstCharge.Available());
    EXPECT_EQ(Stored().coins, 4300);
}

TEST_F(IapTest, FirstChargeItselfPaysOnce) {
    Iap::Grant(Iap::FirstCharge);
    // Buying the bonus product directly must not trigger the bonus on top of itself, which would
    // give more than 1000.
    EXPECT_EQ(Save::Data().coins, 1000);
    EXPECT_TRUE(Owns("cyan"));
    EXPECT_TRUE(Save::Data().firstChargeBought);
    EXPECT_FALSE(Iap::FirstCharge.Available());
    Iap::Grant(Iap::MonthCard);  // a later purchase brings no second bonus
    EXPECT_EQ(Save::Data().coins, 1000);
}

TEST_F(IapTest, AnyFirstPurchaseBringsTheBonus) {
    // With the skin owned beforehand, the bonus pays OwnedSkinCoins in its place. The no-ads
    // product has no coins of its own, so the whole sum comes from the bonus.
    Save::Data().skins.push_back("cyan");
    Iap::Grant(Iap::NoAds);
    EXPECT_EQ(Save::Data().coins, 1000 + Iap::OwnedSkinCoins);
    EXPECT_TRUE(Save::Data().noAds);
    EXPECT_TRUE(Save::Data().firstChargeBought);
}

TEST_F(IapTest, StaminaPackFillsToTheCapAndAddsUnlimitedTime) {
    // Marks the first purchase as done, so that the bonus's 1000 coins stay out of the coin check
    // below.
    Save::Data().firstChargeBought = true;
    Save::Data().stamina = 8;
    Iap::Grant(Iap::StaminaPack);
    // 8 + 10 would be 18; the grant stops at the cap of 15.
    EXPECT_EQ(Save::Data().stamina, 15);
    EXPECT_EQ(Stamina::UnlimitedSeconds(), 30 * 60);
    EXPECT_EQ(Save::Data().coins, 0);
    EXPECT_TRUE(Iap::StaminaPack.Available());
}

TEST_F(IapTest, NoAdsHidesItselfAndSkipsEveryLaterAd) {
    Iap::Grant(Iap::NoAds);
    EXPECT_FALSE(Iap::NoAds.Available());
    std::optional<AdResult> result;
    // No frame is run after this call, so the result has to arrive before Show returns. Rewarded
    // means the player still gets the reward though the ad is skipped.
    Ads::Show(AdSlot::ShopCoins, [&](AdResult r) { result = r; });
    EXPECT_EQ(result, AdResult::Rewarded);
}

TEST_F(IapTest, TestPurchaseGrantsAfterTheWait) {
    std::optional<bool> done;
    Iap::Purchase(Iap::MonthCard, [&](bool ok) { done = ok; });
    RunFrames(0.5f);
    // Tests whether the optional is empty, that is, whether the callback has run at all; a
    // reported failure would hold false and fail here too.
    EXPECT_FALSE(done);
    EXPECT_EQ(Save::Data().monthCardDays, 0);
    // 30 frames have passed and 12 more follow, so the grant has to land after 0.5 and by about
    // 0.7 seconds.
    RunFrames(0.2f);
    EXPECT_EQ(done, true);
    EXPECT_EQ(Save::Data().monthCardDays, 30);
    EXPECT_EQ(Stored().monthCardDays, 30);
}

TEST_F(IapTest, WithoutTestModeAPurchaseFailsAtOnce) {
    Iap::TestMode = false;
    std::optional<bool> done;
    Iap::Purchase(Iap::Starter, [&](bool ok) { done = ok; });
    // An empty optional does not equal false, so this proves that the callback ran with false
    // during the call itself. The two seconds of frames below then show that no delayed grant
    // follows.
    EXPECT_EQ(done, false);
    RunFrames(2.0f);
    EXPECT_EQ(Save::Data().coins, 0);
    EXPECT_FALSE(Save::Data().starterBought);
}

TEST_F(IapTest, MonthCardPaysOncePerLocalDayForThirtyDays) {
    Iap::Grant(Iap::MonthCard);
    // As a first purchase the card also brought the bonus coins; clearing them leaves just the
    // claims to count.
    Save::Data().coins = 0;
    EXPECT_TRUE(Iap::MonthCanClaim());
    EXPECT_EQ(Iap::MonthDay(), 1);
    Iap::MonthClaim();
    EXPECT_EQ(Save::Data().coins, 200);
    EXPECT_EQ(Save::Data().stamina, 7);
    EXPECT_FALSE(Iap::MonthCanClaim());
    // A second claim on the same local day changes nothing, so callers need not test MonthCanClaim
    // first.
    Iap::MonthClaim();
    EXPECT_EQ(Save::Data().coins, 200);

    // One claim is already made, so 29 more follow, three days apart. The card counts claims and
    // not calendar days: the last one falls 87 days after the first and still pays.
    for (int day = 1; day < 30; ++day) {
        SetTime(BaseUtcSeconds + day * 3 * Day);  // gaps between claims lose nothing
        ASSERT_TRUE(Iap::MonthCanClaim());
        Iap::MonthClaim();
    }
    const SaveData& d = Save::Data();
    EXPECT_EQ(d.coins, 30 * 200);
    EXPECT_EQ(d.monthCardDays, 0);
    ASSERT_EQ(d.monthCardClaimed.size(), 30u);
    // The claimed list holds claim numbers 1 to 30 in order, whatever dates they were made on.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(d.monthCardClaimed[i], i + 1);
    EXPECT_EQ(d.stamina, Stamina::Cap);
    SetTime(BaseUtcSeconds + 200 * Day);
    EXPECT_FALSE(Iap::MonthCanClaim());
    Iap::MonthClaim();
    EXPECT_EQ(Save::Data().coins, 30 * 200);
    EXPECT_EQ(Stored().monthCardDays, 0);
}

TEST_F(IapTest, ASecondMonthCardRestartsTheClaims) {
    Iap::Grant(Iap::MonthCard);
    Iap::MonthClaim();
    Iap::Grant(Iap::MonthCard);
    // The second card sets the count back to 30 and does not add to what was left of the first.
    EXPECT_EQ(Save::Data().monthCardDays, 30);
    EXPECT_TRUE(Save::Data().monthCardClaimed.empty());
    EXPECT_TRUE(Iap::MonthCanClaim());  // the claim day was cleared, so today pays again
    EXPECT_EQ(Iap::MonthDay(), 1);
}

TEST_F(IapTest, StarterWindowStartsWhenFirstAskedAndCloses) {
    EXPECT_TRUE(Iap::Starter.Available());
    // Asking Available does not start the window; StarterSecondsLeft does, and it writes the start
    // time to disk at once.
    EXPECT_EQ(Save::Data().starterStart, 0);
    EXPECT_EQ(Iap::StarterSecondsLeft(), 86400);
    EXPECT_EQ(Stored().starterStart, BaseUtcSeconds);
    SetTime(BaseUtcSeconds + 3600);
    EXPECT_EQ(Iap::StarterSecondsLeft(), 86400 - 3600);
    EXPECT_TRUE(Iap::Starter.Available());
    SetTime(BaseUtcSeconds + Day);
    EXPECT_EQ(Iap::StarterSecondsLeft(), 0);
    EXPECT_FALSE(Iap::Starter.Available());
    SetTime(BaseUtcSeconds + 10 * Day);
    // Long after closing, the time left stays at 0: it neither goes negative nor opens a new
    // window.
    EXPECT_EQ(Iap::StarterSecondsLeft(), 0);
}

TEST_F(IapTest, GrantRaisesChanged) {
    int changes = 0;
    const auto token = Iap::Changed.Subscribe([&] { ++changes; });
    // Keeps the first-purchase bonus out of this grant, so that a single product accounts for the
    // one change.
    Save::Data().firstChargeBought = true;
    Iap::Grant(Iap::StaminaPack);
    Iap::MonthClaim();  // nothing to claim: no change
    EXPECT_EQ(changes, 1);
    // The handler refers to a local of this test while Changed outlives it, so it has to be
    // removed before returning.
    Iap::Changed.Unsubscribe(token);
}

}  // namespace
}  // namespace Ovalisk::Game::Testing
