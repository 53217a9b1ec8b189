/*
 * Exercises the daily bounty deck: three cards, one per tier, drawn by a generator seeded from the
 * date and kept in the save. Cards returns the stored deck, or draws and stores a new one when the
 * day has changed or the deck is damaged. A card's state goes from 0 to 1 with TryStart, to 2 when
 * Complete finds the condition met, and to 3 with Claim. Levels are indices, and unlocked = n
 * normally leaves 1 to n - 2 to draw from, without puzzle levels. Refresh replaces a single card,
 * seeded by the clock tick.
 */
#include "game/progress/Bounty.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ProgressionFixture.h"
#include "core/Fac.h"
#include "core/Levels.h"
#include "core/World.h"
#include "game/progress/Craft.h"
#include "game/progress/Meta.h"

namespace Ovalisk::Game::Testing {
namespace {

// The part of a card that the draw decides. Tries and state are left out, so decks compare equal
// whatever has been played on them.
struct Card {
    int32_t Level, Cond, Tier;
    bool operator==(const Card&) const = default;
};

// Goes through Cards, so a call can draw a deck and write it to the save, not just read one.
std::vector<Card> Drawn() {
    std::vector<Card> out;
    for (const BountyCard& c : Bounty::Cards()) out.push_back({c.level, c.cond, c.tier});
    return out;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in Card's namespace; a
// failed comparison then prints {39,1,0} instead of raw bytes.
void PrintTo(const Card& c, std::ostream* os) {
    *os << "{" << c.Level << "," << c.Cond << "," << c.Tier << "}";
}

class BountyTest : public ProgressionTest {
protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        Save::Data().unlocked = 51;
    }

    // A small match: two player cells and one red cell.
    static std::vector<Core::CellDef> SmallField() {
        return {Core::CellDef(-200, 0, Core::Fac::Player, 60, 0),
                Core::CellDef(0, 0, Core::Fac::Player, 30, 0), Core::CellDef(200, 0, Core::Fac::Red, 20, 0)};
    }
};

// Pinned: a change of the generator, the seeding or the draw shows here.
TEST_F(BountyTest, FixedDatesGiveFixedCards) {
    struct Case {
        int Y;
        unsigned M, D;
        std::vector<Card> AllOpen;  // every level cleared
        std::vector<Card> Eleven;   // eleven levels cleared (indices 1-10 drawable)
    };
    // Each triple is level, condition, tier. On 2026-01-01 both decks hold conditions 1, 3 and 4,
    // while levels 39, 8, 13 become 8, 1, 3 in the smaller range.
    const Case cases[] = {
        {2026, 1, 1, {{39, 1, 0}, {8, 3, 1}, {13, 4, 2}}, {{8, 1, 0}, {1, 3, 1}, {3, 4, 2}}},
        {2026, 3, 10, {{4, 0, 0}, {45, 3, 1}, {31, 5, 2}}, {{1, 0, 0}, {10, 3, 1}, {7, 5, 2}}},
        {2026, 7, 4, {{31, 0, 0}, {11, 3, 1}, {35, 5, 2}}, {{7, 0, 0}, {2, 3, 1}, {6, 5, 2}}},
        {2027, 2, 28, {{6, 0, 0}, {12, 2, 1}, {48, 4, 2}}, {{1, 0, 0}, {2, 2, 1}, {10, 4, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Y) + "-" + std::to_string(c.M) + "-" + std::to_string(c.D));
        SetDate(c.Y, c.M, c.D);
        Save::Data() = SaveData();
        Save::Data().unlocked = 51;
        EXPECT_EQ(Drawn(), c.AllOpen);
        // Forgets the deck just drawn for this date, so that the next call draws again from the
        // smaller range.
        Save::Data() = SaveData();
        Save::Data().unlocked = 12;
        EXPECT_EQ(Drawn(), c.Eleven);
    }
}

TEST_F(BountyTest, UnlocksAfterSixLevels) {
    Save::Data().unlocked = 6;
    EXPECT_FALSE(Bounty::Unlocked());
    // The value is one more than the number of cleared levels, so 7 means six cleared.
    Save::Data().unlocked = 7;
    EXPECT_TRUE(Bounty::Unlocked());
}

TEST_F(BountyTest, CardsStayForTheDayAndSurviveARestart) {
    const std::vector<Card> first = Drawn();
    EXPECT_EQ(Drawn(), first);
    const SaveData stored = Stored();
    EXPECT_EQ(stored.bountyDay, Meta::Today());
    ASSERT_EQ(stored.bounties.size(), 3u);

    Save::Data() = stored;  // as after a restart
    EXPECT_EQ(Drawn(), first);
    Save::Data().bountyDay.clear();  // drawn again from the date: the same cards
    EXPECT_EQ(Drawn(), first);

    // Leaves a used attempt on the old deck, so that the zero tries below prove the new day
    // brought new cards.
    Bounty::TryStart(0);
    SetTime(BaseUtcSeconds + Day);
    const std::vector<BountyCard> next = Bounty::Cards();
    EXPECT_EQ(Save::Data().bountyDay, Meta::Today());
    for (const BountyCard& c : next) {
        EXPECT_EQ(c.tries, 0);
        EXPECT_EQ(c.state, 0);
    }
}

TEST_F(BountyTest, DrawsFollowTheRulesOverMonths) {
    const auto& levels = Core::Levels::All();
    int cappedDraws = 0;
    // These leave indices 1-5, 1-18 and 1-49 to draw from; with 200 days each that makes 600
    // decks.
    for (int32_t unlocked : {7, 20, 51}) {
        for (int day = 0; day < 200; ++day) {
            SetTime(LocalDate(2026, 1, 1) + day * Day);
            SCOPED_TRACE(Meta::Today() + " unlocked " + std::to_string(unlocked));
            Save::Data() = SaveData();
            Save::Data().unlocked = unlocked;
            const std::vector<BountyCard> cards = Bounty::Cards();
            ASSERT_EQ(cards.size(), 3u);
            std::set<int32_t> distinct;
            for (int32_t tier = 0; tier < 3; ++tier) {
                const BountyCard& c = cards[static_cast<size_t>(tier)];
                EXPECT_EQ(c.tier, tier);
                EXPECT_GE(c.level, 1);
                EXPECT_LE(c.level, unlocked - 2);  // cleared levels only, never the first
                EXPECT_FALSE(levels[static_cast<size_t>(c.level)].Puzzle);
                EXPECT_EQ(Bounty::Conditions[static_cast<size_t>(c.cond)].Tier, tier);
                // Condition 6 needs a level with a capped player cell, so the draw must match the
                // two. The counter makes sure this branch ran at least once.
                if (c.cond == 6) {
                    ++cappedDraws;
                    EXPECT_TRUE(Bounty::HasCappedPlayer(levels[static_cast<size_t>(c.level)]));
                }
                EXPECT_EQ(c.tries, 0);
                EXPECT_EQ(c.state, 0);
                distinct.insert(c.level);
            }
            EXPECT_EQ(distinct.size(), 3u);
        }
    }
    EXPECT_GT(cappedDraws, 0);
}

TEST_F(BountyTest, TooFewClearedLevelsFallBackToTheFirstLevel) {
    // The range 1 to unlocked - 2 is empty for both values. The draw then gives level 0 with
    // condition 0 in each tier, so on these cards the condition's own tier needn't match the
    // card's.
    for (int32_t unlocked : {1, 2}) {
        Save::Data() = SaveData();
        Save::Data().unlocked = unlocked;
        EXPECT_EQ(Drawn(), (std::vector<Card>{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}));
    }
    Save::Data() = SaveData();
    Save::Data().unlocked = 3;  // only level 1 can be drawn: the later cards repeat it
    for (const Card& c : Drawn()) {
        EXPECT_EQ(c.Level, 1);
        EXPECT_EQ(Bounty::Conditions[static_cast<size_t>(c.Cond)].Tier, c.Tier);
    }
}

TEST_F(BountyTest, AReplacementAvoidsTheOtherCardsLevelsButMayRepeatItsOwn) {
    Save::Data().unlocked = 5;  // levels 1-3 drawable
    Save::Data().bountyDay = Meta::Today();
    Save::Data().bounties = {{1, 0, 0, 0, 0}, {2, 2, 1, 0, 0}, {3, 4, 2, 0, 0}};
    for (int32_t seed = 1; seed <= 40; ++seed) {
        Core::Rng rng(seed);
        // Levels 2 and 3 belong to the other cards, which leaves 1, the replaced card's own level.
        // With the null pointer below no card is exempt, so all three levels are taken and the
        // draw repeats one rather than fail.
        const BountyCard& replacing = Save::Data().bounties[0];
        const BountyCard card = Bounty::Make(rng, 0, &replacing);
        EXPECT_EQ(card.level, 1) << seed;
        EXPECT_EQ(card.tier, 0);
        Core::Rng unrestricted(seed);
        const BountyCard any = Bounty::Make(unrestricted, 1, nullptr);  // every level taken: repeats
        EXPECT_GE(any.level, 1);
        EXPECT_LE(any.level, 3);
        EXPECT_EQ(Bounty::Conditions[static_cast<size_t>(any.cond)].Tier, 1);
    }
}

TEST_F(BountyTest, RefreshDrawsAFreshCardOfTheSameTier) {
    const std::vector<BountyCard> before = Bounty::Cards();
    Bounty::TryStart(2);
    Bounty::TryStart(2);
    std::set<int32_t> seen;
    for (int64_t tick = 1000; tick < 1020; ++tick) {
        Platform::Clock::SetTick(tick);
        Bounty::Refresh(2);
        const std::vector<BountyCard> after = Bounty::Cards();
        EXPECT_EQ(after[0].level, before[0].level);
        EXPECT_EQ(after[1].level, before[1].level);
        EXPECT_EQ(after[2].tier, 2);
        EXPECT_EQ(after[2].tries, 0);
        EXPECT_EQ(after[2].state, 0);
        // A refresh must not take a level held by the other two cards, though it may land on its
        // own old level again.
        EXPECT_NE(after[2].level, after[0].level);
        EXPECT_NE(after[2].level, after[1].level);
        EXPECT_EQ(Bounty::Conditions[static_cast<size_t>(after[2].cond)].Tier, 2);
        seen.insert(after[2].level);
        EXPECT_EQ(Stored().bounties[2].level, after[2].level);
    }
    EXPECT_GT(seen.size(), 1u);  // the tick, not the date, seeds a refresh
    Bounty::Refresh(3);          // no such card: nothing happens
    Bounty::Refresh(-1);
    EXPECT_EQ(Bounty::Cards().size(), 3u);
}

TEST_F(BountyTest, FiveAttemptsPerCard) {
    for (int i = 0; i < Bounty::MaxTries; ++i) EXPECT_TRUE(Bounty::TryStart(1)) << i;
    EXPECT_FALSE(Bounty::TryStart(1));
    const BountyCard card = Bounty::Cards()[1];
    EXPECT_EQ(card.tries, 5);
    EXPECT_EQ(card.state, 1);
    EXPECT_EQ(Stored().bounties[1].tries, 5);
    EXPECT_TRUE(Bounty::TryStart(0));
    EXPECT_FALSE(Bounty::TryStart(3));
    EXPECT_FALSE(Bounty::TryStart(-1));
}

TEST_F(BountyTest, CompletingNeedsTheConditionAndHappensOnce) {
    SetDate(2026, 3, 10);  // bronze card: condition 0, no cell lost
    ASSERT_EQ(Bounty::Cards()[0].cond, 0);
    const std::vector<Core::CellDef> cells = SmallField();
    Core::World world(cells);
    ASSERT_TRUE(Bounty::TryStart(0));
    EXPECT_FALSE(Bounty::Complete(0, BountyView{world, true}));
    EXPECT_EQ(Bounty::Cards()[0].state, 1);  // a missed condition keeps the attempt used
    ASSERT_TRUE(Bounty::TryStart(0));
    EXPECT_TRUE(Bounty::Complete(0, BountyView{world, false}));
    EXPECT_EQ(Bounty::Cards()[0].state, 2);
    EXPECT_EQ(Stored().bounties[0].state, 2);
    EXPECT_FALSE(Bounty::Complete(0, BountyView{world, false}));
    EXPECT_FALSE(Bounty::TryStart(0));
    // Claimable counts cards at state 2. Done counts them too, but still includes them after the
    // claim, when Claimable drops to 0.
    EXPECT_EQ(Bounty::Claimable(), 1);
    EXPECT_EQ(Bounty::Done(), 1);
    EXPECT_FALSE(Bounty::Complete(5, BountyView{world, false}));
}

TEST_F(BountyTest, ConditionsJudgeTheMatch) {
    // One moment of a match and the verdict on it. Check tells whether the condition holds now,
    // Broken whether it can no longer be met. Both can be false, as for condition 4 before a
    // capture by burst.
    struct Case {
        int32_t Cond;
        float Time;
        bool Lost;
        Core::MatchStats Stats;
        bool Check;
        bool Broken;
        const char* Progress;  // null: the condition shows no progress
    };
    Core::MatchStats none;
    Core::MatchStats three;
    three.PlayerMaxTentacles = 3;
    Core::MatchStats two;
    two.PlayerMaxTentacles = 2;
    Core::MatchStats burst;
    burst.LastCaptureByBurst = true;
    Core::MatchStats clash1, clash5, capped2, capped3;
    clash1.ClashCutWins = 1;
    clash5.ClashCutWins = 5;
    capped2.CappedBursts = 2;
    capped3.CappedBursts = 3;
    // Time limits are inclusive: condition 1 holds at 120 and breaks at 120.5. The countdown
    // rounds down and stops at zero, so 120 - 30.5 = 89.5 shows 01:29. Counts stop at the goal, so
    // 5 clash wins show 2 / 2. Condition 2 is judged by the recorded maximum but shows the current
    // tentacles, hence 0 / 2 beside a maximum of 3.
    const Case cases[] = {
        {0, 50, false, none, true, false, nullptr},     {0, 50, true, none, false, true, nullptr},
        {1, 30.5f, false, none, true, false, "01:29"},  {1, 120, false, none, true, false, "00:00"},
        {1, 120.5f, false, none, false, true, "00:00"}, {2, 10, false, two, true, false, "0 / 2"},
        {2, 10, false, three, false, true, "0 / 2"},    {3, 90, false, none, true, false, "00:00"},
        {3, 0, false, none, true, false, "01:30"},      {3, 95, false, none, false, true, "00:00"},
        {4, 50, true, burst, true, false, nullptr},     {4, 50, false, none, false, false, nullptr},
        {5, 50, false, clash1, false, false, "1 / 2"},  {5, 50, false, clash5, true, false, "2 / 2"},
        {6, 50, false, capped2, false, false, "2 / 3"}, {6, 50, false, capped3, true, false, "3 / 3"},
    };
    const std::vector<Core::CellDef> cells = SmallField();
    for (const Case& c : cases) {
        SCOPED_TRACE("condition " + std::to_string(c.Cond) + " at " + std::to_string(c.Time));
        Core::World world(cells);
        world.Time = c.Time;
        world.Stats = c.Stats;
        const BountyView v{world, c.Lost};
        const BountyCond& cond = Bounty::Conditions[static_cast<size_t>(c.Cond)];
        EXPECT_EQ(cond.Check(v), c.Check);
        EXPECT_EQ(cond.Broken ? cond.Broken(v) : false, c.Broken);
        ASSERT_EQ(static_cast<bool>(cond.Progress), c.Progress != nullptr);
        if (cond.Progress) {
            EXPECT_EQ(cond.Progress(v), c.Progress);
        }
    }
    // Indexed by condition: 0-1 are tier 0, 2-3 tier 1, 4-6 tier 2. Cards store these indices, so
    // reordering the conditions would change what a saved card asks for.
    const int32_t tiers[] = {0, 0, 1, 1, 2, 2, 2};
    for (size_t i = 0; i < Bounty::Conditions.size(); ++i) {
        EXPECT_EQ(Bounty::Conditions[i].Tier, tiers[i]) << i;
        EXPECT_EQ(static_cast<bool>(Bounty::Conditions[i].Fits), i == 6) << i;
    }
    EXPECT_EQ(Bounty::Conditions[2].Text, "全程不超过 2 条触手");
}

TEST_F(BountyTest, TentacleProgressCountsActivePlayerTentacles) {
    const std::vector<Core::CellDef> cells = SmallField();
    Core::World world(cells);
    EXPECT_EQ(Bounty::CurrentTentacles(BountyView{world, false}), 0);
    ASSERT_EQ(world.CreateTentacle(world.Cells[0], world.Cells[1], Core::Fac::Player),
              Core::CreateResult::Ok);
    ASSERT_EQ(world.CreateTentacle(world.Cells[2], world.Cells[1], Core::Fac::Red), Core::CreateResult::Ok);
    const BountyView v{world, false};
    EXPECT_EQ(Bounty::CurrentTentacles(v), 1);
    EXPECT_EQ(Bounty::Conditions[2].Progress(v), "1 / 2");
    // Retracting takes the tentacle out of the count at once, before the world advances.
    world.Retract(*world.Tentacles[0]);
    EXPECT_EQ(Bounty::CurrentTentacles(v), 0);
}

TEST_F(BountyTest, CappedConditionNeedsAPlayerHardShell) {
    Core::LevelDef level;
    // Neither cell qualifies: the player cell has 0 as its last argument, and the cell with 20 is
    // neutral. A single cell must be both, like the one added below.
    level.Cells = {Core::CellDef(0, 0, Core::Fac::Player, 10, 0),
                   Core::CellDef(50, 0, Core::Fac::Neutral, 10, 20)};
    EXPECT_FALSE(Bounty::HasCappedPlayer(level));
    EXPECT_FALSE(Bounty::Conditions[6].Fits(level));
    level.Cells.push_back(Core::CellDef(90, 0, Core::Fac::Player, 10, 20));
    EXPECT_TRUE(Bounty::HasCappedPlayer(level));
    EXPECT_TRUE(Bounty::Conditions[6].Fits(level));
}

TEST_F(BountyTest, ClaimPaysCoinsAndFeaturedShardsByTier) {
    struct Case {
        int32_t Tier;
        bool Twice;
        bool FeaturedOwned;
        int32_t Coins, Shards, StoredShards;
    };
    // Twice doubles coins and shards. In the last row the featured skin is owned, so its 8 shards
    // turn into 80 coins: 300 + 80 = 380 reach the save and no shards are stored.
    const Case cases[] = {
        {0, false, false, 60, 2, 2}, {1, false, false, 100, 3, 3}, {2, false, false, 150, 4, 4},
        {0, true, false, 120, 4, 4}, {2, true, false, 300, 8, 8},  {2, true, true, 300 + 80, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Tier) + (c.Twice ? " twice" : "") + (c.FeaturedOwned ? " owned" : ""));
        Save::Data() = SaveData();
        Save::Data().unlocked = 51;
        if (c.FeaturedOwned) {
            // Own the other two, so that the featured skin stays the same but is owned too.
            for (const RareSkin& r : Craft::All) Save::Data().skins.push_back(r.Id);
        }
        const std::string expectedSkin = Craft::Featured().Id;
        ASSERT_EQ(Bounty::Cards()[static_cast<size_t>(c.Tier)].tier, c.Tier);
        int32_t coins = -1, shards = -1;
        std::string skin;
        Bounty::Claim(c.Tier, c.Twice, coins, shards, skin);
        // The reported coins leave out the converted shards, 380 - 80 = 300, although the save
        // holds 380. The shard count is still reported as 8.
        EXPECT_EQ(coins, c.Coins - (c.FeaturedOwned ? shards * Craft::CoinsPerShard : 0));
        EXPECT_EQ(shards, c.Shards);
        EXPECT_EQ(skin, expectedSkin);
        EXPECT_EQ(Save::Data().coins, c.Coins);
        EXPECT_EQ(Craft::Shards(skin), c.StoredShards);
        const SaveData stored = Stored();
        EXPECT_EQ(stored.coins, c.Coins);
        EXPECT_EQ(stored.bounties[static_cast<size_t>(c.Tier)].state, 3);
        EXPECT_EQ(Bounty::Done(), 1);
        EXPECT_EQ(Bounty::Claimable(), 0);
    }
}

TEST_F(BountyTest, ADamagedDeckIsDrawnAgain) {
    const std::vector<Card> fresh = Drawn();
    // Each change breaks one rule: a condition beyond the seven, a tier below 0, a level index too
    // high, a missing card. Cards then replaces the whole deck, and as the date seeds it the same
    // cards return, ready for the next change.
    Save::Data().bounties[1].cond = 42;
    EXPECT_EQ(Drawn(), fresh);
    Save::Data().bounties[2].tier = -1;
    EXPECT_EQ(Drawn(), fresh);
    Save::Data().bounties[0].level = 500;
    EXPECT_EQ(Drawn(), fresh);
    Save::Data().bounties.pop_back();
    EXPECT_EQ(Drawn(), fresh);
}

}  // namespace
}  // namespace Ovalisk::Game::Testing
