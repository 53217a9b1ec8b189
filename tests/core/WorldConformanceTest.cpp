#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Rng.h"
#include "core/World.h"
#include "tests/core/WorldFixture.h"

namespace Ovalisk::Core {
namespace {

using Testing::Place;
using Testing::PlaceAttached;
using Testing::PlaceClash;

constexpr float kDt = 1.0f / 60.0f;

// Both sides of a locked clash pump; the one stepped second must not read as idle to the drawing
// (its scales, sweeps and the attacker highlight all follow FlowNow).
TEST(WorldConformanceTest, BothSidesOfAClashShowTheirFlow) {
    World w(std::vector<CellDef>{{-200, 0, Fac::Player, 100, 0}, {200, 0, Fac::Red, 60, 0}});
    auto [mine, red] = PlaceClash(w, w.Cells[0], w.Cells[1], 170);
    for (int step = 0; step < 3; ++step) {
        const float a = Cfg::Growth(w.Cells[0].Energy) * Cfg::SendGain;
        const float b = Cfg::Growth(w.Cells[1].Energy) * Cfg::SendGain;
        w.Update(kDt);
        ASSERT_EQ(mine->State, TState::Clash);
        EXPECT_FLOAT_EQ(mine->FlowNow, a) << step;
        EXPECT_FLOAT_EQ(red->FlowNow, b) << step;
    }
    // Once the clash is over the released side moves nothing.
    w.Retract(*mine);
    w.Update(kDt);
    EXPECT_EQ(red->State, TState::Extend);
    EXPECT_EQ(red->FlowNow, 0.0f);
    EXPECT_EQ(mine->FlowNow, 0.0f);
}

// The peak of the player's tentacles out at once also sees a retracting tentacle sent out again:
// otherwise cutting and re-ordering would keep more tentacles out than the statistic admits.
TEST(WorldConformanceTest, PlayerMaxTentaclesCountsATentacleSentOutAgain) {
    World w(std::vector<CellDef>{
        {-300, 0, Fac::Player, 60, 0}, {300, 0, Fac::Red, 30, 0}, {0, 250, 0, 10, 0}, {0, -250, 0, 10, 0}});
    Cell& a = w.Cells[0];
    ASSERT_EQ(w.CreateTentacle(a, w.Cells[1], Fac::Player), CreateResult::Ok);
    EXPECT_EQ(w.Stats.PlayerMaxTentacles, 1);
    w.Retract(*w.Find(a, w.Cells[1]));
    ASSERT_EQ(w.CreateTentacle(a, w.Cells[2], Fac::Player), CreateResult::Ok);
    EXPECT_EQ(w.Stats.PlayerMaxTentacles, 1);
    ASSERT_EQ(w.CreateTentacle(a, w.Cells[1], Fac::Player), CreateResult::Ok);  // the same one turns
    EXPECT_EQ(w.Stats.PlayerMaxTentacles, 2);

    // A red tentacle turning round never touches the player's count.
    World r(std::vector<CellDef>{{-300, 0, Fac::Red, 60, 0}, {300, 0, Fac::Player, 30, 0}});
    Tentacle& back = Place(r, r.Cells[0], r.Cells[1], TState::Retract, 40);
    ASSERT_EQ(r.CreateTentacle(r.Cells[0], r.Cells[1], Fac::Red), CreateResult::Ok);
    EXPECT_EQ(back.State, TState::Extend);
    EXPECT_EQ(r.Stats.PlayerMaxTentacles, 0);
}

// The events of one step come in phase order: acid, then the tentacle pass in list order (not
// grouped by kind), then the bursts.
TEST(WorldConformanceTest, EventsOfAStepComeInPhaseOrder) {
    World w(std::vector<CellDef>{
        {-500, 250, Fac::Player, 100, 0},      // 0: source of three tentacles, tier 2
        {-250, 250, Fac::Neutral, 0.001f, 0},  // 1: taken by flow this step
        {-500, 0, Fac::Neutral, 10, 0},        // 2: a retraction ends this step
        {-250, 0, Fac::Neutral, 10, 0},        // 3: an extension attaches this step
        {200, 250, Fac::Player, 50, 0},        // 4: wins the clash
        {450, 250, Fac::Red, 50, 0},           // 5: empty and out of acid's reach: loses the clash
        {450, -250, Fac::Red, 1, 0},           // 6: taken by a burst this step
        {200, -250, Fac::Player, 60, 0},       // 7: the burst's source
    });
    w.Mods.AcidInterval = kDt;
    w.Mods.AcidDamage = 1;
    std::vector<std::string> log;
    w.OnAcid.Subscribe([&](float d) { log.push_back("acid " + std::to_string(static_cast<int>(d))); });
    w.OnCapture.Subscribe([&](Cell& c, int from, int to) {
        log.push_back("capture " + std::to_string(c.Id) + " " + std::to_string(from) + ">" +
                      std::to_string(to));
    });
    w.OnRetracted.Subscribe([&](Tentacle& t, float) { log.push_back("retracted " + std::to_string(t.Id)); });
    w.OnClashCollapse.Subscribe([&](Tentacle& t) { log.push_back("collapse " + std::to_string(t.Id)); });
    w.OnConnect.Subscribe([&](Tentacle& t) { log.push_back("connect " + std::to_string(t.Id)); });
    w.OnBurstHit.Subscribe([&](Burst& b) { log.push_back("hit " + std::to_string(b.Dst->Id)); });

    Tentacle& flow = PlaceAttached(w, w.Cells[0], w.Cells[1]);
    Tentacle& home = Place(w, w.Cells[0], w.Cells[2], TState::Retract, 1);
    auto [winner, loser] = PlaceClash(w, w.Cells[4], w.Cells[5], 100);
    Tentacle& reach = Place(w, w.Cells[0], w.Cells[3], TState::Extend, 0);
    reach.Len = reach.Span() - 1;
    Tentacle& cut = PlaceAttached(w, w.Cells[7], w.Cells[6]);
    w.Mods.BurstMul = 100;
    w.CutAt(cut, cut.Len - 0.5f);  // 5 energy over half a unit
    w.Cells[5].Energy = 0;
    w.Cells[5].Invuln = 1;
    // The retracted tentacle leaves the world with the step; its id is taken now.
    const std::string homeId = std::to_string(home.Id);

    w.Update(kDt);
    const std::vector<std::string> expected = {
        "acid 1",
        "capture 2 0>1",
        "retracted " + homeId,
        "collapse " + std::to_string(loser->Id),
        "connect " + std::to_string(reach.Id),
        "capture 7 2>1",
        "hit 7",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(winner->State, TState::Extend);
    EXPECT_EQ(flow.State, TState::Attached);
    EXPECT_TRUE(w.Stats.LastCaptureByBurst);
    EXPECT_EQ(w.Stats.PlayerCaptures, 2);
}

// When both sources of a clash run dry in the same step, only the loser is lifted back to 0; the
// winner may stay below 0 until it grows again. Equal sources: the tentacle stepped first loses.
TEST(WorldConformanceTest, ClashWhereBothSidesRunDryInOneStep) {
    struct Case {
        float First, Second;
        bool FirstLoses;
    };
    const Case cases[] = {{0.001f, 0.001f, true}, {0.001f, 0.002f, true}, {0.002f, 0.001f, false}};
    for (const Case& c : cases) {
        World w(std::vector<CellDef>{{-200, 0, Fac::Player, 30, 0}, {200, 0, Fac::Red, 30, 0}});
        auto [first, second] = PlaceClash(w, w.Cells[0], w.Cells[1], 176);
        w.Cells[0].Energy = c.First;
        w.Cells[1].Energy = c.Second;
        Tentacle* lost = c.FirstLoses ? first : second;
        Tentacle* won = c.FirstLoses ? second : first;
        std::vector<Tentacle*> collapsed;
        float lostEnergy = 1, wonEnergy = 1;
        w.OnClashCollapse.Subscribe([&](Tentacle& t) {
            collapsed.push_back(&t);
            lostEnergy = lost->Src->Energy;
            wonEnergy = won->Src->Energy;
        });
        w.Update(0.1f);
        ASSERT_EQ(collapsed, std::vector<Tentacle*>{lost}) << c.First << "/" << c.Second;
        EXPECT_EQ(lostEnergy, 0.0f);
        EXPECT_LT(wonEnergy, 0.0f);
        EXPECT_EQ(lost->State, TState::Retract);
        EXPECT_EQ(won->State, TState::Extend);
        EXPECT_EQ(won->Opp, nullptr);
        const float below = won->Src->Energy;
        w.Update(0.1f);
        EXPECT_GT(won->Src->Energy, below);  // no longer clashing: it grows again
    }
}

// A capture hands a retraction that was already under way to the new owner without restarting its
// refund count: the energy it brings home is reported in full when it ends.
TEST(WorldConformanceTest, CaptureKeepsTheRefundCountOfARunningRetraction) {
    World w(std::vector<CellDef>{{0, 0, Fac::Red, 40, 0}, {300, 0, Fac::Neutral, 10, 0}});
    Tentacle& t = Place(w, w.Cells[0], w.Cells[1], TState::Retract, 5);
    t.Refunded = 3;
    float reported = -1;
    w.OnRetracted.Subscribe([&](Tentacle&, float e) { reported = e; });
    w.Deliver(w.Cells[0], Fac::Player, 41);
    EXPECT_EQ(t.Faction, Fac::Player);
    EXPECT_EQ(t.State, TState::Retract);
    EXPECT_EQ(t.Refunded, 3.0f);
    w.Update(kDt);
    EXPECT_NEAR(reported, 3 + 5 * 0.1f, 1e-5f);
    EXPECT_NEAR(w.Cells[0].Energy, 1 + Cfg::Growth(1) * kDt + 0.5f, 1e-5f);
}

// Random orders and cuts of three factions over a long match: the rules' invariants hold after
// every step.
TEST(WorldConformanceTest, InvariantsHoldThroughARandomMatch) {
    std::vector<CellDef> defs;
    for (int i = 0; i < 12; ++i) {
        const float x = -520.0f + 95.0f * static_cast<float>(i);
        const float y = (i % 2 == 0 ? 1.0f : -1.0f) * (60.0f + 25.0f * static_cast<float>(i % 5));
        defs.emplace_back(x, y, i % 4, 20.0f + 11.0f * static_cast<float>(i), i % 5 == 3 ? 60.0f : 0.0f);
    }
    World w(defs, std::vector<ObstacleDef>{{0, 0, 30}});
    w.Mods.AcidInterval = 7;
    Rng rng(20261222);
    const int n = static_cast<int>(w.Cells.size());
    int lastId = n;
    for (int step = 0; step < 60 * 120; ++step) {
        if (step % 9 == 0) {
            Cell& src = w.Cells[rng.Next(n)];
            Cell& dst = w.Cells[rng.Next(n)];
            const std::size_t before = w.Tentacles.size();
            if (src.Faction != Fac::Neutral) w.CreateTentacle(src, dst, src.Faction);
            if (w.Tentacles.size() > before) {
                ASSERT_GT(w.Tentacles.back()->Id, lastId);
                lastId = w.Tentacles.back()->Id;
            }
        }
        if (step % 23 == 0 && !w.Tentacles.empty()) {
            Tentacle& t = *w.Tentacles[rng.Next(static_cast<int>(w.Tentacles.size()))];
            if (t.Active()) w.CutAt(t, t.Len * static_cast<float>(rng.NextDouble()));
        }
        if (step % 700 == 0) w.Cells[rng.Next(n)].Shield = 3;
        w.Update(kDt * static_cast<float>(0.5 + rng.NextDouble()));

        for (const Cell& c : w.Cells) {
            ASSERT_LE(c.Energy, c.Max()) << "step " << step;
            ASSERT_GE(c.Surplus, 0.0f);
        }
        for (const Tentacle* t : w.Tentacles) {
            ASSERT_NE(t->State, TState::Dead);
            ASSERT_EQ(t->Faction, t->Src->Faction) << "step " << step;
            ASSERT_NE(t->Faction, Fac::Neutral);
            ASSERT_GE(t->Len, 0.0f);
            ASSERT_TRUE(std::isfinite(t->Len));
            if (t->Opp != nullptr) {
                ASSERT_EQ(t->Opp->Opp, t) << "step " << step;
                ASSERT_NE(t->Opp->Faction, t->Faction);
                ASSERT_EQ(t->Opp->Src, t->Dst);
                ASSERT_TRUE(t->Active());
            }
            ASSERT_EQ(w.Find(*t->Src, *t->Dst), t);  // one live tentacle per ordered pair
            const Tentacle* rev = w.Find(*t->Dst, *t->Src);
            if (rev != nullptr && rev->Faction == t->Faction) {
                ASSERT_FALSE(rev->Active() && t->Active()) << "step " << step;
            }
            if (t->State == TState::Clash && t->Opp != nullptr) {
                ASSERT_EQ(t->Opp->State, TState::Clash);
            }
        }
        for (const Burst* b : w.Bursts) {
            ASSERT_FALSE(b->Done);
            ASSERT_LE(b->Delivered, b->Energy + 1e-4f);
        }
    }
}

}  // namespace
}  // namespace Ovalisk::Core
