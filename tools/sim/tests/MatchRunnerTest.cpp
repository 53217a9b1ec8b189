/*
 * Plays small hand-made levels to the end and checks the outcome, the role of the seed and the
 * time cap. One level is so uneven that the player must win; another has a wall that keeps the
 * match from ever being decided, so only the cap can stop it. The last test looks at seed
 * derivation alone, without playing.
 */
#include "tools/sim/MatchRunner.h"

#include <gtest/gtest.h>

#include <set>

#include "core/Fac.h"

using namespace Ovalisk;
using Sim::MatchOutcome;
using Sim::MatchRunner;

namespace {

// Only Red gets an opponent entry; the player's side is driven by the controller whose difficulty
// is passed to Play.
Core::LevelDef Level(std::vector<Core::CellDef> cells, std::vector<Core::ObstacleDef> obstacles = {}) {
    Core::LevelDef level;
    level.Name = "test";
    level.Cells = std::move(cells);
    level.Obstacles = std::move(obstacles);
    level.AI = {Core::AIDef(Core::Fac::Red, 0)};
    return level;
}

// The player starts far stronger, with neutral cells to take on the way.
Core::LevelDef Lopsided() {
    return Level({Core::CellDef(-400, 0, Core::Fac::Player, 100, 0),
                  Core::CellDef(-150, 120, Core::Fac::Neutral, 8, 0),
                  Core::CellDef(-150, -120, Core::Fac::Neutral, 8, 0),
                  Core::CellDef(150, 0, Core::Fac::Red, 5, 0)});
}

}  // namespace

TEST(MatchRunner, StrongPlayerControllerWinsAndTheCapturesAreCounted) {
    const MatchOutcome o = MatchRunner::Play(Lopsided(), 3, 7, 300);
    EXPECT_EQ(o.Result, 1);
    EXPECT_GT(o.Time, 0);
    // Less than the cap, so the match ended by a decision and not by running out of time.
    EXPECT_LT(o.Time, 300);
    EXPECT_GE(o.Captures[Core::Fac::Player], 1);
    EXPECT_EQ(o.Power[Core::Fac::Red], 0);
    EXPECT_GT(o.Power[Core::Fac::Player], 0);
}

TEST(MatchRunner, SameSeedSameMatchOtherSeedsOtherMatches) {
    const MatchOutcome a = MatchRunner::Play(Lopsided(), 3, 42, 300);
    const MatchOutcome b = MatchRunner::Play(Lopsided(), 3, 42, 300);
    EXPECT_EQ(a.Result, b.Result);
    // Compared exactly, without a tolerance: a repeated seed must give the same match down to the
    // last bit.
    EXPECT_EQ(a.Time, b.Time);
    EXPECT_EQ(a.Captures, b.Captures);
    EXPECT_EQ(a.Power, b.Power);

    std::set<float> times;
    for (int32_t seed = 1; seed <= 8; ++seed) times.insert(MatchRunner::Play(Lopsided(), 3, seed, 300).Time);
    // Two seeds may happen to give the same time, so two different times among the eight are
    // enough.
    EXPECT_GT(times.size(), 1u) << "the seed must reach the controllers";
}

TEST(MatchRunner, MatchThatCannotEndStopsAtTheCap) {
    // A wall between the two camps: no tentacle can ever cross.
    const auto level = Level(
        {Core::CellDef(-400, 0, Core::Fac::Player, 50, 0), Core::CellDef(400, 0, Core::Fac::Red, 50, 0)},
        {Core::ObstacleDef(0, 0, 300)});
    const MatchOutcome o = MatchRunner::Play(level, 3, 1, 45.5f);
    EXPECT_EQ(o.Result, 0);
    // Time moves in whole steps and the cap may fall between two of them, hence the tolerance of
    // one step.
    EXPECT_NEAR(o.Time, 45.5f, MatchRunner::Step);
    EXPECT_EQ(o.Captures, (std::array<int, 4>{}));
}

TEST(MatchRunner, CapBeyondTheLongestPlaysToTheLongest) {
    // So large a cap once overflowed the step count and stopped the match after a single step.
    const auto level = Level(
        {Core::CellDef(-400, 0, Core::Fac::Player, 50, 0), Core::CellDef(400, 0, Core::Fac::Red, 50, 0)},
        {Core::ObstacleDef(0, 0, 300)});
    // 1e30 seconds divided into steps is far beyond any integer type, so the cap has to be limited
    // before steps are counted.
    const MatchOutcome o = MatchRunner::Play(level, 0, 1, 1e30f);
    EXPECT_EQ(o.Result, 0);
    // The one percent of slack keeps the check independent of how rounding adds up over so many
    // steps.
    EXPECT_GT(o.Time, 0.99f * MatchRunner::MaxCap);
}

TEST(MatchRunner, DerivedSeedsAreNeverZeroAndKeepRunsApart) {
    std::set<int32_t> seen;
    // Base 0 with level 0 and run 0 makes every input zero, the case most likely to yield a zero
    // seed.
    for (int32_t base : {0, 1, -1}) {
        for (int32_t level = 0; level < 50; ++level) {
            for (int32_t run = 0; run < 40; ++run) {
                const int32_t s = MatchRunner::DeriveSeed(base, level, run);
                EXPECT_NE(s, 0);
                seen.insert(s);
            }
        }
    }
    // The set drops duplicates, so one collision among the 6000 combinations would leave 5999.
    EXPECT_EQ(seen.size(), 3u * 50u * 40u);
}
