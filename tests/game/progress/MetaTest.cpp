/*
 * Checks the clock and calendar helpers, the text seed and the daily counters of Meta. The tests
 * set the platform clock to a UTC time in milliseconds together with a local offset, then compare
 * what Meta derives from them. Counters live in Save::Data().daily and belong to the date in
 * Save::Data().day; a read on another local date empties them first. Get and Set do the same
 * lookup on any list of counters that the caller passes in.
 */
#include <gtest/gtest.h>

#include <string>

#include "ServiceFixture.h"
#include "game/progress/Meta.h"
#include "game/progress/Save.h"

namespace Ovalisk::Game::Testing {
namespace {

class MetaTest : public ServiceTest {};

TEST_F(MetaTest, NowIsTheSetUtcSecond) {
    EXPECT_EQ(Meta::Now(), LocalToUtc(2026, 3, 2, 10, 0, 0));
    // 1999 ms take the clock to 10:00:01.999, which has to read as second 1 and not be rounded up
    // to 2.
    Platform::Clock::Advance(1999);
    EXPECT_EQ(Meta::Now(), LocalToUtc(2026, 3, 2, 10, 0, 1)) << "fractions of a second are cut off";
}

TEST_F(MetaTest, TodayAndYesterdayFollowTheLocalCalendar) {
    struct Case {
        int64_t Utc;
        int32_t Offset;
        const char* Today;
        const char* Yesterday;
    };
    // The rows cover both sides of UTC, a leap day, a change of year and a time before 1970. In
    // the last one the UTC second is negative, so the day has to be rounded down; rounding toward
    // zero would give 1970-01-01. A final 0 passed to LocalToUtc means that the time is given in
    // UTC.
    const Case cases[] = {
        // 2026-03-01 20:00 UTC is already 2026-03-02 04:00 at UTC+8, still the 1st at UTC-5.
        {LocalToUtc(2026, 3, 1, 20, 0, 0, 0), 8 * 3600, "2026-03-02", "2026-03-01"},
        {LocalToUtc(2026, 3, 1, 20, 0, 0, 0), -5 * 3600, "2026-03-01", "2026-02-28"},
        {LocalToUtc(2024, 3, 1, 0, 0, 0), Offset, "2024-03-01", "2024-02-29"},
        {LocalToUtc(2027, 1, 1, 0, 0, 0), Offset, "2027-01-01", "2026-12-31"},
        {LocalToUtc(2026, 12, 31, 23, 59, 59), Offset, "2026-12-31", "2026-12-30"},
        {LocalToUtc(1969, 12, 31, 12, 0, 0, 0), 0, "1969-12-31", "1969-12-30"},
    };
    for (const Case& c : cases) {
        Platform::Clock::Set(c.Utc * 1000, c.Offset);
        EXPECT_EQ(Meta::Today(), c.Today) << c.Utc << " at " << c.Offset;
        EXPECT_EQ(Meta::Yesterday(), c.Yesterday) << c.Utc << " at " << c.Offset;
    }
}

TEST_F(MetaTest, SecondsToMidnightCountsWholeSecondsToTheNextLocalDay) {
    struct Case {
        int H, M, S, Ms;
        int32_t Expected;
    };
    // The remainder is taken in milliseconds and then cut: at 23:59:30.400 there are 29.6 seconds
    // left, giving 29, where counting from the whole second would give 30. Exactly at midnight a
    // full day of 86400 is left, while the last millisecond of a day already gives 0.
    const Case cases[] = {
        {23, 59, 30, 0, 30},  {23, 59, 30, 400, 29}, {0, 0, 0, 0, 86400},
        {12, 0, 0, 0, 43200}, {23, 59, 59, 999, 0},
    };
    for (const Case& c : cases) {
        Platform::Clock::Set(LocalToUtc(2026, 3, 2, c.H, c.M, c.S) * 1000 + c.Ms, Offset);
        EXPECT_EQ(Meta::SecondsToMidnight(), c.Expected) << c.H << ":" << c.M << ":" << c.S << "." << c.Ms;
    }
}

TEST_F(MetaTest, ClockInGivesTheLocalTimeAhead) {
    SetLocal(2026, 3, 2, 23, 50, 0);
    EXPECT_EQ(Meta::ClockIn(0), "23:50");
    // 20 minutes after 23:50 passes midnight, so the hour wraps to 00.
    EXPECT_EQ(Meta::ClockIn(1200), "00:10");
    // 23:50:59 still shows 23:50, because seconds are cut and not rounded.
    EXPECT_EQ(Meta::ClockIn(59), "23:50");
    SetLocal(2026, 3, 2, 7, 5, 0, -3 * 3600);
    EXPECT_EQ(Meta::ClockIn(3600), "08:05");
}

TEST_F(MetaTest, HmsFormatsCountdowns) {
    struct Case {
        int32_t Sec;
        bool Force;
        const char* Text;
    };
    // Hours appear from 3600 seconds on, or earlier when Force is set: 3909 is 1 h, 5 min and 9 s.
    // Negative input counts as 0, and hours grow past two digits without wrapping.
    const Case cases[] = {
        {59, false, "00:59"},         {247, false, "04:07"},     {3599, false, "59:59"},
        {3600, false, "01:00:00"},    {3909, false, "01:05:09"}, {65, true, "00:01:05"},
        {-5, false, "00:00"},         {-5, true, "00:00:00"},    {0, false, "00:00"},
        {360000, false, "100:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(Meta::Hms(c.Sec, c.Force), c.Text) << c.Sec << " " << c.Force;
}

TEST_F(MetaTest, SeedHashesUtf16CodeUnits) {
    struct Case {
        const char* Text;
        int32_t Seed;
    };
    // The values fit a hash that starts at 17 and multiplies by 31 before adding each unit: for
    // "abc", 17 * 31 + 97 = 624, 624 * 31 + 98 = 19442 and 19442 * 31 + 99 = 602801. Changing the
    // start, the factor or the unit size changes every seed drawn from a non-empty text.
    const Case cases[] = {
        {"", 17},
        {"abc", 602801},
        {"2026-03-02", 678323282},
        {"bounty2026-03-02", 63021693},
        {"培养液", 22823839},                                     // one unit per character
        {"\xF0\x9F\x98\x80", 1789236},                            // U+1F600: a surrogate pair, two units
        {"a\xFF", 84877},                                         // a malformed byte counts as U+FFFD
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 153323281},  // wraps, never negative
    };
    for (const Case& c : cases) EXPECT_EQ(Meta::Seed(c.Text), c.Seed) << c.Text;
}

TEST_F(MetaTest, CountOfAnUnknownKeyIsZeroAndAddsNothing) {
    EXPECT_EQ(Meta::Count("staminaCoin"), 0);
    // Reading must not leave a zero entry behind for each key that is asked for.
    EXPECT_TRUE(Save::Data().daily.empty());
}

TEST_F(MetaTest, AddsOfOneKeyShareOneCounter) {
    Meta::Add("itemAd2", 1);
    Meta::Add("itemAd2", 2);
    Meta::Add("ad.total", 1);
    EXPECT_EQ(Meta::Count("itemAd2"), 3);
    EXPECT_EQ(Meta::Count("ad.total"), 1);
    // Two keys give two entries; the second add to the same key raised its entry and did not
    // append another.
    ASSERT_EQ(Save::Data().daily.size(), 2u);
    // Counters stay in memory until something else saves the record.
    EXPECT_FALSE(StoredText().has_value()) << "counting does not write";
}

TEST_F(MetaTest, AnyChangeOfTheLocalDateEmptiesTheCounters) {
    Meta::Add("staminaCoin", 2);
    // The last second of the same date keeps the counter; the next second, tested below, clears
    // it.
    SetLocal(2026, 3, 2, 23, 59, 59);
    EXPECT_EQ(Meta::Count("staminaCoin"), 2);
    SetLocal(2026, 3, 3, 0, 0, 0);
    EXPECT_EQ(Meta::Count("staminaCoin"), 0);
    // The Count call above did the clearing, so no separate call is needed when the date changes.
    EXPECT_TRUE(Save::Data().daily.empty());
    EXPECT_EQ(Save::Data().day, "2026-03-03");

    Meta::Add("staminaCoin", 1);
    // The stored date is compared for being different, not for being older, so setting the clock
    // back starts a new day as well.
    SetLocal(2026, 3, 1, 12, 0, 0);
    EXPECT_EQ(Meta::Count("staminaCoin"), 0) << "a date earlier than the stored one is a new day too";
    EXPECT_EQ(Save::Data().day, "2026-03-01");
}

TEST_F(MetaTest, DayRollLeavesTheOtherDailyFeaturesAlone) {
    Save::Data().challengeDay = "2026-03-02";
    Save::Data().challengePlays = 2;
    Save::Data().bountyDay = "2026-03-02";
    SetLocal(2026, 3, 3, 8, 0, 0);
    // These features keep dates of their own, so the roll must not touch their fields even though
    // their stored date is now yesterday.
    Meta::RollDay();
    EXPECT_EQ(Save::Data().challengeDay, "2026-03-02");
    EXPECT_EQ(Save::Data().challengePlays, 2);
    EXPECT_EQ(Save::Data().bountyDay, "2026-03-02");
}

TEST_F(MetaTest, GetAndSetWorkOnAnyCounterList) {
    std::vector<Counter> list = {{"purple", 4}, {"galaxy", 1}, {"purple", 9}};
    EXPECT_EQ(Meta::Get(list, "purple"), 4) << "the first match wins";
    EXPECT_EQ(Meta::Get(list, "cyan"), 0);
    // Set changes the first entry with the key, the same one that Get reads, and leaves the later
    // duplicate at 9. A key that is not in the list is appended at the end.
    Meta::Set(list, "purple", 7);
    Meta::Set(list, "cyan", 2);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].n, 7);
    EXPECT_EQ(list[2].n, 9);
    EXPECT_EQ(list[3].key, "cyan");
    EXPECT_EQ(list[3].n, 2);
}

}  // namespace
}  // namespace Ovalisk::Game::Testing
