/*
 * Pins the numbers and the order of events in a world step: growth, flow, extension, clashes,
 * bursts, captures, acid and freezing, and how long tentacles live. Apart from the growth table,
 * each test builds its own World, brings tentacles into a chosen state through the fixture
 * helpers, then calls Update or RunFor and compares energies, lengths and states with values
 * worked out by hand. Listeners record what happens inside a step. A plain tentacle pointer is
 * good only until the step that removes the tentacle, so tests that look past that point hold a
 * TentacleRef, which then reads as null.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/World.h"
#include "tests/core/WorldFixture.h"

namespace Ovalisk::Core {
namespace {

using Testing::Place;
using Testing::PlaceAttached;
using Testing::PlaceClash;
using Testing::RunFor;

// The same length as RunFor's default step, so single steps and longer runs can be mixed within a
// test.
constexpr float Tick = 1.0f / 60.0f;

TEST(WorldStepTest, GrowthAndSendRateTable) {
    struct Case {
        int Faction;
        float Energy;
        int Sending, Clashing;
        float Growth, Send;
    };
    // Growth at 50 energy is 0.9. A sending source keeps 0.3 of it, 0.27, and sends 1.2 times the
    // growth, 1.08, split evenly among its sending tentacles: 0.54 each for two. At 100 energy
    // growth is 1.4, so three tentacles carry 1.68 / 3 = 0.56 each while the source keeps 0.42.
    const Case cases[] = {
        {Fac::Player, 50, 0, 0, 0.9f, 1.08f},  // feeding nothing; a lone sender would carry 1.2 x growth
        {Fac::Player, 50, 1, 0, 0.27f, 1.08f},
        {Fac::Player, 50, 2, 0, 0.27f, 0.54f},
        {Fac::Red, 100, 3, 0, 0.42f, 0.56f},
        {Fac::Player, 50, 1, 1, 0.0f, 1.08f},  // a clashing source does not grow
        {Fac::Neutral, 50, 0, 0, 0.0f, 1.08f},
    };
    for (const Case& c : cases) {
        Cell src(1, 0, 0, c.Faction, c.Energy, 0);
        Cell dst(2, 300, 0, Fac::Red, 10, 0);
        // No world steps here, so the counts that a step would otherwise set are filled in by
        // hand.
        src.Sending = c.Sending;
        src.Clashing = c.Clashing;
        Tentacle t(3, &src, &dst, c.Faction);
        EXPECT_NEAR(World::GrowthNow(src), c.Growth, 1e-5f) << c.Energy << "/" << c.Sending;
        EXPECT_NEAR(World::SendRate(t), c.Send, 1e-5f) << c.Energy << "/" << c.Sending;
    }
}

// The source gains 0.27 * 0.01 = 0.0027 in the first step. The target adds its own growth of 0.5 *
// 0.01 to the 1.08 * 0.01 pumped in. A second attached tentacle then halves the flow of the first
// instead of raising the total.
TEST(WorldStepTest, AttachedTentaclePumpsAndItsSourceKeepsLittle) {
    World w(std::vector<CellDef>{
        {-300, 0, Fac::Player, 50, 0}, {300, 0, Fac::Player, 10, 0}, {0, 300, Fac::Player, 10, 0}});
    Tentacle& t1 = PlaceAttached(w, w.Cells[0], w.Cells[1]);
    w.Update(0.01f);
    EXPECT_EQ(w.Cells[0].Sending, 1);
    EXPECT_NEAR(w.Cells[0].Energy, 50.0027f, 1e-5f);
    EXPECT_NEAR(t1.FlowNow, 1.08f, 1e-4f);
    EXPECT_NEAR(w.Cells[1].Energy, 10 + 0.005f + 0.0108f, 1e-5f);

    Tentacle& t2 = PlaceAttached(w, w.Cells[0], w.Cells[2]);
    w.Update(0.01f);
    EXPECT_EQ(w.Cells[0].Sending, 2);
    EXPECT_NEAR(t1.FlowNow, 0.54f, 1e-4f);
    EXPECT_NEAR(t2.FlowNow, 0.54f, 1e-4f);
}

// One second of flow at 1.08 is taken off the neutral cell. The tolerance covers the source's slow
// growth during that second, which raises the flow a little.
TEST(WorldStepTest, HostileFlowDrainsNeutralAndNeutralNeverGrows) {
    World w(std::vector<CellDef>{{-300, 0, Fac::Player, 50, 0}, {300, 0, Fac::Neutral, 10, 0}});
    PlaceAttached(w, w.Cells[0], w.Cells[1]);
    RunFor(w, 1.0f);
    EXPECT_NEAR(w.Cells[1].Energy, 10 - 1.08f, 0.01f);
}

TEST(WorldStepTest, FullCellLosesFoodUnlessExtendingThenSurplusPaysFirst) {
    World w(std::vector<CellDef>{{0, 0, Fac::Player, 150, 0}, {500, 0, Fac::Red, 10, 0}});
    Cell& a = w.Cells[0];
    // 150 is the capacity. With nothing extending the food is lost; the same delivery after the
    // order below is kept as surplus instead.
    w.Deliver(a, Fac::Player, 5);
    EXPECT_EQ(a.Energy, 150.0f);
    EXPECT_EQ(a.Surplus, 0.0f);

    ASSERT_EQ(w.CreateTentacle(a, w.Cells[1], Fac::Player), CreateResult::Ok);
    w.Deliver(a, Fac::Player, 5);
    EXPECT_EQ(a.Energy, 150.0f);
    EXPECT_EQ(a.Surplus, 5.0f);
    // Extension runs at 140 units per second and costs 0.1 energy per unit, so the 5 surplus falls
    // to 4.86 before the cell's own energy is touched.
    w.Update(0.01f);  // 1.4 units grown for 0.14 energy, all from the surplus
    EXPECT_NEAR(w.Tentacles[0]->Len, 1.4f, 1e-5f);
    EXPECT_NEAR(a.Surplus, 4.86f, 1e-5f);
    EXPECT_EQ(a.Energy, 150.0f);

    w.Retract(*w.Tentacles[0]);
    w.Update(0.01f);  // no longer extending: the surplus is dropped at the start of the step
    EXPECT_EQ(a.Surplus, 0.0f);
    EXPECT_EQ(a.Energy, 150.0f);
}

// The source can pay for only about 30 units of a much longer way. Once it runs short the tentacle
// slows to what regrowth pays for, and after the grace time it turns back.
TEST(WorldStepTest, StarvedExtensionGivesUpAfterTheGraceAndRefundsItsLength) {
    World w(std::vector<CellDef>{{-400, 0, Fac::Player, 3, 0}, {400, 0, Fac::Red, 10, 0}});
    Cell& a = w.Cells[0];
    ASSERT_EQ(w.CreateTentacle(a, w.Cells[1], Fac::Player), CreateResult::Ok);
    Tentacle& t = *w.Tentacles[0];
    float refunded = -1;
    w.OnRetracted.Subscribe([&](Tentacle& r, float e) {
        EXPECT_EQ(&r, &t);
        refunded = e;
    });
    // The first step that adds less than a full step's length marks the start of the shortage. The
    // loop ends at the step that turns the tentacle round, or after 200 steps if none does.
    int firstShort = -1, gaveUp = -1;
    float lenAtGiveUp = 0;
    for (int step = 0; step < 200 && gaveUp < 0; ++step) {
        const float before = t.Len;
        w.Update(Tick);
        if (t.State == TState::Retract) {
            gaveUp = step;
            lenAtGiveUp = t.Len;
        } else if (firstShort < 0 && t.Len - before < Cfg::ExtendSpeed * Tick - 1e-3f) {
            firstShort = step;
        }
    }
    ASSERT_GE(firstShort, 0);
    ASSERT_GT(gaveUp, firstShort);
    // Both end steps count, hence the + 1. One tick of slack is allowed because the grace can only
    // be seen to run out at a step's end.
    EXPECT_NEAR((gaveUp - firstShort + 1) * Tick, Cfg::StarveGrace, Tick + 1e-4f);
    EXPECT_GT(lenAtGiveUp, 30.0f);  // 3 energy bought 30 units, regrowth a little more

    // A retraction takes in 480 units per second, 8 in one tick, and pays back 0.1 energy per
    // unit: 0.8, on top of the cell's growth in that step.
    const float energyBefore = a.Energy;
    w.Update(Tick);
    EXPECT_NEAR(t.Len, lenAtGiveUp - 8.0f, 1e-3f);
    EXPECT_NEAR(a.Energy - energyBefore, 0.8f + World::GrowthNow(a) * Tick, 1e-3f);
    RunFor(w, 1.0f);
    // The event reports the total refund for the whole retraction, not just the last step's part.
    // The tentacle has left the world by now, so t must not be read from here on.
    EXPECT_NEAR(refunded, lenAtGiveUp * 0.1f, 1e-3f);
    EXPECT_TRUE(w.Tentacles.empty());
}

// The gap between the two cells is 352 units, so equal tentacles meet at 176 each. At 140 units
// per second that takes about 1.3 seconds, well within the two seconds run below.
TEST(WorldStepTest, EqualOpponentsClashInTheMiddleAndTheEarlierLoses) {
    World w(std::vector<CellDef>{{-200, 0, Fac::Player, 30, 0}, {200, 0, Fac::Red, 30, 0}});
    ASSERT_EQ(w.CreateTentacle(w.Cells[0], w.Cells[1], Fac::Player), CreateResult::Ok);
    ASSERT_EQ(w.CreateTentacle(w.Cells[1], w.Cells[0], Fac::Red), CreateResult::Ok);
    Tentacle& mine = *w.Tentacles[0];
    Tentacle& red = *w.Tentacles[1];
    TentacleRef mineRef(&mine);
    Tentacle* loser = nullptr;
    w.OnClashCollapse.Subscribe([&](Tentacle& t) {
        loser = &t;
        EXPECT_EQ(t.State, TState::Retract);
    });
    RunFor(w, 2.0f);
    ASSERT_EQ(mine.State, TState::Clash);
    ASSERT_EQ(red.State, TState::Clash);
    EXPECT_FLOAT_EQ(mine.Len, 176.0f);
    EXPECT_FLOAT_EQ(red.Len, 176.0f);
    EXPECT_EQ(w.Cells[0].Clashing, 1);
    const float clashEnergy = w.Cells[0].Energy;
    w.Update(Tick);
    EXPECT_LT(w.Cells[0].Energy, clashEnergy);  // drained, not grown
    // Exact equality is meant: neither side may gain from being stepped first while the clash
    // lasts.
    EXPECT_EQ(w.Cells[0].Energy, w.Cells[1].Energy);
    // The bound of 3600 steps, one minute of play, lets the test fail rather than hang if no side
    // collapses.
    for (int i = 0; i < 60 * 60 && loser == nullptr; ++i) w.Update(Tick);
    // The player's tentacle was created first and so stands first in the list. With equal sources
    // that order decides, and the loser is still retracting when the loop stops, so its ref still
    // resolves.
    ASSERT_EQ(loser, mineRef.Get());
    EXPECT_EQ(red.Opp, nullptr);
    EXPECT_NE(red.State, TState::Clash);
    // The losing source is not left below zero by the drain of the final step.
    EXPECT_GE(w.Cells[0].Energy, 0.0f);
}

TEST(WorldStepTest, StrongerSideWinsTheClashAndAttaches) {
    World w(std::vector<CellDef>{{-200, 0, Fac::Player, 140, 0}, {200, 0, Fac::Red, 30, 0}});
    auto [mine, red] = PlaceClash(w, w.Cells[0], w.Cells[1], 170);
    // The loser is fully retracted and removed during the run, so a ref is needed to ask about it
    // afterwards.
    TentacleRef redRef(red);
    int collapses = 0, connects = 0;
    w.OnClashCollapse.Subscribe([&](Tentacle& t) {
        ++collapses;
        EXPECT_EQ(&t, redRef.Get());
    });
    // The init capture copies the pointer out of the structured binding, which not every compiler
    // lets a lambda capture by name.
    w.OnConnect.Subscribe([&, mine = mine](Tentacle& t) {
        ++connects;
        EXPECT_EQ(&t, mine);
    });
    RunFor(w, 40.0f);
    EXPECT_EQ(collapses, 1);
    // Not exactly one: a source that drops a tier widens the gap, and the tentacle has to reach
    // out and connect again.
    EXPECT_GE(connects, 1);
    EXPECT_EQ(redRef.Get(), nullptr);
    EXPECT_EQ(w.Cells[1].Faction, Fac::Player);  // the winner went on to take the cell
}

// Growth at 60 energy is 1.0, so a clash takes 1.2 * 0.1 = 0.12 from each side in this step. A
// shield makes that 0.06, invulnerability makes it 0 and wins when both are set. The other side
// pays the full 0.12 in each case.
TEST(WorldStepTest, ShieldHalvesAndInvulnerabilityBlocksClashDrain) {
    struct Case {
        float Shield, Invuln, Loss;
    };
    const Case cases[] = {{0, 0, 1}, {5, 0, 0.5f}, {0, 5, 0}, {5, 5, 0}};
    for (const Case& c : cases) {
        World w(std::vector<CellDef>{{-200, 0, Fac::Player, 60, 0}, {200, 0, Fac::Red, 60, 0}});
        PlaceClash(w, w.Cells[0], w.Cells[1], 176);
        w.Cells[0].Shield = c.Shield;
        w.Cells[0].Invuln = c.Invuln;
        w.Update(0.1f);
        const float drain = 1.2f * Cfg::Growth(60) * 0.1f;
        EXPECT_NEAR(60 - w.Cells[0].Energy, c.Loss * drain, 1e-4f) << c.Shield << "/" << c.Invuln;
        EXPECT_NEAR(60 - w.Cells[1].Energy, drain, 1e-4f);
    }
}

TEST(WorldStepTest, ExtendMulSpeedsExtensionAndPush) {
    struct Case {
        float Mul, Extend, Push;
    };
    // One step of 0.05 seconds gives 140 * 0.05 = 7 units into free space, but only 80 * 0.05 = 4
    // against an opposing tentacle. The multiplier scales both.
    const Case cases[] = {{1, 7, 4}, {2, 14, 8}, {0.5f, 3.5f, 2}};
    for (const Case& c : cases) {
        World w(std::vector<CellDef>{
            {-200, 0, Fac::Player, 60, 0}, {200, 0, Fac::Red, 60, 0}, {200, 300, Fac::Neutral, 10, 0}});
        w.Mods.ExtendMul[Fac::Red] = c.Mul;
        Tentacle& mine = PlaceAttached(w, w.Cells[0], w.Cells[1]);
        const float span = mine.Span();
        ASSERT_EQ(w.CreateTentacle(w.Cells[1], w.Cells[0], Fac::Red), CreateResult::Ok);
        ASSERT_EQ(w.CreateTentacle(w.Cells[1], w.Cells[2], Fac::Red), CreateResult::Ok);
        Tentacle& push = *w.Find(w.Cells[1], w.Cells[0]);
        Tentacle& free = *w.Find(w.Cells[1], w.Cells[2]);
        // The gain checked below uses the full growth without SrcKeep: a tentacle being pushed
        // back does not count as sending in this step.
        const float before = w.Cells[0].Energy;
        w.Update(0.05f);
        EXPECT_NEAR(free.Len, c.Extend, 1e-4f) << c.Mul;
        EXPECT_NEAR(push.Len, c.Push, 1e-4f) << c.Mul;
        EXPECT_NEAR(mine.Len, span - c.Push, 1e-3f) << c.Mul;
        // The pushed-off length comes back to the player's cell.
        EXPECT_NEAR(w.Cells[0].Energy - before, c.Push * 0.1f + Cfg::Growth(before) * 0.05f, 1e-3f);
    }
}

// An order sent against an attached tentacle pushes it back until both have the same length, and
// only then do they lock.
TEST(WorldStepTest, PushedBackOpponentLocksInAClashInTheMiddle) {
    World w(std::vector<CellDef>{{-200, 0, Fac::Player, 60, 0}, {200, 0, Fac::Red, 60, 0}});
    Tentacle& mine = PlaceAttached(w, w.Cells[0], w.Cells[1]);
    ASSERT_EQ(w.CreateTentacle(w.Cells[1], w.Cells[0], Fac::Red), CreateResult::Ok);
    Tentacle& red = *w.Find(w.Cells[1], w.Cells[0]);
    RunFor(w, 2.5f);  // 173 units at 80 per second
    EXPECT_EQ(mine.State, TState::Clash);
    EXPECT_EQ(red.State, TState::Clash);
    // Half the span is read after the run because a cell that changed tier on the way has also
    // changed the gap.
    EXPECT_NEAR(mine.Len, mine.Span() / 2, 1e-3f);
    EXPECT_NEAR(red.Len, mine.Span() / 2, 1e-3f);
}

TEST(WorldStepTest, AttachedTentacleFollowsTierChanges) {
    World w(std::vector<CellDef>{{-200, 0, Fac::Player, 50, 0}, {200, 0, Fac::Player, 20, 0}});
    Cell& a = w.Cells[0];
    // The cells are 400 apart and their radii at tiers 1 and 0 take up 54, which leaves 346.
    Tentacle& t = PlaceAttached(w, a, w.Cells[1]);
    EXPECT_FLOAT_EQ(t.Len, 346.0f);
    int connects = 0;
    w.OnConnect.Subscribe([&](Tentacle&) { ++connects; });

    a.Energy = 45.0f;  // below 46: the cell shrinks a tier, the gap widens by 6
    w.Update(Tick);
    EXPECT_EQ(a.Tier(), 0);
    EXPECT_EQ(t.State, TState::Extend);
    // Six ticks at about 2.3 units each are more than enough to close the 6 unit gap.
    RunFor(w, 0.1f);
    EXPECT_EQ(t.State, TState::Attached);
    EXPECT_FLOAT_EQ(t.Len, 352.0f);
    EXPECT_EQ(connects, 1);

    a.Energy = 50.0f;  // grows a tier again: the 6 units too many are refunded
    const float before = a.Energy;
    w.Update(Tick);
    EXPECT_EQ(a.Tier(), 1);
    EXPECT_FLOAT_EQ(t.Len, 346.0f);
    // Six units at 0.1 energy each give back 0.6. The tentacle is attached and sending again, so
    // the source adds only the SrcKeep share of its growth.
    EXPECT_NEAR(a.Energy - before, 0.6f + Cfg::Growth(50) * Cfg::SrcKeep * Tick, 1e-4f);
}

TEST(WorldStepTest, BurstDeliversInProportionToItsFlight) {
    World w(std::vector<CellDef>{{0, 0, Fac::Player, 60, 0}, {254, 0, Fac::Red, 40, 0}});
    w.FreezeExcept = Fac::Player;  // keeps the target from growing
    w.Mods.BurstMul = 2;
    Tentacle& t = PlaceAttached(w, w.Cells[0], w.Cells[1]);
    ASSERT_FLOAT_EQ(t.Len, 200.0f);
    // The cut is measured from the source: the 150 units beyond it become the burst, worth 150 *
    // 0.1 * BurstMul 2 = 30 energy.
    w.CutAt(t, 50);
    ASSERT_EQ(w.Bursts.size(), 1u);
    const Burst& b = *w.Bursts[0];
    EXPECT_FLOAT_EQ(b.Energy, 30.0f);
    EXPECT_FLOAT_EQ(b.Length, 150.0f);
    w.Update(Tick);
    const float u = Tick / Cfg::BurstAccelTime;  // launches at 294 units per second and speeds up
    EXPECT_NEAR(b.Travelled, (294.0f + 126.0f * u * u * (3 - 2 * u)) * Tick, 1e-4f);
    while (b.Travelled < 50) w.Update(Tick);
    // Energy arrives as the burst moves, not in one blow at the end: a third of the way, 50 of 150
    // units, has delivered 10 of the 30.
    EXPECT_NEAR(b.Delivered, 30 * b.Travelled / 150, 1e-4f);
    EXPECT_NEAR(w.Cells[1].Energy, 40 - b.Delivered, 1e-4f);
    // At most 100 units are left, which take about 0.34 seconds even at launch speed. The burst is
    // gone afterwards, so b is not read again.
    RunFor(w, 0.5f);
    EXPECT_NEAR(w.Cells[1].Energy, 10, 1e-3f);
    EXPECT_TRUE(w.Bursts.empty());
}

// A burst that takes the cell halfway through keeps running and its remainder feeds the new owner.
// The capture is reported once, and the hit once at the very end, with Done already set and all 30
// energy delivered.
TEST(WorldStepTest, BurstCapturesMidFlightAndFeedsTheCellWithTheRest) {
    World w(std::vector<CellDef>{{0, 0, Fac::Player, 60, 0}, {254, 0, Fac::Red, 5, 0}});
    w.FreezeExcept = Fac::Neutral;  // no cell grows
    w.Mods.BurstMul = 2;
    Tentacle& t = PlaceAttached(w, w.Cells[0], w.Cells[1]);
    std::vector<std::pair<int, int>> captures;
    w.OnCapture.Subscribe([&](Cell& c, int from, int to) {
        EXPECT_EQ(&c, &w.Cells[1]);
        captures.emplace_back(from, to);
    });
    int hits = 0;
    w.OnBurstHit.Subscribe([&](Burst& b) {
        ++hits;
        EXPECT_TRUE(b.Done);
        EXPECT_FLOAT_EQ(b.Delivered, 30.0f);
    });
    w.CutAt(t, 50);
    RunFor(w, 1.0f);
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_EQ(captures[0], std::make_pair(Fac::Red, Fac::Player));
    EXPECT_EQ(w.Cells[1].Faction, Fac::Player);
    // 30 - 5, plus at most the 1 a capture always leaves.
    EXPECT_GE(w.Cells[1].Energy, 25.0f - 1e-3f);
    EXPECT_LE(w.Cells[1].Energy, 26.0f);
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(w.Bursts.empty());
    EXPECT_EQ(w.Stats.PlayerCaptures, 1);
    EXPECT_TRUE(w.Stats.LastCaptureByBurst);
}

TEST(WorldStepTest, CaptureByFlowIsNotByBurst) {
    World w(std::vector<CellDef>{{0, 0, Fac::Player, 150, 0}, {254, 0, Fac::Neutral, 0.5f, 0}});
    // Set beforehand so that the test shows a capture by flow clearing the flag, not merely
    // leaving it unset.
    w.Stats.LastCaptureByBurst = true;
    PlaceAttached(w, w.Cells[0], w.Cells[1]);
    RunFor(w, 1.0f);
    EXPECT_EQ(w.Cells[1].Faction, Fac::Player);
    EXPECT_FALSE(w.Stats.LastCaptureByBurst);
    // With both cells in the player's hands the match is decided.
    EXPECT_EQ(w.Result(), 1);
}

// Each row delivers one amount to an Orange cell. The Faction column also tells the outcome: in
// the Red rows the cell stays Orange, in the Player rows it changes hands. The tier must fit the
// new energy at once, without a step in between.
TEST(WorldStepTest, DeliveryAttackTable) {
    struct Case {
        float Energy, Cap, Shield, Invuln, Amount;
        int Faction;
        float After;
        int Tier;
    };
    const Case cases[] = {
        {10, 0, 0, 0, 4, Fac::Red, 6, 0},        {10, 0, 5, 0, 4, Fac::Red, 8, 0},  // shield halves
        {10, 0, 0, 5, 40, Fac::Red, 10, 0},                                         // invulnerable
        {10, 0, 0, 0, 10.3f, Fac::Player, 1, 0},  // overflow 0.3: at least 1
        {10, 0, 0, 0, 510, Fac::Player, 150, 2},  // overflow 500: the capacity, tier snapped
        {10, 20, 0, 0, 510, Fac::Player, 20, 0},  // capped cell
        {10, 0, 5, 0, 30, Fac::Player, 5, 0},     // shielded capture: half of 30 is 15
        {10, 0, 0, 0, 0, Fac::Red, 10, 0},        // zero ignored
        {10, 0, 0, 0, -5, Fac::Red, 10, 0},       // negative ignored
        {10, 0, 0, 0, 10, Fac::Red, 0, 0},        // exactly zero is not yet a capture
    };
    for (const Case& c : cases) {
        World w(std::vector<CellDef>{{0, 0, Fac::Orange, c.Energy, c.Cap}});
        Cell& cell = w.Cells[0];
        cell.Shield = c.Shield;
        cell.Invuln = c.Invuln;
        w.Deliver(cell, c.Faction == Fac::Red ? Fac::Red : Fac::Player, c.Amount);
        EXPECT_NEAR(cell.Energy, c.After, 1e-4f) << c.Amount;
        EXPECT_EQ(cell.Tier(), c.Tier) << c.Amount;
        const bool captured = c.Faction == Fac::Player;
        EXPECT_EQ(cell.Faction, captured ? Fac::Player : Fac::Orange) << c.Amount;
        if (captured) {
            // A capture ends the shield, so it does not pass to the new owner.
            EXPECT_EQ(cell.Shield, 0.0f);
        }
    }
}

TEST(WorldStepTest, CaptureTurnsTheCellsTentaclesHome) {
    World w(std::vector<CellDef>{{0, 0, Fac::Red, 80, 0},
                                 {300, 0, Fac::Player, 60, 0},
                                 {0, 300, Fac::Neutral, 10, 0},
                                 {-300, 0, Fac::Neutral, 10, 0}});
    Cell& red = w.Cells[0];
    Tentacle& long_ = PlaceAttached(w, red, w.Cells[2]);
    auto [redClash, playerClash] = PlaceClash(w, red, w.Cells[1], 100);
    ASSERT_EQ(w.CreateTentacle(red, w.Cells[3], Fac::Red), CreateResult::NoSlot);  // tier 1: two out
    // Writing Energy directly leaves the tier as it was, so it is updated by hand to open the
    // third slot.
    red.Energy = 120;
    red.UpdateTier(true);
    // Length 0 matters: a tentacle with nothing to bring home dies on the capture instead of
    // retracting.
    Tentacle& stub = Place(w, red, w.Cells[3], TState::Extend, 0);
    // 125 against 120 leaves 5 for the new owner, and the tier falls from the one just forced up
    // to 0 within the same call.
    w.Deliver(red, Fac::Player, 125);
    EXPECT_EQ(red.Faction, Fac::Player);
    EXPECT_NEAR(red.Energy, 5, 1e-4f);
    EXPECT_EQ(red.Tier(), 0);
    for (Tentacle* t : {&long_, redClash}) {
        EXPECT_EQ(t->Faction, Fac::Player);
        EXPECT_EQ(t->State, TState::Retract);
    }
    EXPECT_EQ(stub.State, TState::Dead);
    EXPECT_EQ(redClash->Opp, nullptr);
    EXPECT_EQ(playerClash->Opp, nullptr);
    EXPECT_EQ(playerClash->State, TState::Extend);  // released; now aimed at an own cell
    const float before = red.Energy;
    w.Update(Tick);
    // Two retractions bring 0.8 each in one tick. One alone would stay under the bound of 1, so
    // this shows that both pay into the cell.
    EXPECT_GT(red.Energy, before + 1.0f);  // the captured tentacles flow home into it
}

// Revive differs from a capture by delivery: the cell's own tentacles die outright instead of
// flowing home, the shield stays and the player's capture count does not rise. Of the tentacles
// aimed at the cell, those of the new owner stay out and the others turn back.
TEST(WorldStepTest, ReviveKillsOwnTentaclesAndSendsAttackersBack) {
    World w(std::vector<CellDef>{{0, 0, Fac::Red, 80, 0},
                                 {300, 0, Fac::Player, 60, 0},
                                 {0, 300, Fac::Orange, 60, 0},
                                 {-300, 0, Fac::Neutral, 10, 0},
                                 {0, -300, Fac::Player, 60, 0}});
    Cell& c = w.Cells[0];
    Tentacle& out = PlaceAttached(w, c, w.Cells[3]);
    auto [outClash, inClash] = PlaceClash(w, c, w.Cells[1], 100);
    Tentacle& orange = PlaceAttached(w, w.Cells[2], c);
    Tentacle& friendly = PlaceAttached(w, w.Cells[4], c);
    w.Stats.PlayerCaptures = 3;
    std::vector<std::pair<int, int>> captures;
    w.OnCapture.Subscribe([&](Cell&, int from, int to) { captures.emplace_back(from, to); });
    int retracted = 0;
    w.OnRetracted.Subscribe([&](Tentacle&, float) { ++retracted; });
    c.Shield = 2;
    // 500 is cut down to the capacity of 150.
    w.Revive(c, Fac::Player, 500, 3);
    EXPECT_EQ(out.State, TState::Dead);
    EXPECT_EQ(outClash->State, TState::Dead);
    EXPECT_EQ(inClash->Opp, nullptr);
    EXPECT_EQ(inClash->State, TState::Extend);  // the player's own: released, now feeds the cell
    EXPECT_EQ(orange.State, TState::Retract);
    EXPECT_EQ(friendly.State, TState::Attached);
    EXPECT_EQ(c.Faction, Fac::Player);
    EXPECT_EQ(c.Energy, 150.0f);
    EXPECT_EQ(c.Tier(), 2);
    EXPECT_EQ(c.Invuln, 3.0f);
    EXPECT_EQ(c.Shield, 2.0f);
    EXPECT_EQ(w.Stats.PlayerCaptures, 3);
    // The old owner is reported as 0, which is Fac::Neutral, although the cell was Red.
    EXPECT_EQ(captures, (std::vector<std::pair<int, int>>{{0, Fac::Player}}));
    // Killed tentacles raise no event, and the Orange one has only begun its way back, since no
    // step has run.
    EXPECT_EQ(retracted, 0);
}

TEST(WorldStepTest, AcidTicksEveryIntervalNeverBelowOne) {
    // Cells at their capacity do not grow, so the acid is all that changes them.
    World w(std::vector<CellDef>{{0, 0, Fac::Player, 20, 20},
                                 {100, 0, Fac::Red, 3, 3},
                                 {200, 0, Fac::Neutral, 20, 20},
                                 {300, 0, Fac::Red, 20, 20},
                                 {400, 0, Fac::Orange, 0.4f, 0.4f}});
    w.Mods.AcidInterval = 20;
    w.Mods.AcidDamage = 5;
    w.Cells[3].Invuln = 100;
    std::vector<float> ticks;
    std::vector<float> energies;
    // Energies are copied inside the listener because the damaged cells fall below their capacity
    // and start growing again in the rest of the step.
    w.OnAcid.Subscribe([&](float d) {
        ticks.push_back(d);
        for (const Cell& c : w.Cells) energies.push_back(c.Energy);
    });
    // Whole seconds add up exactly in a float, so the tick falls on the 20th step and not one
    // early or late.
    for (int i = 0; i < 19; ++i) w.Update(1.0f);
    EXPECT_TRUE(ticks.empty());
    w.Update(1.0f);
    EXPECT_EQ(ticks, std::vector<float>{5});
    // Never below 1; neutral and invulnerable cells spared; a cell already below 1 is not lifted.
    EXPECT_EQ(energies, (std::vector<float>{15, 1, 20, 20, 0.4f}));
    for (int i = 0; i < 20; ++i) w.Update(1.0f);
    // Only the number of ticks is checked here, as regrowth between them has changed the energies.
    EXPECT_EQ(ticks.size(), 2u);
}

TEST(WorldStepTest, FreezeStopsClockAcidAndOtherGrowthButNotTentacles) {
    World w(std::vector<CellDef>{{-300, 0, Fac::Player, 60, 0},
                                 {300, 0, Fac::Red, 60, 0},
                                 {0, 300, Fac::Neutral, 50, 0},
                                 {0, -300, Fac::Red, 30, 0}});
    w.FreezeExcept = Fac::Player;
    w.Mods.AcidInterval = 0.5f;
    w.Cells[3].Shield = 1;
    PlaceAttached(w, w.Cells[1], w.Cells[2]);
    int acid = 0;
    w.OnAcid.Subscribe([&](float) { ++acid; });
    RunFor(w, 2.0f, 0.25f);
    EXPECT_EQ(w.Time, 0.0f);
    EXPECT_EQ(acid, 0);
    EXPECT_GT(w.Cells[0].Energy, 61.0f);
    EXPECT_EQ(w.Cells[3].Energy, 30.0f);
    EXPECT_EQ(w.Cells[3].Shield, 0.0f);                    // timers still run
    // The frozen source stays at 60 energy, so its flow holds at 1.2 per second for the two
    // seconds.
    EXPECT_NEAR(w.Cells[2].Energy, 50 - 2 * 1.2f, 1e-3f);  // red still pumps

    // -1 ends the freeze. The clock goes on from where it stood, without making up the two frozen
    // seconds.
    w.FreezeExcept = -1;
    w.Update(0.25f);
    EXPECT_EQ(w.Time, 0.25f);
    EXPECT_GT(w.Cells[3].Energy, 30.0f);
}

TEST(WorldStepTest, TentacleOfALostSourceDiesSilently) {
    World w(std::vector<CellDef>{{-300, 0, Fac::Player, 60, 0}, {300, 0, Fac::Red, 60, 0}});
    Tentacle& t = PlaceAttached(w, w.Cells[0], w.Cells[1]);
    TentacleRef ref(&t);
    int events = 0;
    w.OnRetracted.Subscribe([&](Tentacle&, float) { ++events; });
    // The owner is changed behind the world's back, without a capture, so the tentacle still
    // carries the old faction. The next step finds the mismatch and removes it without a
    // retraction or an event.
    w.Cells[0].Faction = Fac::Orange;
    const float energy = w.Cells[0].Energy;
    w.Update(Tick);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_TRUE(w.Tentacles.empty());
    EXPECT_EQ(events, 0);
    // It was still counted as sending at the start of the step; no refund came back.
    EXPECT_NEAR(w.Cells[0].Energy, energy + Cfg::Growth(energy) * Cfg::SrcKeep * Tick, 1e-5f);
}

// The tentacle of a clash dies in the step while its opponent, stepped first, still names it.
// After the step the opponent must see no opponent at all, even once the slot is reused.
TEST(WorldLifetimeTest, RemovedClashOpponentReadsAsGone) {
    World w(std::vector<CellDef>{
        {-300, 0, Fac::Player, 60, 0}, {300, 0, Fac::Red, 60, 0}, {0, 300, Fac::Neutral, 10, 0}});
    // The Red one is created first and therefore stepped first, while the other is still alive as
    // its opponent.
    auto [red, mine] = PlaceClash(w, w.Cells[1], w.Cells[0], 100);
    TentacleRef mineRef(mine);
    w.Cells[0].Faction = Fac::Orange;
    w.Update(Tick);
    EXPECT_EQ(mineRef.Get(), nullptr);
    ASSERT_EQ(w.Tentacles.size(), 1u);
    EXPECT_EQ(w.Tentacles[0], red);
    EXPECT_EQ(red->Opp, nullptr);

    // Giving the cell back lets it send a new tentacle, which may take the slot just freed.
    // Neither the old ref nor the Red tentacle's opponent may then resolve to the newcomer.
    w.Cells[0].Faction = Fac::Player;
    ASSERT_EQ(w.CreateTentacle(w.Cells[0], w.Cells[2], Fac::Player), CreateResult::Ok);
    Tentacle* fresh = w.Find(w.Cells[0], w.Cells[2]);
    EXPECT_EQ(mineRef.Get(), nullptr);
    EXPECT_EQ(red->Opp, nullptr);
    EXPECT_NE(fresh->Id, 0);
    w.Update(Tick);
    EXPECT_EQ(red->State, TState::Extend);  // no opponent left: it grows on
    EXPECT_EQ(red->Opp, nullptr);
}

TEST(WorldLifetimeTest, SlotsAreReusedButRefsOfEveryGenerationStayGone) {
    World w(std::vector<CellDef>{{-300, 0, Fac::Player, 150, 0}, {300, 0, Fac::Red, 60, 0}});
    std::vector<TentacleRef> old;
    for (int round = 0; round < 300; ++round) {
        ASSERT_EQ(w.CreateTentacle(w.Cells[0], w.Cells[1], Fac::Player), CreateResult::Ok);
        Tentacle* t = w.Find(w.Cells[0], w.Cells[1]);
        // Checked right after a creation, when the new tentacle may occupy a slot that older refs
        // once pointed to.
        for (const TentacleRef& r : old) ASSERT_EQ(r.Get(), nullptr) << round;
        old.emplace_back(t);
        // A cut at the source kills the tentacle, and the step after it removes it, so the next
        // round's order between the same two cells is accepted again.
        w.CutAt(*t, 0);
        w.Update(Tick);
        w.Cells[0].Energy = 150;
    }
    for (const TentacleRef& r : old) EXPECT_EQ(r.Get(), nullptr);
}

// The capture is raised in the middle of the tentacle pass, so the listener adds to the list being
// walked and cuts the very tentacle that is being stepped.
TEST(WorldLifetimeTest, ListenerMayCommandTheWorldDuringTheStep) {
    World w(std::vector<CellDef>{
        {0, 0, Fac::Player, 150, 0}, {254, 0, Fac::Neutral, 0.5f, 0}, {0, 254, Fac::Neutral, 10, 0}});
    PlaceAttached(w, w.Cells[0], w.Cells[1]);
    int burstsMade = 0;
    w.OnCapture.Subscribe([&](Cell& c, int, int) {
        // Strike on from the new cell and cut everything in the same breath.
        EXPECT_EQ(w.CreateTentacle(c, w.Cells[2], Fac::Player), CreateResult::Ok);
        // The cut runs along x = 100 from y = -10 to 10, so it crosses only the tentacle lying on
        // y = 0 between the first two cells.
        burstsMade += w.Cut(Fac::Player, 100, -10, 100, 10);
    });
    while (burstsMade == 0 && w.Time < 1.0f) w.Update(Tick);
    ASSERT_EQ(burstsMade, 1);
    // The tentacle ordered from inside the pass was stepped in the same pass.
    EXPECT_GT(w.Find(w.Cells[1], w.Cells[2])->Len, 0.0f);
    RunFor(w, 1.0f);
    // The burst lands on a cell that is already the player's and feeds it. A second capture would
    // have run the listener again and could have raised the count.
    EXPECT_EQ(burstsMade, 1);
    EXPECT_EQ(w.Cells[1].Faction, Fac::Player);
    EXPECT_NE(w.Find(w.Cells[1], w.Cells[2]), nullptr);
}

}  // namespace
}  // namespace Ovalisk::Core
