/*
 * Exercises cutting tentacles in a small world, both directly at a given length and by a swipe
 * segment that has to find the crossing first. A cut leaves a stump on the source side, and what
 * happens to the rest depends on state: an attached tentacle throws it as a burst, an extending
 * one withdraws whole, and a clashing one spends it against its opponent. The fixture helpers put
 * tentacles straight into the wanted state, so most cases need no simulation steps. Where the
 * outcome depends on time, the world is advanced after the cut.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/World.h"
#include "tests/core/WorldFixture.h"

namespace Ovalisk::Core {
namespace {

using Testing::Place;
using Testing::PlaceAttached;
using Testing::PlaceClash;
using Testing::RunFor;

// A player cell and a red cell 200 units apart rim to rim.
std::vector<CellDef> Pair(float capA = 0) {
    // Each cell of energy 40 has its rim 24 from its centre, so centres 248 apart leave 248 - 24 -
    // 24 = 200. The source rim at x = 24 is the zero point for the cut positions below.
    return {{0, 0, Fac::Player, 40, capA}, {248, 0, Fac::Red, 40, 0}};
}

TEST(CutTest, AttachedCutTable) {
    struct Case {
        float At, Mul;
        float Burst;  // 0: none
        float BurstLen, Keep;
        TState State;
    };
    // A thrown piece carries 0.1 energy per unit, times BurstMul. Cutting at 50 throws 200 - 50 =
    // 150 units, worth 15, or 22.5 at 1.5. Positions outside the tentacle are clamped: -10 acts
    // like 0 and leaves a dead stump, 500 acts like 200 and throws nothing.
    const Case cases[] = {
        {50, 1, 15, 150, 50, TState::Retract}, {50, 1.5f, 22.5f, 150, 50, TState::Retract},
        {0, 1, 20, 200, 0, TState::Dead},      {-10, 1, 20, 200, 0, TState::Dead},
        {200, 1, 0, 0, 200, TState::Retract},  // at the target's rim nothing flies
        {500, 1, 0, 0, 200, TState::Retract},
    };
    for (const Case& c : cases) {
        World w(Pair());
        w.Mods.BurstMul = c.Mul;
        Tentacle& t = PlaceAttached(w, w.Cells[0], w.Cells[1]);
        ASSERT_FLOAT_EQ(t.Len, 200);
        // A non-zero start value makes the reset by the cut visible.
        t.Refunded = 3;
        std::optional<std::pair<float, TState>> seen;
        // Copies length and state while the callback runs, which proves that listeners already see
        // the shortened tentacle and its new state. The optional stays empty if the event never
        // fires.
        w.OnCut.Subscribe([&](Tentacle& cut) { seen = {cut.Len, cut.State}; });
        w.CutAt(t, c.At);
        EXPECT_FLOAT_EQ(t.Len, c.Keep) << c.At;
        EXPECT_EQ(t.State, c.State) << c.At;
        EXPECT_EQ(t.Refunded, 0.0f);
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(seen->first, c.Keep);
        EXPECT_EQ(seen->second, c.State);
        if (c.Burst == 0) {
            EXPECT_TRUE(w.Bursts.empty()) << c.At;
            continue;
        }
        ASSERT_EQ(w.Bursts.size(), 1u) << c.At;
        const Burst& b = *w.Bursts[0];
        EXPECT_FLOAT_EQ(b.Energy, c.Burst);
        EXPECT_FLOAT_EQ(b.Length, c.BurstLen);
        // The burst starts at the tip of the stump, measured from the source rim at 24.
        EXPECT_FLOAT_EQ(b.X0, 24 + c.Keep);
        EXPECT_FLOAT_EQ(b.Y0, 0);
        EXPECT_EQ(b.Dst, &w.Cells[1]);
        EXPECT_EQ(b.Faction, Fac::Player);
        EXPECT_FALSE(b.Friendly);
    }
}

TEST(CutTest, EnergyOfACutSplitsBetweenSourceAndTarget) {
    World w(Pair());
    w.FreezeExcept = Fac::Neutral;  // nothing grows, so the balance is exact
    Tentacle& t = PlaceAttached(w, w.Cells[0], w.Cells[1]);
    // The balances are read after a tiny step and before the cut, so the later differences show
    // the effect of the cut alone.
    w.Update(1e-6f);
    const float a = w.Cells[0].Energy;
    const float b = w.Cells[1].Energy;
    float refunded = 0;
    w.OnRetracted.Subscribe([&](Tentacle&, float e) { refunded = e; });
    w.CutAt(t, 50);
    // One second is enough for the stump to withdraw and the burst to land. The 200 units hold 20
    // energy: 50 units bring 5 back to the source, and 150 units take 15 from the target.
    RunFor(w, 1.0f);
    EXPECT_NEAR(refunded, 5, 1e-4f);
    EXPECT_NEAR(w.Cells[0].Energy, a + 5, 1e-3f);
    EXPECT_NEAR(w.Cells[1].Energy, b - 15, 1e-3f);
    EXPECT_TRUE(w.Bursts.empty());
    EXPECT_TRUE(w.Tentacles.empty());
}

TEST(CutTest, CappedBurstsCountOnlyPlayerBurstsFromCappedCells) {
    struct Case {
        float CapA;
        float At;
        bool Red;
        int Count;
    };
    // The first row is the one that counts: a source of energy 40 over its cap of 20. The others
    // each change one condition: no cap, a cut at the far rim that throws nothing, and a red
    // source.
    const Case cases[] = {{20, 50, false, 1}, {0, 50, false, 0}, {20, 200, false, 0}, {20, 50, true, 0}};
    for (const Case& c : cases) {
        std::vector<CellDef> defs = Pair(c.CapA);
        // Swapping the factions keeps the cap and the geometry, so the owner is the sole
        // difference.
        if (c.Red) defs[0].F = Fac::Red, defs[1].F = Fac::Player;
        World w(defs);
        Tentacle& t = PlaceAttached(w, w.Cells[0], w.Cells[1]);
        w.CutAt(t, c.At);
        EXPECT_EQ(w.Stats.CappedBursts, c.Count) << c.CapA << " " << c.At << " " << c.Red;
    }
}

TEST(CutTest, ExtendingTentacleWithdrawsWhole) {
    // Covers the root, the middle and the very tip; the position has no influence while the
    // tentacle is still extending.
    for (float at : {0.0f, 30.0f, 80.0f}) {
        World w(Pair());
        Tentacle& t = Place(w, w.Cells[0], w.Cells[1], TState::Extend, 80);
        w.CutAt(t, at);
        EXPECT_EQ(t.Len, 80.0f);
        EXPECT_EQ(t.State, TState::Retract);
        EXPECT_TRUE(w.Bursts.empty());
    }
}

TEST(CutTest, RetractingOrDeadTentacleOnlyShortens) {
    World w(Pair());
    Tentacle& t = Place(w, w.Cells[0], w.Cells[1], TState::Retract, 80);
    w.CutAt(t, 30);
    // The 50 units cut off a retracting tentacle vanish without a burst.
    EXPECT_EQ(t.Len, 30.0f);
    EXPECT_EQ(t.State, TState::Retract);
    EXPECT_TRUE(w.Bursts.empty());
}

// One row of the clash table. OppLen is checked when the opponent survives, and Burst and BurstLen
// describe what flies on after it is destroyed. Reported is the energy passed to OnClashCut, which
// is the smaller of the piece's and the opponent's energy in these rows.
struct ClashCase {
    float At, Mul;
    bool OppDies;
    float OppLen, Burst, BurstLen, Reported;
    int Wins;
};

class ClashCutTest : public ::testing::TestWithParam<ClashCase> {};

TEST_P(ClashCutTest, PieceIsThrownAgainstTheOpponent) {
    const ClashCase& c = GetParam();
    World w(Pair());
    w.Mods.BurstMul = c.Mul;
    // Both tentacles are 100 long and meet halfway, at x = 24 + 100 = 124. Each therefore holds 10
    // energy.
    auto [mine, red] = PlaceClash(w, w.Cells[0], w.Cells[1], 100);
    // The reference is taken before the cut so that the removal of the red tentacle can be checked
    // later without touching a raw pointer that may dangle.
    TentacleRef redRef(red);
    struct Report {
        float X, Y, E;
        int Mine, Theirs;
        TState OppState;
    };
    std::vector<Report> reports;
    // The init-capture copies the pointer, since a C++17 lambda cannot capture a structured
    // binding directly.
    w.OnClashCut.Subscribe([&, red = red](float x, float y, float e, int f1, int f2) {
        reports.push_back({x, y, e, f1, f2, red->State});
    });
    w.CutAt(*mine, c.At);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FLOAT_EQ(reports[0].X, 124);
    EXPECT_FLOAT_EQ(reports[0].Y, 0);
    EXPECT_NEAR(reports[0].E, c.Reported, 1e-4f);
    EXPECT_EQ(reports[0].Mine, Fac::Player);
    EXPECT_EQ(reports[0].Theirs, Fac::Red);
    EXPECT_EQ(reports[0].OppState, TState::Extend);  // released before the outcome
    EXPECT_EQ(mine->Opp, nullptr);
    EXPECT_EQ(red->Opp, nullptr);
    EXPECT_FLOAT_EQ(mine->Len, std::max(0.0f, c.At));
    EXPECT_EQ(mine->State, c.At > 0 ? TState::Retract : TState::Dead);
    EXPECT_EQ(w.Stats.ClashCutWins, c.Wins);
    if (c.OppDies) {
        EXPECT_EQ(red->State, TState::Dead);
        EXPECT_FLOAT_EQ(w.Cells[1].Energy, 40);  // nothing refunded
    } else {
        EXPECT_EQ(red->State, TState::Extend);
        EXPECT_NEAR(red->Len, c.OppLen, 1e-3f);
    }
    if (c.Burst > 0) {
        ASSERT_EQ(w.Bursts.size(), 1u);
        EXPECT_NEAR(w.Bursts[0]->Energy, c.Burst, 1e-4f);
        EXPECT_FLOAT_EQ(w.Bursts[0]->Length, c.BurstLen);
    } else {
        EXPECT_TRUE(w.Bursts.empty());
    }
    // Dead tentacles stay in the world until the next update removes them, so the checks through
    // mine and red have to come before this step.
    w.Update(1.0f / 60);
    EXPECT_EQ(redRef.Get() == nullptr, c.OppDies);
}

// The piece is worth (100 - At) * 0.1 * Mul. In the last row that is 80 * 0.1 * 1.5 = 12 against
// 10, so 2 energy flies on over the remaining 200 - 20 = 180 units.
INSTANTIATE_TEST_SUITE_P(World, ClashCutTest,
                         ::testing::Values(
                             // 6 against 10: the red tentacle loses 60 units and grows on from 40
                             ClashCase{40, 1, false, 40, 0, 0, 6, 0},
                             // 10 against 10: destroyed, nothing left over to fly
                             ClashCase{0, 1, true, 0, 0, 0, 10, 1},
                             // 9.96 against 10 still counts as a match
                             ClashCase{0.4f, 1, true, 0, 0, 0, 9.96f, 1},
                             // 15 against 10: destroyed, the 5 left over fly on over the rest
                             ClashCase{0, 1.5f, true, 0, 5, 200, 10, 1},
                             ClashCase{20, 1.5f, true, 0, 2, 180, 10, 1}));

TEST(CutTest, ClashCutWinsAreThePlayersOnly) {
    World w(Pair());
    auto [mine, red] = PlaceClash(w, w.Cells[0], w.Cells[1], 100);
    // Red's full piece of 10 destroys the player's tentacle of 10, yet the win counter stays at
    // zero.
    w.CutAt(*red, 0);
    EXPECT_EQ(mine->State, TState::Dead);
    EXPECT_EQ(w.Stats.ClashCutWins, 0);
}

TEST(CutTest, ClashCutAgainstAnOpponentThatAlreadyDiedIsAPlainCut) {
    World w(Pair());
    auto [mine, red] = PlaceClash(w, w.Cells[0], w.Cells[1], 100);
    // Only the state changes here; the two tentacles are still linked as opponents when the cut
    // arrives.
    red->State = TState::Dead;
    int clashCuts = 0;
    w.OnClashCut.Subscribe([&](float, float, float, int, int) { ++clashCuts; });
    w.CutAt(*mine, 0);
    EXPECT_EQ(clashCuts, 0);
    EXPECT_EQ(w.Stats.ClashCutWins, 0);
    EXPECT_TRUE(w.Bursts.empty());
    EXPECT_EQ(mine->State, TState::Dead);
}

TEST(CutTest, SwipeCutsOnlyTheFactionsTentaclesOnce) {
    World w(std::vector<CellDef>{{0, 0, Fac::Player, 120, 0},
                                 {300, 100, Fac::Red, 40, 0},
                                 {300, -100, Fac::Neutral, 10, 0},
                                 {100, 300, Fac::Red, 40, 0},
                                 {100, -300, Fac::Neutral, 10, 0}});
    Tentacle& p1 = PlaceAttached(w, w.Cells[0], w.Cells[1]);
    Tentacle& p2 = PlaceAttached(w, w.Cells[0], w.Cells[2]);
    Tentacle& red = PlaceAttached(w, w.Cells[3], w.Cells[4]);
    std::vector<Tentacle*> cut;
    w.OnCut.Subscribe([&](Tentacle& t) { cut.push_back(&t); });
    // The swipe runs along x = 150 and meets the two player tentacles at y = 50 and y = -50. The
    // cuts are reported in the order the tentacles were placed.
    EXPECT_EQ(w.Cut(Fac::Player, 150, -200, 150, 200), 2);
    EXPECT_EQ(cut, (std::vector<Tentacle*>{&p1, &p2}));
    EXPECT_EQ(red.State, TState::Attached);
    EXPECT_EQ(p1.State, TState::Retract);
    EXPECT_EQ(w.Bursts.size(), 2u);
    EXPECT_EQ(w.Cut(Fac::Player, 150, -200, 150, 200), 0);  // retracting ones are not cut again
}

TEST(CutTest, SwipeCutsWhereItCrosses) {
    World w(Pair());
    Tentacle& t = PlaceAttached(w, w.Cells[0], w.Cells[1]);
    // The crossing at x = 124 lies 100 units past the source rim, so half the tentacle stays and
    // the other half flies with 10 energy.
    EXPECT_EQ(w.Cut(Fac::Player, 124, -10, 124, 10), 1);
    EXPECT_NEAR(t.Len, 100, 1e-3f);
    ASSERT_EQ(w.Bursts.size(), 1u);
    EXPECT_NEAR(w.Bursts[0]->Energy, 10, 1e-4f);
}

TEST(CutTest, SwipeMissesShortAndUncrossedTentacles) {
    World w(Pair());
    // At length 1.9 the tip is at x = 25.9, so the swipe at x = 25 does cross it, but the tentacle
    // is too short to be cut. At length 2 the same swipe succeeds.
    Tentacle& t = Place(w, w.Cells[0], w.Cells[1], TState::Extend, 1.9f);
    EXPECT_EQ(w.Cut(Fac::Player, 25, -10, 25, 10), 0);
    t.Len = 2;
    EXPECT_EQ(w.Cut(Fac::Player, 100, -10, 100, 10), 0);  // beyond the tip
    EXPECT_EQ(w.Cut(Fac::Player, 25, -10, 25, 10), 1);
}

}  // namespace
}  // namespace Ovalisk::Core
