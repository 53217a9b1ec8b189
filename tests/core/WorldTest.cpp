/*
 * Exercises the game world's rules for cells, tentacles and obstacles through its public calls and
 * fields. Tests build a small World from cell records, bring it to a chosen state with
 * CreateTentacle or with the Place helpers, and then compare state, energy or return codes with
 * exact numbers. Place puts a tentacle straight into a given state and length, which skips the
 * growth that Update would otherwise have to simulate. Cells are addressed by index into w.Cells,
 * in the order of the records, while ids start at 1. Radii and densities appear only through
 * results: a cell of energy 10 reaches 24 units, and a tentacle costs 0.1 energy per unit by
 * default.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/World.h"
#include "tests/core/WorldFixture.h"

namespace Ovalisk::Core {
namespace {

using Testing::Place;
using Testing::PlaceAttached;

// Three cells take ids 1 to 3, so the first two tentacles get 4 and 5. An id therefore identifies
// one object across both kinds.
TEST(WorldTest, CellsAndTentaclesShareOneIdCounter) {
    World w(
        std::vector<CellDef>{{-300, 0, Fac::Player, 30, 0}, {300, 0, Fac::Red, 30, 0}, {0, 200, 0, 10, 0}});
    ASSERT_EQ(w.Cells.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w.Cells[i].Id, i + 1);
    EXPECT_EQ(w.Cells[1].Faction, Fac::Red);
    ASSERT_EQ(w.CreateTentacle(w.Cells[0], w.Cells[2], Fac::Player), CreateResult::Ok);
    ASSERT_EQ(w.CreateTentacle(w.Cells[1], w.Cells[2], Fac::Red), CreateResult::Ok);
    ASSERT_EQ(w.Tentacles.size(), 2u);
    EXPECT_EQ(w.Tentacles[0]->Id, 4);
    EXPECT_EQ(w.Tentacles[1]->Id, 5);
    EXPECT_EQ(w.Tentacles[0]->Len, 0.0f);
    EXPECT_EQ(w.Cells[0].Energy, 30.0f);  // nothing is paid at creation
    EXPECT_EQ(w.FreezeExcept, -1);
    EXPECT_EQ(w.Time, 0.0f);
}

// The start energy is clamped twice over: 200 with a cap of 0 comes down to the general limit of
// 150, so 0 means no cap of its own, and 30 with a cap of 20 comes down to 20 and reports as
// capped.
TEST(WorldTest, BuiltFromALevelRecord) {
    LevelDef level;
    level.Cells = {{0, 0, Fac::Player, 200, 0}, {100, 0, Fac::Red, 30, 20}};
    level.Obstacles = {{50, 50, 10}};
    World w(level);
    EXPECT_EQ(w.Cells[0].Energy, 150.0f);
    EXPECT_EQ(w.Cells[1].Energy, 20.0f);
    EXPECT_TRUE(w.Cells[1].Capped());
    ASSERT_EQ(w.Obstacles.size(), 1u);
    EXPECT_EQ(w.Obstacles[0].R, 10.0f);
}

// The cells hold ids 1 and 2 and the placed tentacle 3. Its removal must not hand 3 out again, so
// the next tentacle is 4.
TEST(WorldTest, IdsNeverRepeatAfterATentacleIsRemoved) {
    World w(std::vector<CellDef>{{-300, 0, Fac::Player, 30, 0}, {300, 0, Fac::Red, 30, 0}});
    Tentacle& t = Place(w, w.Cells[0], w.Cells[1], TState::Extend, 0);
    w.CutAt(t, 0);
    // The cut tentacle leaves the list during Update, so the reference t must not be used after
    // this line.
    w.Update(0.01f);
    EXPECT_TRUE(w.Tentacles.empty());
    ASSERT_EQ(w.CreateTentacle(w.Cells[0], w.Cells[1], Fac::Player), CreateResult::Ok);
    EXPECT_EQ(w.Tentacles[0]->Id, 4);
}

// The third argument widens or narrows the reach of 24. With 10 a point 30 away hits because 30 <
// 34, and with -5 a point 20 away misses because 20 > 19. At x = 21 the distances are 21 and 19,
// so the second cell wins although the first also contains the point.
TEST(WorldTest, CellAtIsStrictAndPicksTheNearestCentre) {
    World w(std::vector<CellDef>{{0, 0, Fac::Player, 10, 0}, {40, 0, Fac::Red, 10, 0}});
    EXPECT_EQ(w.CellAt(-24, 0, 0), nullptr);
    EXPECT_EQ(w.CellAt(-23.9f, 0, 0), &w.Cells[0]);
    EXPECT_EQ(w.CellAt(21, 0, 0), &w.Cells[1]);  // inside both, nearer the second
    EXPECT_EQ(w.CellAt(20, 0, 0), &w.Cells[0]);  // equal distances: the first
    EXPECT_EQ(w.CellAt(-30, 0, 10), &w.Cells[0]);
    EXPECT_EQ(w.CellAt(-20, 0, -5), nullptr);
}

// The gap is the distance to the centre less the radius, so 40 - 24 gives 16. Inside a cell it
// turns negative, 5 - 24 = -19, and passes even a tiny limit. With the first cell excluded, the
// second is found at 195 - 24 = 171.
TEST(WorldTest, CellNearMeasuresTheRimAndHonoursExclude) {
    World w(std::vector<CellDef>{{0, 0, Fac::Player, 10, 0}, {200, 0, Fac::Red, 10, 0}});
    EXPECT_EQ(w.CellNear(40, 0, 20, nullptr), &w.Cells[0]);  // gap 16
    EXPECT_EQ(w.CellNear(40, 0, 16, nullptr), nullptr);      // gap must be below maxGap
    EXPECT_EQ(w.CellNear(5, 0, 1, nullptr), &w.Cells[0]);    // inside: negative gap
    EXPECT_EQ(w.CellNear(5, 0, 1000, &w.Cells[0]), &w.Cells[1]);
}

// An obstacle blocks when its distance to the segment is below its radius plus 4. The third case
// lies 8 from the line against 9, and counts only because the segment starts at the source's
// centre, not at its rim. The fourth is 100 past the segment's end, well over 54.
TEST(WorldTest, PathBlockedByObstaclesOnlyWithinTheMargin) {
    struct Case {
        ObstacleDef Ob;
        bool Blocked;
    };
    const Case cases[] = {
        {{0, 23, 20}, true},      // 23 < 20 + 4
        {{0, 24.5f, 20}, false},  // clears the margin
        {{-290, 8, 5}, true},     // hidden under the source's rim, still blocks
        {{400, 0, 50}, false},    // beyond the target, far from the segment
    };
    for (const Case& c : cases) {
        World w(std::vector<CellDef>{{-300, 0, Fac::Player, 30, 0}, {300, 0, Fac::Red, 30, 0}},
                std::vector<ObstacleDef>{c.Ob});
        EXPECT_EQ(w.PathBlocked(w.Cells[0], w.Cells[1]), c.Blocked) << c.Ob.X << "," << c.Ob.Y;
        // PathBlocked and CanCreate have to agree, otherwise a path shown as free could still be
        // refused.
        EXPECT_EQ(w.CanCreate(w.Cells[0], w.Cells[1], Fac::Player) == CreateResult::Blocked, c.Blocked);
    }
}

TEST(WorldTest, OtherCellsNeverBlockAPath) {
    World w(std::vector<CellDef>{{-300, 0, Fac::Player, 30, 0}, {300, 0, Fac::Red, 30, 0}, {0, 0, 0, 5, 0}});
    EXPECT_FALSE(w.PathBlocked(w.Cells[0], w.Cells[1]));
}

// The distance of 254 less radii of 30 and 24 leaves 200 units, which cost 20 at 0.1 each.
// Overlapping cells would give 30 - 54 = -24, so the length is held at a minimum of 4 units.
// CostMul is set to 3 to show that this figure ignores the faction's multiplier.
TEST(WorldTest, TentacleCostIsTheRimGapAtStandardDensity) {
    World w(std::vector<CellDef>{{0, 0, Fac::Player, 60, 0}, {254, 0, Fac::Red, 10, 0}, {30, 0, 0, 10, 0}});
    w.Mods.CostMul[Fac::Player] = 3;
    EXPECT_FLOAT_EQ(w.TentacleCost(w.Cells[0], w.Cells[1]), 20.0f);  // 254 - 30 - 24
    EXPECT_FLOAT_EQ(w.TentacleCost(w.Cells[0], w.Cells[2]), 0.4f);   // overlapping: 4 units
}

// Energies 10, 60 and 120 allow one, two and three tentacles. A positive rule can only lower that
// number: 5 leaves a small cell at one. Both 0 and -1 mean no rule.
TEST(WorldTest, MaxOutFollowsTierAndRule) {
    struct Case {
        float Energy;
        int Rule;
        int Max;
    };
    const Case cases[] = {{10, 0, 1},  {60, 0, 2}, {120, 0, 3}, {120, 1, 1},
                          {120, 2, 2}, {10, 5, 1}, {120, -1, 3}};
    for (const Case& c : cases) {
        World w(std::vector<CellDef>{{0, 0, Fac::Player, c.Energy, 0}});
        w.Mods.MaxTentacles = c.Rule;
        EXPECT_EQ(w.MaxOut(w.Cells[0]), c.Max) << c.Energy << " rule " << c.Rule;
    }
}

// Cells: 0 player A, 1 player B (across an obstacle from A), 2 neutral N, 3 red R, 4 player C.
struct CreateCase {
    std::string Name;
    int Src, Dst, Faction;
    std::function<void(World&)> Setup;
    CreateResult Expected;
};

class CanCreateTest : public ::testing::TestWithParam<CreateCase> {};

// Asks CanCreate first and then CreateTentacle on the same world, so the query must predict the
// real call and must not alter anything itself. The size and energy are taken after Setup, because
// Setup may already have added a tentacle.
TEST_P(CanCreateTest, RefusesInOrderAndChangesNothing) {
    const CreateCase& c = GetParam();
    // The obstacle of radius 30 at the origin sits on the line from A to B only; the lines from A
    // to N and R pass about 192 away. Cell C starts at 0.99, just short of the energy needed.
    World w(std::vector<CellDef>{{-300, 0, Fac::Player, 30, 0},
                                 {300, 0, Fac::Player, 30, 0},
                                 {0, 250, Fac::Neutral, 10, 0},
                                 {0, -250, Fac::Red, 30, 0},
                                 {-300, 250, Fac::Player, 0.99f, 0}},
            std::vector<ObstacleDef>{{0, 0, 30}});
    if (c.Setup) c.Setup(w);
    Cell& src = w.Cells[c.Src];
    Cell& dst = w.Cells[c.Dst];
    EXPECT_EQ(w.CanCreate(src, dst, c.Faction), c.Expected);
    const std::size_t before = w.Tentacles.size();
    const float energy = src.Energy;
    EXPECT_EQ(w.CreateTentacle(src, dst, c.Faction), c.Expected);
    if (c.Expected != CreateResult::Ok) {
        EXPECT_EQ(w.Tentacles.size(), before);
        EXPECT_EQ(src.Energy, energy);
    } else {
        ASSERT_NE(w.Find(src, dst), nullptr);
        EXPECT_EQ(w.Find(src, dst)->State, TState::Extend);
    }
}

// Lifts C from 0.99 to exactly 1, the lowest energy at which creation is allowed.
const auto EnergyOne = [](World& w) { w.Cells[4].Energy = 1.0f; };

// Some cases fix the order of the checks. Ordering 2 to 2 fails on ownership before sameness, and
// repeating A to N reports Exists although A's single slot is taken as well. The Name of each case
// becomes part of the test name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    World, CanCreateTest,
    ::testing::Values(
        CreateCase{"NotOwnerFromNeutral", 2, 0, Fac::Player, nullptr, CreateResult::NotOwner},
        CreateCase{"NotOwnerComesBeforeSame", 2, 2, Fac::Player, nullptr, CreateResult::NotOwner},
        CreateCase{"NotOwnerOfAHostileCell", 3, 0, Fac::Player, nullptr, CreateResult::NotOwner},
        CreateCase{"Same", 0, 0, Fac::Player, nullptr, CreateResult::Same},
        CreateCase{"ExistsWhileExtending", 0, 2, Fac::Player,
                   [](World& w) { w.CreateTentacle(w.Cells[0], w.Cells[2], Fac::Player); },
                   CreateResult::Exists},
        CreateCase{"ExistsWhileAttached", 0, 2, Fac::Player,
                   [](World& w) { PlaceAttached(w, w.Cells[0], w.Cells[2]); }, CreateResult::Exists},
        CreateCase{"RetractingDoesNotBlock", 0, 2, Fac::Player,
                   [](World& w) { Place(w, w.Cells[0], w.Cells[2], TState::Retract, 50); }, CreateResult::Ok},
        CreateCase{"NoSlotOnTierZero", 0, 3, Fac::Player,
                   [](World& w) { w.CreateTentacle(w.Cells[0], w.Cells[2], Fac::Player); },
                   CreateResult::NoSlot},
        CreateCase{"NoSlotUnderTheRule", 0, 3, Fac::Player,
                   [](World& w) {
                       // At energy 120 the cell could hold three tentacles, so the refusal comes
                       // from the rule of 1 and not from the tier. The tier is refreshed here
                       // because Energy is written directly.
                       w.Cells[0].Energy = 120;
                       w.Cells[0].UpdateTier(true);
                       w.Mods.MaxTentacles = 1;
                       w.CreateTentacle(w.Cells[0], w.Cells[2], Fac::Player);
                   },
                   CreateResult::NoSlot},
        CreateCase{"RetractingFreesTheSlot", 0, 3, Fac::Player,
                   [](World& w) { Place(w, w.Cells[0], w.Cells[2], TState::Retract, 50); }, CreateResult::Ok},
        CreateCase{"Blocked", 0, 1, Fac::Player, nullptr, CreateResult::Blocked},
        CreateCase{"NoEnergyBelowOne", 4, 2, Fac::Player, nullptr, CreateResult::NoEnergy},
        CreateCase{"OkAtExactlyOne", 4, 2, Fac::Player, EnergyOne, CreateResult::Ok},
        CreateCase{"OkToAHostileCell", 0, 3, Fac::Player, nullptr, CreateResult::Ok},
        CreateCase{"OkToAnOwnCell", 4, 0, Fac::Player, EnergyOne, CreateResult::Ok}),
    [](const auto& info) { return info.param.Name; });

// K is the energy per unit of length, 0.1 times the faction's multiplier: 0.1 * 0.5 = 0.05. It is
// fixed at creation, so paid length keeps its value when the multiplier changes later.
TEST(WorldTest, NewTentacleTakesTheFactionsCostDensity) {
    World w(std::vector<CellDef>{{-300, 0, Fac::Player, 30, 0}, {300, 0, Fac::Red, 30, 0}});
    w.Mods.CostMul[Fac::Player] = 0.5f;
    w.CreateTentacle(w.Cells[0], w.Cells[1], Fac::Player);
    EXPECT_FLOAT_EQ(w.Tentacles[0]->K, 0.05f);
    w.Mods.CostMul[Fac::Player] = 2;  // later changes do not touch existing tentacles
    EXPECT_FLOAT_EQ(w.Tentacles[0]->K, 0.05f);
}

// Ordering the same link again during a retreat reuses the object, keeping its id, length, density
// and refunded amount. Only the state and the stall time are reset, so no second tentacle appears.
TEST(WorldTest, ReorderingARetractingTentacleTurnsTheSameOneRound) {
    World w(std::vector<CellDef>{{-300, 0, Fac::Player, 30, 0}, {300, 0, Fac::Red, 30, 0}});
    Tentacle& t = Place(w, w.Cells[0], w.Cells[1], TState::Extend, 80);
    t.K = 0.3f;
    t.Stall = 0.2f;
    w.Retract(t);
    // Set after Retract, which clears Refunded; set earlier, the value would be lost before the
    // reorder.
    t.Refunded = 2;
    const int id = t.Id;
    ASSERT_EQ(w.CreateTentacle(w.Cells[0], w.Cells[1], Fac::Player), CreateResult::Ok);
    ASSERT_EQ(w.Tentacles.size(), 1u);
    EXPECT_EQ(w.Tentacles[0], &t);
    EXPECT_EQ(t.Id, id);
    EXPECT_EQ(t.State, TState::Extend);
    EXPECT_EQ(t.Len, 80.0f);
    EXPECT_EQ(t.K, 0.3f);
    EXPECT_EQ(t.Stall, 0.0f);
    EXPECT_EQ(t.Refunded, 2.0f);
}

// Two cells of one owner do not feed each other at once: the newest order wins, the older link
// retracts and no contest is set up between them.
TEST(WorldTest, OwnReverseTentacleRetractsWhenTheOtherDirectionIsOrdered) {
    World w(std::vector<CellDef>{{-300, 0, Fac::Player, 30, 0}, {300, 0, Fac::Player, 30, 0}});
    Tentacle& ba = PlaceAttached(w, w.Cells[1], w.Cells[0]);
    ASSERT_EQ(w.CreateTentacle(w.Cells[0], w.Cells[1], Fac::Player), CreateResult::Ok);
    Tentacle* ab = w.Find(w.Cells[0], w.Cells[1]);
    EXPECT_EQ(ba.State, TState::Retract);
    EXPECT_EQ(ab->State, TState::Extend);
    EXPECT_EQ(ab->Opp, nullptr);
    EXPECT_EQ(ba.Opp, nullptr);
}

// An attached enemy link returns to Extend at its full length, and both tentacles point at each
// other through Opp. The link must be mutual, since either side may later have to release the
// other.
TEST(WorldTest, HostileReverseTentacleIsDrawnIntoTheContest) {
    World w(std::vector<CellDef>{{-300, 0, Fac::Player, 30, 0}, {300, 0, Fac::Red, 30, 0}});
    Tentacle& red = PlaceAttached(w, w.Cells[1], w.Cells[0]);
    const float full = red.Len;
    ASSERT_EQ(w.CreateTentacle(w.Cells[0], w.Cells[1], Fac::Player), CreateResult::Ok);
    Tentacle* mine = w.Find(w.Cells[0], w.Cells[1]);
    EXPECT_EQ(red.State, TState::Extend);
    EXPECT_EQ(red.Len, full);
    EXPECT_EQ(mine->Opp, &red);
    EXPECT_EQ(red.Opp, mine);
}

// A hostile tentacle already on its way back offers no contest, so neither its state nor the new
// tentacle's Opp changes.
TEST(WorldTest, RetractingHostileReverseIsNotPaired) {
    World w(std::vector<CellDef>{{-300, 0, Fac::Player, 30, 0}, {300, 0, Fac::Red, 30, 0}});
    Tentacle& red = Place(w, w.Cells[1], w.Cells[0], TState::Retract, 40);
    w.CreateTentacle(w.Cells[0], w.Cells[1], Fac::Player);
    EXPECT_EQ(red.State, TState::Retract);
    EXPECT_EQ(w.Find(w.Cells[0], w.Cells[1])->Opp, nullptr);
}

// Retract clears Refunded and breaks the Opp link on both sides, leaving the enemy free to go on
// extending.
TEST(WorldTest, RetractAndReleaseOpp) {
    World w(std::vector<CellDef>{{-300, 0, Fac::Player, 30, 0}, {300, 0, Fac::Red, 30, 0}});
    auto [mine, red] = Testing::PlaceClash(w, w.Cells[0], w.Cells[1], 100);
    mine->Refunded = 3;
    w.Retract(*mine);
    EXPECT_EQ(mine->State, TState::Retract);
    EXPECT_EQ(mine->Refunded, 0.0f);
    EXPECT_EQ(mine->Opp, nullptr);
    EXPECT_EQ(red->Opp, nullptr);
    EXPECT_EQ(red->State, TState::Extend);  // released from the clash
    // Retract must leave a dead tentacle dead; turning it back to Retract would revive it.
    red->State = TState::Dead;
    w.Retract(*red);
    EXPECT_EQ(red->State, TState::Dead);
}

// The statistic is a peak of live player tentacles in use at one time, so the Red one adds
// nothing. After one retracts and another is created the list holds three of the player's, but
// only two count.
TEST(WorldTest, PlayerMaxTentaclesKeepsThePeak) {
    World w(std::vector<CellDef>{
        {-300, 0, Fac::Player, 120, 0}, {300, 0, Fac::Red, 30, 0}, {0, 250, 0, 10, 0}, {0, -250, 0, 10, 0}});
    Cell& a = w.Cells[0];
    w.CreateTentacle(a, w.Cells[1], Fac::Player);
    w.CreateTentacle(a, w.Cells[2], Fac::Player);
    EXPECT_EQ(w.Stats.PlayerMaxTentacles, 2);
    w.CreateTentacle(w.Cells[1], w.Cells[2], Fac::Red);
    EXPECT_EQ(w.Stats.PlayerMaxTentacles, 2);
    w.Retract(*w.Find(a, w.Cells[1]));
    w.CreateTentacle(a, w.Cells[3], Fac::Player);
    EXPECT_EQ(w.Stats.PlayerMaxTentacles, 2);
}

// Power adds cell energy, surplus and the energy stored in tentacles, length times density: 50 *
// 0.1 = 5 for the retracting one and 100 * 0.1 = 10 for the extending one. Dead tentacles add
// nothing, and a faction without cells scores 0.
TEST(WorldTest, FactionPowerCountsCellsSurplusAndLiveTentacles) {
    World w(
        std::vector<CellDef>{{-300, 0, Fac::Player, 30, 0}, {300, 0, Fac::Red, 40, 0}, {0, 250, 0, 10, 0}});
    w.Cells[0].Surplus = 2;
    Place(w, w.Cells[0], w.Cells[2], TState::Retract, 50);
    Tentacle& dead = Place(w, w.Cells[1], w.Cells[2], TState::Extend, 100);
    EXPECT_FLOAT_EQ(w.FactionPower(Fac::Player), 30 + 2 + 5);
    EXPECT_FLOAT_EQ(w.FactionPower(Fac::Red), 40 + 10);
    dead.State = TState::Dead;
    EXPECT_FLOAT_EQ(w.FactionPower(Fac::Red), 40);
    EXPECT_FLOAT_EQ(w.FactionPower(Fac::Orange), 0);
}

// Returns 1 for a win, -1 for a loss and 0 while undecided. Neutral cells do not delay a win, and
// having no player cell is a loss even if no enemy is left.
TEST(WorldTest, ResultFromThePlayersView) {
    struct Case {
        std::vector<int> Factions;
        int Result;
    };
    const Case cases[] = {
        {{0, 0}, -1}, {{1, 0}, 1}, {{1, 2}, 0}, {{1, 3, 0}, 0}, {{2, 3}, -1}, {{1, 1}, 1},
    };
    for (const Case& c : cases) {
        std::vector<CellDef> defs;
        for (std::size_t i = 0; i < c.Factions.size(); ++i)
            defs.emplace_back(static_cast<float>(i) * 100, 0, c.Factions[i], 10, 0);
        World w(defs);
        EXPECT_EQ(w.Result(), c.Result);
    }
}

TEST(WorldTest, ResultIgnoresHostileTentaclesAndBursts) {
    World w(std::vector<CellDef>{{-300, 0, Fac::Red, 30, 0}, {300, 0, Fac::Player, 30, 0}});
    PlaceAttached(w, w.Cells[0], w.Cells[1]);
    // The faction is switched by hand, so the tentacle launched while the cell was Red is still
    // there. Cells alone decide the result.
    w.Cells[0].Faction = Fac::Player;
    EXPECT_EQ(w.Result(), 1);
}

}  // namespace
}  // namespace Ovalisk::Core
