/*
 * Checks that a damaged or edited save cannot bring values into the game that its rules do not
 * allow. Each test stores JSON text, loads it through Save::Load and then looks at the record or
 * asks the services that use it, such as Stamina, Craft, Ads and Bounty. Numbers out of range are
 * pulled to the nearest limit, while list entries that name something that does not exist are
 * dropped. The later tests cover the same limits during play: coins and counters stop at the int32
 * maximum, and results for unknown levels are ignored.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ServiceFixture.h"
#include "core/Rng.h"
#include "game/progress/Ads.h"
#include "game/progress/Bounty.h"
#include "game/progress/Challenge.h"
#include "game/progress/Craft.h"
#include "game/progress/Iap.h"
#include "game/progress/Items.h"
#include "game/progress/Meta.h"
#include "game/progress/Save.h"
#include "game/progress/Stamina.h"

namespace Ovalisk::Game::Testing {
namespace {

using Json = nlohmann::ordered_json;

constexpr int32_t IntMax = std::numeric_limits<int32_t>::max();

// A stored document that is well-formed JSON but holds values the game can never reach itself.
struct StoredCase {
    const char* Name;
    std::string Stored;
    std::function<void()> Check;
};

class SaveRangesTest : public ServiceTest {
protected:
    // Goes through the store and the normal load path, so a case meets the same parsing and range
    // checks as a real start.
    void LoadStored(const std::string& text) {
        Store(text);
        Save::Load();
    }
};

TEST_F(SaveRangesTest, EveryLoadedValueIsInItsRange) {
    // Bound once, before any case is loaded; the checks see the new values because Load fills the
    // same object that Data returns.
    const SaveData& d = Save::Data();
    const std::vector<StoredCase> cases = {
        {"negative coins", R"({"coins":-500})", [&] { EXPECT_EQ(d.coins, 0); }},
        {"duplicated coins ending negative", R"({"coins":900,"coins":-7})", [&] { EXPECT_EQ(d.coins, 0); }},
        {"stars out of 0-3", R"({"stars":[7,3,99,-2]})",
         [&] {
             // 7 and 99 come down to 3 and -2 goes up to 0, so the total is 3 + 3 + 3 + 0 = 9.
             // Each entry is limited by itself before the sum, which also keeps the total from
             // overflowing.
             EXPECT_EQ(d.stars, (std::vector<int32_t>{3, 3, 3, 0}));
             EXPECT_EQ(d.TotalStars(), 9);
         }},
        {"stars that overflow the total", R"({"stars":[2147483647,1]})",
         [&] { EXPECT_EQ(d.TotalStars(), 4); }},
        {"stars past the last level", R"({"stars":)" + Json(std::vector<int>(60, 3)).dump() + "}",
         [&] {
             // 60 entries are cut to the 50 levels, giving 50 * 3 = 150 stars.
             EXPECT_EQ(d.stars.size(), 50u);
             EXPECT_EQ(d.TotalStars(), 150);
         }},
        {"unlocked past the catalogue", R"({"unlocked":100000})", [&] { EXPECT_EQ(d.unlocked, 51); }},
        {"unlocked at the int32 minimum", R"({"unlocked":-2147483648})",
         [&] {
             // At least one level is unlocked at all times. Bounty::Make picks a level from the
             // unlocked ones, and with one unlocked its choice has to be level 0.
             EXPECT_EQ(d.unlocked, 1);
             Core::Rng rng(1);
             EXPECT_EQ(Bounty::Make(rng, 0, nullptr).level, 0);
         }},
        {"stamina above the cap", R"({"stamina":1000})", [] { EXPECT_EQ(Stamina::Value(), Stamina::Cap); }},
        {"negative stamina", R"({"stamina":-3})", [] { EXPECT_EQ(Stamina::Value(), 0); }},
        {"stamina at the int32 minimum", R"({"stamina":-2147483648})",
         [] {
             EXPECT_EQ(Stamina::Value(), 0);
             // An empty bar has all Max units to regrow, so the time is a plain product; an
             // unlimited negative value would have made it far longer or overflowed.
             EXPECT_EQ(Stamina::SecondsToFull(), Stamina::Max * Stamina::RegenSeconds);
         }},
        {"negative item counts", R"({"items":[-5,2,-1,0,0,-2147483648]})",
         [&] {
             // Negative counts become 0 in their own slots, since the position in the list is the
             // item id.
             EXPECT_EQ(d.items, (std::vector<int32_t>{0, 2, 0, 0, 0, 0}));
         }},
        {"negative wild shards", R"({"wildShards":-10})", [&] { EXPECT_EQ(d.wildShards, 0); }},
        {"negative skin shards", R"({"shards":[{"key":"purple","n":-50}]})",
         [] { EXPECT_EQ(Craft::Shards("purple"), 0); }},
        {"negative daily counters dated today",
         R"({"day":"2026-03-02","daily":[{"key":"ad.Stamina","n":-100},{"key":"ad.total","n":-100},)"
         R"({"key":"itemAd0","n":-100},{"key":"staminaCoin","n":-100}]})",
         [] {
             // The stored day has to be today's date, or the counters would be emptied as old and
             // the case would prove nothing. Left at -100, a counter would add 100 to what is left
             // for the day.
             EXPECT_EQ(Ads::Left(AdSlot::Stamina), 5);
             EXPECT_EQ(Items::AdLeft(0), Items::AdDaily);
             EXPECT_EQ(Stamina::CoinBuysLeft(), Stamina::CoinDaily);
         }},
        {"negative challenge plays dated today", R"({"challengeDay":"2026-03-02","challengePlays":-100})",
         [] { EXPECT_EQ(Challenge::PlaysLeft(), Challenge::FreePlays); }},
        {"challenge bonus plays beyond the day's ads",
         R"({"challengeDay":"2026-03-02","challengeBonus":2147483647})",
         [] { EXPECT_EQ(Challenge::PlaysLeft(), Challenge::FreePlays + 2); }},
        {"month card with too many claims", R"({"monthCardDays":100000})",
         [&] {
             // The count comes down to one full card, and with no claims listed the next claim is
             // day 1.
             EXPECT_EQ(d.monthCardDays, Iap::MonthCardClaims);
             EXPECT_EQ(Iap::MonthDay(), 1);
         }},
        {"claimed month-card days that do not exist", R"({"monthCardClaimed":[0,1,31,-4,30]})",
         [&] {
             // Days outside 1 to 30 are dropped, not limited: limiting 0 and 31 would mark days 1
             // and 30 as claimed when they might not be.
             EXPECT_EQ(d.monthCardClaimed, (std::vector<int32_t>{1, 30}));
         }},
        {"seen chapters that do not exist", R"({"chaptersSeen":[0,9,-1,4]})",
         [&] {
             // Unknown chapters are dropped as well, and the valid ones keep their order.
             EXPECT_EQ(d.chaptersSeen, (std::vector<int32_t>{0, 4}));
         }},
        {"anchor at the int64 minimum", R"({"stamina":2,"staminaAnchor":-9223372036854775808})",
         [&] {
             // Subtracting such an anchor from the current time would overflow, so loading sets it
             // to now. One regeneration period later the bar has grown from 2 to 3, which shows
             // that the timer is running again.
             EXPECT_EQ(d.staminaAnchor, Meta::Now());
             AdvanceSeconds(Stamina::RegenSeconds);
             EXPECT_EQ(Stamina::Value(), 3) << "regeneration goes on";
         }},
        {"unlimited time at the int64 minimum", R"({"unlimitedUntil":-9223372036854775808})",
         [] {
             EXPECT_FALSE(Stamina::Unlimited());
             // The time left is 0, not a negative or wrapped difference.
             EXPECT_EQ(Stamina::UnlimitedSeconds(), 0);
         }},
        {"unlimited time at the int64 maximum", R"({"unlimitedUntil":9223372036854775807})",
         [] { EXPECT_EQ(Stamina::UnlimitedSeconds(), IntMax); }},
        {"negative best time", R"({"bestTimes":[-4.5,12]})",
         [&] {
             // The bad time becomes 0 but keeps its place, so the 12 after it stays with its own
             // level.
             EXPECT_EQ(d.bestTimes, (std::vector<float>{0, 12}));
         }},
        {"losing streak on a level that does not exist",
         R"({"lossLevel":70,"lossStreak":3,"freeRetry":true})",
         [&] {
             // The three fields describe one streak, so an unknown level resets them together;
             // otherwise the streak or the free retry would belong to no level.
             EXPECT_EQ(d.lossLevel, -1);
             EXPECT_EQ(d.lossStreak, 0);
             EXPECT_FALSE(d.freeRetry);
         }},
        {"negative counts of the rest",
         R"({"staminaEmptyCount":-1,"lossStreak":-9,"checkinStreak":-3,)"
         R"("challengeBest":-20,"starterStart":-5})",
         [&] {
             EXPECT_EQ(d.staminaEmptyCount, 0);
             EXPECT_EQ(d.lossStreak, 0);
             EXPECT_EQ(d.checkinStreak, 0);
             EXPECT_EQ(d.challengeBest, 0);
             EXPECT_EQ(d.starterStart, 0);
         }},
    };
    for (const StoredCase& c : cases) {
        // Names the case in failure messages, as the checks run inside lambdas shared by one loop.
        SCOPED_TRACE(c.Name);
        LoadStored(c.Stored);
        c.Check();
    }
}

TEST_F(SaveRangesTest, InRangeValuesLoadUnchanged) {
    // Uses values at the edges, such as stamina 15, 51 unlocked and level 49, to show that the
    // limits themselves are allowed. The items list has seven entries and keeps them all, so a
    // longer list is not cut to the catalogue.
    LoadStored(R"({"coins":2147483647,"stars":[3,0,1],"stamina":15,"unlocked":51,"monthCardDays":30,)"
               R"("lossLevel":49,"lossStreak":2,"items":[1,2,3,4,5,6,7],"wildShards":12})");
    const SaveData& d = Save::Data();
    EXPECT_EQ(d.coins, IntMax);
    EXPECT_EQ(d.stars, (std::vector<int32_t>{3, 0, 1}));
    EXPECT_EQ(d.stamina, 15);
    EXPECT_EQ(d.unlocked, 51);
    EXPECT_EQ(d.monthCardDays, 30);
    EXPECT_EQ(d.lossLevel, 49);
    EXPECT_EQ(d.lossStreak, 2);
    EXPECT_EQ(d.items, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(d.wildShards, 12);
}

TEST_F(SaveRangesTest, BountyTriesOfADamagedCardStayWithinTheFive) {
    // Asking for the cards deals them first; the stored text is then edited by hand below.
    ASSERT_EQ(Bounty::Cards().size(), 3u);
    Json doc = Json::parse(StoredText().value_or("{}"));
    doc["bounties"][0]["tries"] = -100;
    doc["bounties"][1]["state"] = 9;
    LoadStored(doc.dump());
    // Tries left at -100 would allow 100 starts more than MaxTries. The bound of 200 leaves room
    // to see that and ends the loop even if the tries never run out.
    int started = 0;
    while (started < 200 && Bounty::TryStart(0)) ++started;
    EXPECT_EQ(started, Bounty::MaxTries);
    // A state beyond the known ones comes down to 3, the highest.
    EXPECT_EQ(Bounty::Cards()[1].state, 3);
}

TEST_F(SaveRangesTest, CoinsStopAtTheLimitInsteadOfWrapping) {
    LoadStored(R"({"coins":2147483600})");
    WinResult r = Save::RecordWin(0, true, true, 10);
    // The result reports the full 110 coins, though there was room for just 47 before the limit.
    EXPECT_EQ(r.Coins, 110);
    EXPECT_EQ(Save::Data().coins, IntMax);
    EXPECT_EQ(Stored().coins, IntMax);

    // The pack holds no coins, but as the first purchase it brings the bonus of 1000, which
    // arrives when the total is already full.
    Iap::Grant(Iap::StaminaPack);
    Craft::AddShards("green", 1000);
    EXPECT_EQ(Save::Data().coins, IntMax);
}

TEST_F(SaveRangesTest, CountersStopAtTheLimit) {
    LoadStored(R"({"day":"2026-03-02","daily":[{"key":"ad.total","n":2147483647}],)"
               R"("shards":[{"key":"purple","n":2147483640}]})");
    Meta::Add("ad.total", 5);
    EXPECT_EQ(Meta::Count("ad.total"), IntMax);
    // The stamina slot has no counter of its own in this record, so the full total alone blocks
    // it: ads are limited across all slots as well as per slot.
    EXPECT_EQ(Ads::Left(AdSlot::Stamina), 0);
    Craft::AddShards("purple", 100);
    // There was room for 7 of the 100 shards; the rest are lost and the count does not wrap.
    EXPECT_EQ(Craft::Shards("purple"), IntMax);
}

struct LevelCase {
    int32_t Level;
};

TEST_F(SaveRangesTest, WinsAndLossesOutsideTheCatalogueAreIgnored) {
    // -1 and 50 lie just outside the levels 0 to 49; the others would need huge lists or overflow
    // if used as an index.
    const LevelCase cases[] = {{-1}, {50}, {1000000}, {IntMax}, {std::numeric_limits<int32_t>::min()}};
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.Level);
        // Starts a streak of 1 on a valid level, so that a change made by the bad level would
        // show.
        Save::RecordLoss(3);
        WinResult r = Save::RecordWin(c.Level, true, true, 10);
        EXPECT_EQ(r.Coins, 0);
        EXPECT_EQ(Save::RecordLoss(c.Level), 1) << "the streak on level 3 is left as it was";
        const SaveData& d = Save::Data();
        // An ignored win must not lengthen the lists up to the given index.
        EXPECT_TRUE(d.stars.empty());
        EXPECT_TRUE(d.bestTimes.empty());
        EXPECT_EQ(d.unlocked, 1);
        EXPECT_EQ(d.coins, 0);
        EXPECT_EQ(d.lossLevel, 3);
        // Forgets the level, so the next round's loss on level 3 starts again at 1 and does not go
        // on to 2.
        Save::Data().lossLevel = -1;
    }
    // The last valid level is still accepted: the star list grows to 50 entries and unlocked
    // reaches 51, the same upper limit that loading applies.
    WinResult last = Save::RecordWin(49, true, true, 10);
    EXPECT_EQ(last.Coins, 110);
    EXPECT_EQ(Save::Data().stars.size(), 50u);
    EXPECT_EQ(Save::Data().unlocked, 51);
}

}  // namespace
}  // namespace Ovalisk::Game::Testing
