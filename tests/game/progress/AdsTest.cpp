/*
 * Follows a rewarded ad from the quota check through load and play to its answer and the daily
 * counters. Show checks the quota first; the current provider then loads and plays, and the
 * callback gets an AdResult. A rewarded ad is counted in the save for its slot and for the day,
 * and both counts limit later requests. The simulated network needs RunFrames to advance, while a
 * provider that calls back at once finishes inside Show. Save, provider and overlay are static
 * state that the tests replace directly.
 */
#include "game/progress/Ads.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "ProgressionFixture.h"
#include "game/progress/Meta.h"

namespace Ovalisk::Game::Testing {
namespace {

// A network whose every load fails at once.
class FailingProvider : public IAdProvider {
public:
    // Answers inside the call, so Show is finished and Busy is false again before it returns,
    // without any frames.
    void Load(std::function<void(bool)> ready) override { ready(false); }
    void Play(std::function<void(bool)> completed) override { completed(true); }
};

class AdsTest : public ProgressionTest {
protected:
    // Runs one ad through the simulated network to its end; the result, or none if never answered.
    std::optional<AdResult> Watch(AdSlot slot) {
        std::optional<AdResult> result;
        Ads::Show(slot, [&](AdResult r) { result = r; });
        // Three seconds outlast the simulated ad, whose load ends by 1.0 s and whose answer
        // arrives by 2.1 s.
        RunFrames(3.0f);
        return result;
    }
};

struct SlotLimit {
    AdSlot Slot;
    int32_t Limit;
    // Both the trace label and, behind the prefix "ad.", the key of the slot's daily counter, so
    // the spelling must match what Ads writes.
    const char* Name;
};

constexpr SlotLimit SlotLimits[] = {
    {AdSlot::Stamina, 5, "Stamina"},
    {AdSlot::DoubleCoins, 5, "DoubleCoins"},
    {AdSlot::ItemTrial, 3, "ItemTrial"},
    {AdSlot::ItemGet, 3, "ItemGet"},
    {AdSlot::Revive, 5, "Revive"},
    {AdSlot::Aid, 5, "Aid"},
    {AdSlot::Challenge, 2, "Challenge"},
    {AdSlot::BountyDouble, 3, "BountyDouble"},
    {AdSlot::BountyRefresh, 1, "BountyRefresh"},
    {AdSlot::ShopCoins, 3, "ShopCoins"},
};

TEST_F(AdsTest, EachSlotGrantsItsDailyLimitThenRefuses) {
    for (const SlotLimit& s : SlotLimits) {
        SCOPED_TRACE(s.Name);
        // Needed per slot because the day's total is shared: the limits in the table add up to 35,
        // but 20 grants close the day.
        Save::Data() = SaveData();
        EXPECT_EQ(Ads::Limit(s.Slot), s.Limit);
        EXPECT_EQ(Ads::Left(s.Slot), s.Limit);
        for (int i = 0; i < s.Limit; ++i) EXPECT_EQ(Watch(s.Slot), AdResult::Rewarded);
        EXPECT_EQ(Ads::Used(s.Slot), s.Limit);
        EXPECT_EQ(Ads::Left(s.Slot), 0);
        EXPECT_EQ(Watch(s.Slot), AdResult::NoQuota);
        EXPECT_EQ(Meta::Count(std::string("ad.") + s.Name), s.Limit);
    }
}

TEST_F(AdsTest, TheDailyTotalCapsEverySlot) {
    // 5 + 5 + 3 + 3 + 4 = 20 grants over five slots.
    const std::pair<AdSlot, int> grants[] = {{AdSlot::Stamina, 5},
                                             {AdSlot::DoubleCoins, 5},
                                             {AdSlot::ItemGet, 3},
                                             {AdSlot::ShopCoins, 3},
                                             {AdSlot::Revive, 4}};
    for (auto [slot, n] : grants) {
        // Count records a grant without checking the quota or showing an ad.
        for (int i = 0; i < n; ++i) Ads::Count(slot);
    }
    EXPECT_EQ(Meta::Count("ad.total"), Ads::DailyTotal);
    // Aid has used 0 of 5 and Revive 4 of 5, so both zeros come from the day's total, not from a
    // slot limit.
    EXPECT_EQ(Ads::Left(AdSlot::Aid), 0);
    EXPECT_EQ(Ads::Left(AdSlot::Revive), 0);
    EXPECT_EQ(Watch(AdSlot::Aid), AdResult::NoQuota);
    EXPECT_EQ(Ads::Used(AdSlot::Aid), 0);
}

TEST_F(AdsTest, SimulatedAdLoadsThenPlaysAndCounts) {
    std::vector<bool> loading;
    std::optional<AdResult> result;
    Ads::Show(
        AdSlot::Stamina, [&](AdResult r) { result = r; }, [&](bool on) { loading.push_back(on); });
    EXPECT_TRUE(Ads::Busy());
    EXPECT_EQ(loading, std::vector<bool>{true});
    // At 0.8 s the load still runs, and at 0.8 + 0.2 = 1.0 s it is over. Another 1.1 s, 2.1 s in
    // total, brings the answer.
    RunFrames(0.8f);
    EXPECT_EQ(loading.size(), 1u);
    RunFrames(0.2f);
    EXPECT_EQ(loading, (std::vector<bool>{true, false}));
    EXPECT_TRUE(Ads::Busy());
    EXPECT_FALSE(result);
    RunFrames(1.1f);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, AdResult::Rewarded);
    EXPECT_TRUE(Ads::Granted(*result));
    EXPECT_FALSE(Ads::Busy());
    EXPECT_EQ(Ads::Used(AdSlot::Stamina), 1);
    EXPECT_EQ(Stored().daily.size(), 2u);  // "ad.Stamina" and "ad.total", written through
}

TEST_F(AdsTest, ARequestWhileBusyIsIgnoredAndNeverAnswered) {
    int firstCalls = 0, secondCalls = 0;
    Ads::Show(AdSlot::Stamina, [&](AdResult) { ++firstCalls; });
    // The first ad is still loading. This request is dropped without even a refusal, so a caller
    // can't rely on its callback being run.
    Ads::Show(AdSlot::Revive, [&](AdResult) { ++secondCalls; });
    RunFrames(3.0f);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(Ads::Used(AdSlot::Revive), 0);
}

TEST_F(AdsTest, FirstLoadFailureOfADayIsCompensatedOnce) {
    Ads::Provider = std::make_shared<FailingProvider>();
    std::vector<bool> loading;
    std::vector<AdResult> results;
    for (int i = 0; i < 2; ++i) {
        Ads::Show(
            AdSlot::DoubleCoins, [&](AdResult r) { results.push_back(r); },
            [&](bool on) { loading.push_back(on); });
        EXPECT_FALSE(Ads::Busy());
    }
    EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Compensated, AdResult::Failed}));
    EXPECT_TRUE(Ads::Granted(results[0]));
    EXPECT_FALSE(Ads::Granted(results[1]));
    EXPECT_EQ(loading, (std::vector<bool>{true, false, true, false}));
    // A compensation costs neither the slot nor the day anything.
    EXPECT_EQ(Ads::Left(AdSlot::DoubleCoins), 5);
    EXPECT_EQ(Meta::Count("ad.total"), 0);
    // The compensation is noted among the daily counters, so it lapses with the day and the next
    // date can compensate again.
    EXPECT_EQ(Meta::Get(Stored().daily, "ad.comp"), 1);

    SetTime(BaseUtcSeconds + Day);
    Ads::Show(AdSlot::DoubleCoins, [&](AdResult r) { results.push_back(r); });
    EXPECT_EQ(results.back(), AdResult::Compensated);
}

TEST_F(AdsTest, ClosingTheAdEarlyPaysNothing) {
    std::function<void(bool)> pending;
    // Takes the place of the simulated playing time: the ad stays open until the test calls the
    // callback held here.
    TestAdProvider::Overlay = [&](std::function<void(bool)> completed) { pending = std::move(completed); };
    std::optional<AdResult> result;
    Ads::Show(AdSlot::ItemGet, [&](AdResult r) { result = r; });
    RunFrames(1.0f);
    ASSERT_TRUE(pending);
    EXPECT_TRUE(Ads::Busy());
    RunFrames(5.0f);
    EXPECT_FALSE(result);  // the overlay decides when the ad ends
    pending(false);
    EXPECT_EQ(result, AdResult::Closed);
    EXPECT_FALSE(Ads::Busy());
    EXPECT_EQ(Ads::Used(AdSlot::ItemGet), 0);
}

TEST_F(AdsTest, AdWatchedOnTheOverlayIsRewarded) {
    TestAdProvider::Overlay = [](std::function<void(bool)> completed) { completed(true); };
    EXPECT_EQ(Watch(AdSlot::Aid), AdResult::Rewarded);
    EXPECT_EQ(Ads::Used(AdSlot::Aid), 1);
}

TEST_F(AdsTest, RemovedAdsGrantAtOnceAndStillCount) {
    // With noAds set, Show skips load and play but still counts the grant. The slot's limit of 2
    // therefore holds, and the third request gets NoQuota.
    Save::Data().noAds = true;
    std::optional<AdResult> result;
    int loads = 0;
    Ads::Show(
        AdSlot::Challenge, [&](AdResult r) { result = r; }, [&](bool) { ++loads; });
    EXPECT_EQ(result, AdResult::Rewarded);
    EXPECT_EQ(loads, 0);
    EXPECT_FALSE(Ads::Busy());
    EXPECT_EQ(Runner::Pending(), 0);
    Ads::Show(AdSlot::Challenge, [&](AdResult r) { result = r; });
    Ads::Show(AdSlot::Challenge, [&](AdResult r) { result = r; });
    EXPECT_EQ(result, AdResult::NoQuota);
    EXPECT_EQ(Ads::Used(AdSlot::Challenge), 2);
}

TEST_F(AdsTest, BountyRefreshIsOncePerDayAndComesBackTomorrow) {
    EXPECT_EQ(Ads::Left(AdSlot::BountyRefresh), 1);
    EXPECT_EQ(Watch(AdSlot::BountyRefresh), AdResult::Rewarded);
    EXPECT_EQ(Ads::Left(AdSlot::BountyRefresh), 0);
    // Only the clock moves and the save isn't reset: counts belong to a date, so yesterday's 1 now
    // reads as 0.
    SetTime(BaseUtcSeconds + Day);
    EXPECT_EQ(Ads::Left(AdSlot::BountyRefresh), 1);
    EXPECT_EQ(Ads::Used(AdSlot::BountyRefresh), 0);
}

TEST_F(AdsTest, LimitsAreCheckedWhenAskedNotWhenTheAdEnds) {
    for (int i = 0; i < 2; ++i) Ads::Count(AdSlot::Challenge);
    Ads::Count(AdSlot::BountyRefresh);
    std::optional<AdResult> result;
    Ads::Show(AdSlot::BountyRefresh, [&](AdResult r) { result = r; });
    EXPECT_EQ(result, AdResult::NoQuota);

    Save::Data() = SaveData();
    // The quota is checked here, at 0 of 1. Count then raises it to 1, and the finished ad is
    // still paid and counted, giving 2.
    Ads::Show(AdSlot::BountyRefresh, [&](AdResult r) { result = r; });
    Ads::Count(AdSlot::BountyRefresh);  // the limit fills up while the ad plays
    RunFrames(3.0f);
    EXPECT_EQ(result, AdResult::Rewarded);
    EXPECT_EQ(Ads::Used(AdSlot::BountyRefresh), 2);
}

TEST_F(AdsTest, AnAdInFlightFinishesOnTheProviderItStartedWith) {
    std::optional<AdResult> result;
    Ads::Show(AdSlot::Stamina, [&](AdResult r) { result = r; });
    // Swapped before any frame runs, while the load is under way. Were the request moved to the
    // new provider, its failed load would give Compensated.
    Ads::Provider = std::make_shared<FailingProvider>();
    RunFrames(3.0f);
    EXPECT_EQ(result, AdResult::Rewarded);
}

}  // namespace
}  // namespace Ovalisk::Game::Testing
