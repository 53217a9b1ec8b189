/*
 * Checks the small building blocks of the simulation one at a time, with no world and no time
 * steps. Tables of cases pin the energy tiers and their radii, and the cell tests then rely on
 * those same numbers. The tentacle tests build real cells first, because a tentacle takes its
 * length and direction from the two cells it points at. The geometry tests at the end use plain
 * coordinates with results that can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "core/Burst.h"
#include "core/Cell.h"
#include "core/Cfg.h"
#include "core/Fac.h"
#include "core/Geo.h"
#include "core/Tentacle.h"

namespace Ovalisk::Core {
namespace {

TEST(CfgTest, TiersTable) {
    struct Row {
        float Min;
        int Tentacles;
        float Radius;
    };
    const Row rows[] = {{0, 1, 24}, {50, 2, 30}, {100, 3, 37}};
    // This has to stop the test: with a shorter table the loop below would read past its end.
    ASSERT_EQ(Cfg::Tiers.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Cfg::Tiers[i].Min, rows[i].Min) << i;
        EXPECT_EQ(Cfg::Tiers[i].Tentacles, rows[i].Tentacles) << i;
        EXPECT_EQ(Cfg::Tiers[i].Radius, rows[i].Radius) << i;
    }
}

TEST(CfgTest, TierOfEnergy) {
    // A border belongs to the upper tier, so 49.99 is still tier 0 and 50 is already tier 1.
    // Energies below zero stay in tier 0, and the last tier has no upper end.
    const std::pair<float, int> cases[] = {{-5, 0},    {0, 0},   {49.99f, 0}, {50, 1},
                                           {99.9f, 1}, {100, 2}, {500, 2}};
    for (auto [energy, tier] : cases) EXPECT_EQ(Cfg::TierOf(energy), tier) << energy;
}

TEST(CfgTest, GrowthIsLinearInEnergy) {
    // The three points lie on 0.4 + 0.01 × energy. The line does not flatten after the last tier
    // border at 100: 150 gives 0.4 + 1.5 = 1.9.
    EXPECT_FLOAT_EQ(Cfg::Growth(0), 0.4f);
    EXPECT_FLOAT_EQ(Cfg::Growth(50), 0.9f);
    EXPECT_FLOAT_EQ(Cfg::Growth(150), 1.9f);
}

TEST(CellTest, StartsClampedToItsCapacity) {
    struct Case {
        float E, Cap, Energy, Max;
        int Tier;
        float Radius;
        bool Capped;
    };
    // A capacity above zero becomes the maximum; zero or a negative one means the ordinary 150.
    // Tier and radius follow the energy after clamping, so 200 put into a capacity of 20 gives
    // energy 20, tier 0 and radius 24, not tier 2.
    const Case cases[] = {
        {200, 0, 150, 150, 2, 37, false},
        {200, 20, 20, 20, 0, 24, true},
        {60, -3, 60, 150, 1, 30, false},
        {10, 0, 10, 150, 0, 24, false},
    };
    for (const Case& c : cases) {
        Cell cell(1, 0, 0, Fac::Player, c.E, c.Cap);
        EXPECT_EQ(cell.Energy, c.Energy);
        EXPECT_EQ(cell.Max(), c.Max);
        EXPECT_EQ(cell.Tier(), c.Tier);
        EXPECT_EQ(cell.Radius(), c.Radius);
        EXPECT_EQ(cell.Capped(), c.Capped);
        EXPECT_EQ(cell.Sending, 0);
        EXPECT_EQ(cell.Surplus, 0);
    }
}

TEST(CellTest, TierHysteresis) {
    struct Case {
        float Start, Now;
        bool Snap;
        int Tier;
    };
    const Case cases[] = {
        {0, 50, false, 1},                         // reaching exactly 50 rises
        {50, 47, false, 1},                        // 47 is inside the margin
        {50, 46, false, 1},                        // 46 is the border itself
        {50, 45.9f, false, 0},                     // below 46 falls
        {100, 40, false, 0},                       // two tiers in one update
        {0, 120, false, 2},                        // two tiers up in one update
        {100, 97, false, 2},   {50, 47, true, 0},  // snap ignores the margin
    };
    for (const Case& c : cases) {
        Cell cell(1, 0, 0, Fac::Player, c.Start, 0);
        // Writing Energy directly leaves the tier that the constructor chose from Start, so
        // UpdateTier has an old tier to compare with. That is why 47 stays in tier 1 here,
        // although a new cell of 47 would be in tier 0.
        cell.Energy = c.Now;
        cell.UpdateTier(c.Snap);
        EXPECT_EQ(cell.Tier(), c.Tier) << c.Start << " -> " << c.Now;
    }
}

TEST(TentacleTest, GeometryFollowsTheCells) {
    Cell a(1, 0, 0, Fac::Player, 10, 0);
    Cell b(2, 0, 100, Fac::Red, 60, 0);
    // Energy 10 gives a the radius 24 and energy 60 gives b the radius 30. The span is the gap
    // between the rims, 100 - 24 - 30 = 46, and distances along the tentacle count from the rim of
    // a, so PointAt(10) is at 24 + 10 = 34.
    Tentacle t(3, &a, &b, Fac::Player);
    EXPECT_EQ(t.State, TState::Extend);
    EXPECT_EQ(t.K, 0.1f);
    EXPECT_EQ(t.Opp, nullptr);
    EXPECT_FLOAT_EQ(t.Span(), 100 - 24 - 30);
    EXPECT_EQ(t.Dir(), V2(0, 1));
    EXPECT_EQ(t.StartPt(), V2(0, 24));
    EXPECT_EQ(t.PointAt(10), V2(0, 34));
    EXPECT_TRUE(t.Alive());
    EXPECT_TRUE(t.Active());
    // A retracting tentacle still exists but no longer counts as active, so callers have to pick
    // the right one of the two questions.
    t.State = TState::Retract;
    EXPECT_TRUE(t.Alive());
    EXPECT_FALSE(t.Active());
    t.State = TState::Dead;
    EXPECT_FALSE(t.Alive());
}

TEST(TentacleTest, TouchingRimsGiveTheMinimumSpan) {
    Cell a(1, 0, 0, Fac::Player, 10, 0);
    // The centres are 40 apart and the radii add up to 48, so the plain difference would be -8.
    // The span is held at 4 instead and never reaches zero or less here.
    Cell b(2, 40, 0, Fac::Red, 10, 0);
    Tentacle t(3, &a, &b, Fac::Player);
    EXPECT_EQ(t.Span(), 4.0f);
}

TEST(TentacleTest, CoincidentCentresGiveZeroDirection) {
    Cell a(1, 5, 7, Fac::Player, 10, 0);
    Cell b(2, 5, 7, Fac::Red, 10, 0);
    Tentacle t(3, &a, &b, Fac::Player);
    // There is no direction between equal points, and normalising would divide by zero. With a
    // zero direction each point along the tentacle falls back to the shared centre.
    EXPECT_EQ(t.Dir(), V2(0, 0));
    EXPECT_EQ(t.StartPt(), V2(5, 7));
    EXPECT_EQ(t.PointAt(30), V2(5, 7));
}

TEST(TentacleRefTest, ReadsNoneOnceTheSlotHoldsAnotherTentacle) {
    Cell a(1, 0, 0, Fac::Player, 10, 0);
    Cell b(2, 100, 0, Fac::Red, 10, 0);
    Tentacle slot(3, &a, &b, Fac::Player);
    TentacleRef ref(&slot);
    EXPECT_EQ(ref.Get(), &slot);
    // The assignment keeps the address and changes the tentacle in it, so comparing pointers alone
    // would not notice the change.
    slot = Tentacle(9, &b, &a, Fac::Red);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_FALSE(TentacleRef().Get());
}

TEST(BurstTest, StartsEmptyAndKnowsWhetherItIsFriendly) {
    Cell own(1, 0, 0, Fac::Player, 10, 0);
    Cell foe(2, 0, 0, Fac::Red, 10, 0);
    // Both bursts belong to the player; only the faction of the target cell differs, and that
    // decides Friendly.
    Burst friendly(1, 2, &own, Fac::Player, 30, 150);
    Burst hostile(1, 2, &foe, Fac::Player, 30, 150);
    EXPECT_TRUE(friendly.Friendly);
    EXPECT_FALSE(hostile.Friendly);
    EXPECT_EQ(friendly.X0, 1);
    EXPECT_EQ(friendly.Y0, 2);
    EXPECT_EQ(friendly.Energy, 30);
    EXPECT_EQ(friendly.Length, 150);
    EXPECT_EQ(friendly.Travelled, 0);
    EXPECT_EQ(friendly.Delivered, 0);
    EXPECT_FALSE(friendly.Done);
}

TEST(GeoTest, SegPointDist) {
    struct Case {
        float Ax, Ay, Bx, By, Px, Py, D;
    };
    // Past either end the distance is measured to the end point: (13, -4) is 3 and 4 away from
    // (10, 0), which gives 5. A zero-length segment counts as a point.
    const Case cases[] = {
        {0, 0, 10, 0, 5, 3, 3},    // above the middle
        {0, 0, 10, 0, -3, 4, 5},   // beyond a
        {0, 0, 10, 0, 13, -4, 5},  // beyond b
        {2, 2, 2, 2, 5, 6, 5},     // zero-length segment
        {0, 0, 10, 0, 4, 0, 0},    // on the segment
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Geo::SegPointDist(c.Ax, c.Ay, c.Bx, c.By, c.Px, c.Py), c.D);
}

TEST(GeoTest, SegIntersect) {
    struct Case {
        // T is the fraction of the way from p0 to p1 where q meets it, or -1 for no meeting.
        // Crossing at x = 4 on a segment of length 10 gives 0.4.
        float P0x, P0y, P1x, P1y, Q0x, Q0y, Q1x, Q1y, T;
    };
    const Case cases[] = {
        {0, 0, 10, 0, 4, -1, 4, 1, 0.4f},  // plain crossing
        {0, 0, 10, 0, 10, -1, 10, 1, 1},   // touches at p1
        {0, 0, 10, 0, 0, -1, 0, 1, 0},     // touches at p0
        {0, 0, 10, 0, 5, 0, 5, 5, 0.5f},   // q starts on p
        {0, 0, 10, 0, 5, 5, 5, 0, 0.5f},   // q ends on p
        {0, 0, 10, 0, 0, 1, 10, 1, -1},    // parallel
        {0, 0, 10, 0, 2, 0, 8, 0, -1},     // collinear overlap
        {0, 0, 10, 0, 12, -1, 12, 1, -1},  // beyond p1
        {0, 0, 10, 0, 4, 1, 4, 3, -1},     // q stops short
        {0, 0, 10, 0, 4, -3, 4, -1, -1},   // q starts past
        {0, 0, 0, 0, 1, -1, 1, 1, -1},     // degenerate p
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Geo::SegIntersect(c.P0x, c.P0y, c.P1x, c.P1y, c.Q0x, c.Q0y, c.Q1x, c.Q1y), c.T)
            << c.Q0x << "," << c.Q0y << " " << c.Q1x << "," << c.Q1y;
    }
}

}  // namespace
}  // namespace Ovalisk::Core
