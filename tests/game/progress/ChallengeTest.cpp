/*
 * Drives the daily challenge through its static functions and checks the drawn rules, the
 * generated level, attempts, scores, and check-in rewards. What they return depends on the clock
 * and on the shared Save::Data(), so a test sets the date or time and prepares the save before it
 * calls them. RuleIndices and SourceIndex turn a drawn rule set and a generated level back into
 * table positions, which lets the pinned tables hold plain numbers. Where persistence matters,
 * Stored() is read as well as the data in memory.
 */
#include "game/progress/Challenge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProgressionFixture.h"
#include "core/Fac.h"
#include "core/Levels.h"
#include "core/World.h"
#include "game/progress/Meta.h"

namespace Ovalisk::Game::Testing {
namespace {

using ChallengeTest = ProgressionTest;

// Rules are matched by Icon, so the icons in Challenge::Rules have to stay distinct. The draw
// order is kept: {4, 3} and {3, 4} count as different results. A rule with no match gives the
// table's size, one past the last index.
std::vector<int32_t> RuleIndices(const std::vector<ChallengeRule>& rules) {
    std::vector<int32_t> out;
    for (const ChallengeRule& r : rules) {
        const auto it = std::find_if(Challenge::Rules.begin(), Challenge::Rules.end(),
                                     [&](const ChallengeRule& c) { return c.Icon == r.Icon; });
        out.push_back(static_cast<int32_t>(it - Challenge::Rules.begin()));
    }
    return out;
}

// The catalogue level a generated level was made from, found by its cell positions; -1 if none.
int32_t SourceIndex(const Core::LevelDef& level) {
    const auto& all = Core::Levels::All();
    for (size_t i = 0; i < all.size(); ++i) {
        const auto& cells = all[i].Cells;
        // Besides ruling out a mismatch early, this keeps level.Cells[k] in range in the loop
        // below.
        if (cells.size() != level.Cells.size()) continue;
        bool same = true;
        for (size_t k = 0; k < cells.size(); ++k) {
            // Only positions are compared, because the shell rule rewrites E and Cap of neutral
            // cells and a match on those would fail on its days. If two catalogue levels shared
            // all positions, the lower index would be returned.
            same = same && cells[k].X == level.Cells[k].X && cells[k].Y == level.Cells[k].Y;
        }
        if (same) return static_cast<int32_t>(i);
    }
    return -1;
}

// Pinned: a change of the generator or the seeding shows here. Every device must agree on these.
TEST_F(ChallengeTest, FixedDatesGiveFixedRulesAndLevels) {
    struct Case {
        int Y;
        unsigned M, D;
        std::vector<int32_t> Rules;
        // Zero-based index into Core::Levels::All(), as SourceIndex returns it.
        int32_t Source;
        // 1000 plus the days since 2026-01-01. For 2026-03-10 that is 31 + 28 + 9 = 68 days, so
        // 1068; 2027-02-28 is 365 + 58 = 423 days on, so 1423.
        int32_t Number;
    };
    const Case cases[] = {
        {2026, 1, 1, {0, 2}, 32, 1000},  {2026, 1, 3, {0}, 22, 1002},    {2026, 1, 6, {4, 3}, 24, 1005},
        {2026, 3, 10, {2, 3}, 40, 1068}, {2026, 7, 4, {0, 1}, 22, 1184}, {2027, 2, 28, {0, 2}, 27, 1423},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Y) + "-" + std::to_string(c.M) + "-" + std::to_string(c.D));
        SetDate(c.Y, c.M, c.D);
        EXPECT_EQ(RuleIndices(Challenge::TodayRules()), c.Rules);
        EXPECT_EQ(Challenge::Number(), c.Number);
        const Core::LevelDef level = Challenge::TodayLevel();
        EXPECT_EQ(level.Name, "随机培养皿 #" + std::to_string(c.Number));
        EXPECT_EQ(SourceIndex(level), c.Source);
    }
}

TEST_F(ChallengeTest, SeedIsTheDateHash) {
    // Ties the two seed functions together, so a change to only one of them shows here.
    EXPECT_EQ(Challenge::Seed("2026-03-10"), Meta::Seed("2026-03-10"));
    EXPECT_EQ(Challenge::Seed(""), 17);
}

TEST_F(ChallengeTest, NumberCountsDaysFromNewYear2026) {
    SetDate(2026, 3, 1);
    // January and February 2026 give 31 + 28 = 59 days, hence 1059.
    EXPECT_EQ(Challenge::Number(), 1059);
    SetDate(2025, 12, 31);
    // Dates before the starting day count downwards: one day earlier is 1000 - 1, with no clamp at
    // 1000.
    EXPECT_EQ(Challenge::Number(), 999);
    // Local date, not UTC: 07:30 local on 2026-01-02 is still 2026-01-01 in UTC.
    SetTime(LocalDate(2026, 1, 2, 7 * 3600 + 1800));
    // Counting by the UTC date would give 1000 here.
    EXPECT_EQ(Challenge::Number(), 1001);
}

TEST_F(ChallengeTest, UnlocksAfterTenLevels) {
    // The boundary pair: with 10 the tenth level is open but not yet cleared, with 11 it has been
    // cleared.
    Save::Data().unlocked = 10;
    EXPECT_FALSE(Challenge::Unlocked());
    Save::Data().unlocked = 11;
    EXPECT_TRUE(Challenge::Unlocked());
}

// Checks properties of the draw instead of exact results, for the 730 days of 2026 and 2027. A
// failure names the date through the trace, so a bad day can be replayed with SetDate.
TEST_F(ChallengeTest, GeneratedLevelsFollowTheDrawRulesOverTwoYears) {
    const auto& all = Core::Levels::All();
    int twoRules = 0;
    for (int day = 0; day < 730; ++day) {
        SetTime(LocalDate(2026, 1, 1) + day * Day);
        SCOPED_TRACE(Meta::Today());
        const std::vector<int32_t> rules = RuleIndices(Challenge::TodayRules());
        ASSERT_GE(rules.size(), 1u);
        ASSERT_LE(rules.size(), 2u);
        // This also catches a rule RuleIndices could not match: the table has at least five
        // entries, so its past-the-end index is 5 or more.
        for (int32_t r : rules) ASSERT_TRUE(r >= 0 && r < 5);
        if (rules.size() == 2) {
            ++twoRules;
            // The second rule has to be drawn from those left after the first, or the same
            // modifier would be applied twice.
            EXPECT_NE(rules[0], rules[1]);
        }
        EXPECT_EQ(RuleIndices(Challenge::TodayRules()), rules);  // the same on every call

        const Core::LevelDef level = Challenge::TodayLevel();
        const int32_t source = SourceIndex(level);
        // The first ten catalogue levels, indices 0 to 9, are not used as sources. The check has
        // to be an ASSERT placed before the lookups below, since a -1 cast to size_t would index
        // far outside the catalogue.
        ASSERT_GE(source, 10);
        // Leaves out the last level of each block of ten, such as indices 19, 29 and 39.
        EXPECT_NE(source % 10, 9);
        EXPECT_FALSE(all[static_cast<size_t>(source)].Puzzle);
        EXPECT_FALSE(level.Puzzle);
        EXPECT_FALSE(level.Hint.has_value());
        // The par is the same whatever the source level had, and equals the 240 seconds from which
        // Score counts the time left.
        EXPECT_EQ(level.Par, 240.0f);
        // Stops on a size mismatch before the loop indexes both lists with the same i.
        ASSERT_EQ(level.AI.size(), all[static_cast<size_t>(source)].AI.size());
        for (size_t i = 0; i < level.AI.size(); ++i) {
            EXPECT_EQ(level.AI[i].Faction, all[static_cast<size_t>(source)].AI[i].Faction);
            // The opponents keep their factions, but their difficulty is set to 2 whatever the
            // source says.
            EXPECT_EQ(level.AI[i].Difficulty, 2);
        }
        EXPECT_EQ(level.Obstacles.size(), all[static_cast<size_t>(source)].Obstacles.size());
    }
    // About seven days in ten have two rules.
    EXPECT_GT(twoRules, 730 * 6 / 10);
    EXPECT_LT(twoRules, 730 * 8 / 10);
}

TEST_F(ChallengeTest, EachRuleChangesItsField) {
    // A fresh Core::Rules before each Apply keeps the effect of one rule from hiding in the checks
    // of the next.
    Core::Rules r;
    Challenge::Rules[0].Apply(r);
    EXPECT_EQ(r.AcidInterval, 20.0f);
    EXPECT_EQ(r.AcidDamage, 5.0f);
    r = Core::Rules();
    Challenge::Rules[1].Apply(r);
    EXPECT_EQ(r.MaxTentacles, 1);
    r = Core::Rules();
    Challenge::Rules[2].Apply(r);
    EXPECT_EQ(r.BurstMul, 1.5f);
    r = Core::Rules();
    Challenge::Rules[4].Apply(r);
    EXPECT_TRUE(r.Fog);
    r = Core::Rules();
    Challenge::Rules[3].Apply(r);  // the hard-shell sea works on the cells, not the rules
    // These are the default values: calling Apply on this rule must work and leave them as they
    // were.
    EXPECT_EQ(r.BurstMul, 1.0f);
    EXPECT_EQ(r.MaxTentacles, 0);
    EXPECT_EQ(r.AcidInterval, 0.0f);
    EXPECT_FALSE(r.Fog);
    for (size_t i = 0; i < Challenge::Rules.size(); ++i) {
        // MapCell is set for index 3 alone, so code that maps cells has to test it before calling
        // it.
        EXPECT_EQ(static_cast<bool>(Challenge::Rules[i].MapCell), i == 3) << i;
    }
    EXPECT_EQ(Challenge::Rules[3].Name, "硬壳之海");
}

TEST_F(ChallengeTest, HardShellSeaTurnsOnlyNeutralCellsIntoShells) {
    const auto& map = Challenge::Rules[3].MapCell;
    struct Case {
        Core::CellDef In;
        float E, Cap;
        int F;
    };
    // CellDef takes X, Y, faction, energy and cap. A neutral cell gets min(E, 18) and a cap of 20,
    // so 30 drops to 18 while 12 stays 12. Cells of factions 1 to 3 come back unchanged, including
    // a cap of 0.
    const Case cases[] = {
        {Core::CellDef(10, 20, 0, 30, 0), 18, 20, 0},  {Core::CellDef(10, 20, 0, 12, 0), 12, 20, 0},
        {Core::CellDef(10, 20, 1, 30, 0), 30, 0, 1},   {Core::CellDef(10, 20, 2, 40, 0), 40, 0, 2},
        {Core::CellDef(10, 20, 3, 10, 20), 10, 20, 3},
    };
    for (const Case& c : cases) {
        const Core::CellDef out = map(c.In);
        EXPECT_EQ(out.X, 10);
        EXPECT_EQ(out.Y, 20);
        EXPECT_EQ(out.F, c.F);
        EXPECT_EQ(out.E, c.E);
        EXPECT_EQ(out.Cap, c.Cap);
    }
}

TEST_F(ChallengeTest, TodayLevelRunsCellsThroughTheShellRule) {
    SetDate(2026, 1, 6);  // fog + hard-shell sea
    const Core::LevelDef level = Challenge::TodayLevel();
    const int32_t source = SourceIndex(level);
    ASSERT_GE(source, 0);
    const auto& cells = Core::Levels::All()[static_cast<size_t>(source)].Cells;
    int neutral = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        const Core::CellDef& in = cells[i];
        // The generated level keeps the order of the source cells, and SourceIndex has matched
        // both size and positions, so the same index means the same cell.
        const Core::CellDef& out = level.Cells[i];
        if (in.F == Core::Fac::Neutral) {
            ++neutral;
            EXPECT_EQ(out.E, std::min(in.E, 18.0f));
            EXPECT_EQ(out.Cap, 20.0f);
        } else {
            EXPECT_EQ(out.E, in.E);
            EXPECT_EQ(out.Cap, in.Cap);
        }
        EXPECT_EQ(out.F, in.F);
    }
    // Without a neutral cell in the source, the loop would pass while testing nothing of the shell
    // rule.
    EXPECT_GT(neutral, 0);
}

TEST_F(ChallengeTest, ApplyRulesSetsTodaysModifiersOnTheWorld) {
    SetDate(2026, 7, 4);  // acid rain + single line
    const Core::LevelDef level = Challenge::TodayLevel();
    Core::World world(level);
    // Both drawn rules write into the same Mods, so applying the second must not reset what the
    // first has set. The fields of rules not drawn today keep their defaults, as the last two
    // checks show.
    Challenge::ApplyRules(world);
    EXPECT_EQ(world.Mods.AcidInterval, 20.0f);
    EXPECT_EQ(world.Mods.AcidDamage, 5.0f);
    EXPECT_EQ(world.Mods.MaxTentacles, 1);
    EXPECT_EQ(world.Mods.BurstMul, 1.0f);
    EXPECT_FALSE(world.Mods.Fog);
}

TEST_F(ChallengeTest, AttemptsPerDayWithBonusPlays) {
    EXPECT_EQ(Challenge::FreeLeft(), 3);
    EXPECT_EQ(Challenge::PlaysLeft(), 3);
    EXPECT_EQ(Challenge::Best(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Challenge::TryStart());
    EXPECT_EQ(Challenge::FreeLeft(), 0);
    EXPECT_EQ(Challenge::PlaysLeft(), 0);
    EXPECT_FALSE(Challenge::TryStart());
    // A refused start is not counted, so the number stays at 3 after four calls.
    EXPECT_EQ(Save::Data().challengePlays, 3);
    // A bonus play raises PlaysLeft but not FreeLeft, so the two values differ from here on. It
    // covers one further start, which makes four plays in the save.
    Challenge::AddBonusPlay();
    EXPECT_EQ(Challenge::PlaysLeft(), 1);
    EXPECT_EQ(Challenge::FreeLeft(), 0);
    EXPECT_TRUE(Challenge::TryStart());
    EXPECT_FALSE(Challenge::TryStart());
    EXPECT_EQ(Stored().challengePlays, 4);
    // Gives the day a best score and a clear, so that the checks after the date change have
    // something to see reset.
    Challenge::Record(2000);

    SetTime(BaseUtcSeconds + Day);
    EXPECT_EQ(Challenge::FreeLeft(), 3);
    // The bonus must lapse along with the used plays; if it carried over, this would be 4.
    EXPECT_EQ(Challenge::PlaysLeft(), 3);
    EXPECT_EQ(Challenge::Best(), 0);
    // The raw field is read after the getters above, and the test itself does nothing to the save
    // between the two days.
    EXPECT_FALSE(Save::Data().challengeCleared);
}

TEST_F(ChallengeTest, ScoreAddsItsParts) {
    struct Case {
        bool Win;
        float Troops, Time;
        bool NoLoss;
        Challenge::ScoreParts Expected;
    };
    // Troops and time left are rounded half to even before they are multiplied, by 5 and by 10. In
    // the first row 87.5 becomes 88 and gives 440, 240 - 100.4 becomes 140 and gives 1400, and
    // with 1000 and 500 the total is 3340. The next two rows show the tie rule: 2.5 goes to 2, 3.5
    // to 4. A loss zeroes every part, even the troop count and the no-loss bonus.
    const Case cases[] = {
        {true, 87.5f, 100.4f, true, {1000, 88, 440, 140, 1400, 500, 3340}},
        {true, 2.5f, 240.0f, false, {1000, 2, 10, 0, 0, 0, 1010}},
        {true, 3.5f, 300.0f, false, {1000, 4, 20, 0, 0, 0, 1020}},  // no time bonus after 240 s
        {true, 0.0f, 239.5f, true, {1000, 0, 0, 0, 0, 500, 1500}},  // 0.5 s left rounds to even 0
        {true, 10.0f, 238.5f, false, {1000, 10, 50, 2, 20, 0, 1070}},
        {false, 120.0f, 30.0f, true, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Challenge::ScoreParts s = Challenge::Score(c.Win, c.Troops, c.Time, c.NoLoss);
        SCOPED_TRACE(c.Expected.Total);
        EXPECT_EQ(s.Base, c.Expected.Base);
        EXPECT_EQ(s.Troops, c.Expected.Troops);
        EXPECT_EQ(s.TroopPts, c.Expected.TroopPts);
        EXPECT_EQ(s.TimeLeft, c.Expected.TimeLeft);
        EXPECT_EQ(s.TimePts, c.Expected.TimePts);
        EXPECT_EQ(s.NoLoss, c.Expected.NoLoss);
        EXPECT_EQ(s.Total, c.Expected.Total);
    }
}

TEST_F(ChallengeTest, ALostMatchRecordsNothingButWrites) {
    // A balance other than zero, so that coins left alone can be told from coins reset.
    Save::Data().coins = 7;
    const Challenge::Outcome o = Challenge::Record(0);
    EXPECT_EQ(o.Score, 0);
    EXPECT_EQ(o.PrevBest, 0);
    EXPECT_FALSE(o.NewBest);
    EXPECT_FALSE(o.FirstClearToday);
    EXPECT_EQ(o.Coins, 0);
    EXPECT_EQ(o.Streak, 0);
    const SaveData stored = Stored();
    EXPECT_EQ(stored.challengeBest, 0);
    EXPECT_EQ(stored.checkinDay, "");
    EXPECT_EQ(stored.coins, 7);
    // Shows that the save was written, although the match changed neither the best score nor the
    // check-in.
    EXPECT_EQ(stored.challengeDay, Meta::Today());
}

TEST_F(ChallengeTest, OnlyTheFirstWinOfADayPaysTheCheckIn) {
    // Three wins on one day: the first pays and starts the streak, the lower one only reports the
    // previous best, and the higher one raises the best without paying again. The final 20 coins
    // are that single payment.
    const Challenge::Outcome first = Challenge::Record(1500);
    EXPECT_TRUE(first.NewBest);
    EXPECT_TRUE(first.FirstClearToday);
    EXPECT_EQ(first.Streak, 1);
    EXPECT_EQ(first.Coins, 20);
    const Challenge::Outcome lower = Challenge::Record(1200);
    EXPECT_FALSE(lower.NewBest);
    EXPECT_EQ(lower.PrevBest, 1500);
    const Challenge::Outcome higher = Challenge::Record(2500);
    EXPECT_TRUE(higher.NewBest);
    EXPECT_FALSE(higher.FirstClearToday);
    EXPECT_EQ(higher.Coins, 0);
    EXPECT_EQ(higher.Streak, 1);
    EXPECT_EQ(Challenge::Best(), 2500);
    EXPECT_EQ(Save::Data().coins, 20);
    EXPECT_EQ(Save::Data().checkinStreak, 1);
}

TEST_F(ChallengeTest, CheckInStreakPaysByCycleDay) {
    struct Case {
        int32_t Streak;
        int DaysSinceCheckIn;  // 0: never checked in
        int32_t NewStreak, Coins, Wild;
    };
    // Rewards follow the position in a seven-day cycle, (streak - 1) % 7 + 1. A streak of 10 falls
    // on day 3 and pays 100; 14 falls on day 7 and pays 300 coins and 5 wild shards. A gap of one
    // day continues the streak, while two days or more restart it at 1.
    const Case cases[] = {
        {0, 0, 1, 20, 0}, {1, 1, 2, 20, 0},   {2, 1, 3, 100, 0},   {5, 1, 6, 20, 0}, {6, 1, 7, 300, 5},
        {7, 1, 8, 20, 0}, {9, 1, 10, 100, 0}, {13, 1, 14, 300, 5}, {6, 2, 1, 20, 0}, {4, 30, 1, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Streak) + " after " + std::to_string(c.DaysSinceCheckIn));
        Save::Data() = SaveData();
        // Moves the clock back so that Meta::Today() itself produces the check-in date in the
        // saved format, then returns to the present before Record runs.
        SetTime(BaseUtcSeconds - c.DaysSinceCheckIn * Day);
        const std::string checkin = Meta::Today();
        SetTime(BaseUtcSeconds);
        if (c.DaysSinceCheckIn > 0) {
            Save::Data().checkinDay = checkin;
            Save::Data().checkinStreak = c.Streak;
        }
        const Challenge::Outcome o = Challenge::Record(1000);
        EXPECT_EQ(o.Streak, c.NewStreak);
        EXPECT_EQ(o.Coins, c.Coins);
        EXPECT_EQ(o.Wild, c.Wild);
        EXPECT_EQ(Save::Data().coins, c.Coins);
        EXPECT_EQ(Save::Data().wildShards, c.Wild);
        EXPECT_EQ(Stored().checkinStreak, c.NewStreak);
        EXPECT_TRUE(Challenge::CheckedToday());
    }
}

TEST_F(ChallengeTest, StreakCoinsByCalendarDay) {
    // The days passed in count from 1, hence the day - 1 below. Day 7 gives only its coins here;
    // the wild shards are not part of this value.
    const int32_t expected[] = {20, 20, 100, 20, 20, 20, 300};
    for (int day = 1; day <= 7; ++day) EXPECT_EQ(Challenge::StreakCoins(day), expected[day - 1]) << day;
}

TEST_F(ChallengeTest, CalendarShowsWhereTodayFallsInTheCycle) {
    struct Case {
        int32_t Streak;
        // -1 means never checked in, and 0 means checked in today, unlike the 0 in the streak test
        // above.
        int DaysSinceCheckIn;
        int32_t StreakNow, Calendar;
        bool Checked;
    };
    // Once checked in, the calendar shows the day just claimed, so a streak of 8 shows day 1 of
    // the second cycle. Before that it shows the day a win would claim: 3 leads to 4, and 7 wraps
    // to 1. After a missed day StreakNow reads 0 although the save still holds 5.
    const Case cases[] = {
        {0, -1, 0, 1, false},  // never checked in
        {3, 0, 3, 3, true},    // checked in today as day 3
        {7, 0, 7, 7, true},   {8, 0, 8, 1, true},
        {3, 1, 3, 4, false},                        // yesterday was day 3: today would be day 4
        {7, 1, 7, 1, false},  {5, 2, 0, 1, false},  // the streak broke
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Streak) + " after " + std::to_string(c.DaysSinceCheckIn));
        Save::Data() = SaveData();
        if (c.DaysSinceCheckIn >= 0) {
            SetTime(BaseUtcSeconds - c.DaysSinceCheckIn * Day);
            Save::Data().checkinDay = Meta::Today();
            Save::Data().checkinStreak = c.Streak;
        }
        SetTime(BaseUtcSeconds);
        EXPECT_EQ(Challenge::StreakNow(), c.StreakNow);
        EXPECT_EQ(Challenge::CalendarToday(), c.Calendar);
        EXPECT_EQ(Challenge::CheckedToday(), c.Checked);
    }
}

}  // namespace
}  // namespace Ovalisk::Game::Testing
