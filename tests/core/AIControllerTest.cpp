#include "core/AIController.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/World.h"

using namespace Ovalisk::Core;

namespace {

constexpr float Step = 1.0f / 60.0f;
// One controller update of this length always reaches the first think (due within 2.5 s).
constexpr float FirstThink = 2.5f;

// A hand-built field: the cells are given directly and tentacles are put into the state a test
// needs, so every think sees exactly the situation it is about.
class AIFixture : public ::testing::Test {
protected:
    World& Make(std::vector<CellDef> cells, std::vector<ObstacleDef> obstacles = {}) {
        _world = std::make_unique<World>(cells, obstacles);
        return *_world;
    }
    World& W() { return *_world; }
    Cell& C(int index) { return W().Cells[static_cast<size_t>(index)]; }

    // A tentacle already touching its target and pumping.
    Tentacle& Attach(int src, int dst) {
        EXPECT_EQ(W().CreateTentacle(C(src), C(dst), C(src).Faction), CreateResult::Ok);
        Tentacle& t = *W().Find(C(src), C(dst));
        t.Len = t.Span();
        t.State = TState::Attached;
        return t;
    }

    // Two opposing tentacles locked in the middle of their path.
    std::pair<Tentacle*, Tentacle*> Clash(int a, int b) {
        EXPECT_EQ(W().CreateTentacle(C(a), C(b), C(a).Faction), CreateResult::Ok);
        EXPECT_EQ(W().CreateTentacle(C(b), C(a), C(b).Faction), CreateResult::Ok);
        Tentacle* t = W().Find(C(a), C(b));
        Tentacle* o = W().Find(C(b), C(a));
        EXPECT_EQ(t->Opp, o);
        for (Tentacle* x : {t, o}) {
            x->Len = t->Span() / 2;
            x->State = TState::Clash;
        }
        return {t, o};
    }

    // Tentacles of faction f aimed at cell dst that are still in play.
    int LinesTo(int f, int dst) {
        int n = 0;
        for (const Tentacle* t : W().Tentacles) n += t->Faction == f && t->Dst == &C(dst) && t->Active();
        return n;
    }
    int LinesOf(int f) {
        int n = 0;
        for (const Tentacle* t : W().Tentacles) n += t->Faction == f && t->Active();
        return n;
    }

private:
    std::unique_ptr<World> _world;
};

CellDef Red(float x, float y, float e, float cap = 0) {
    return CellDef(x, y, Fac::Red, e, cap);
}
CellDef Player(float x, float y, float e, float cap = 0) {
    return CellDef(x, y, Fac::Player, e, cap);
}
CellDef Neutral(float x, float y, float e, float cap = 0) {
    return CellDef(x, y, Fac::Neutral, e, cap);
}

}  // namespace

// ---- construction and timing ------------------------------------------------------------------

TEST_F(AIFixture, DifficultyIsClampedAndSetsTheOrdersPerThink) {
    // Five full red cells, each with a neutral victim of its own right in front of it.
    std::vector<CellDef> cells;
    for (int i = 0; i < 5; ++i) {
        const float y = -280.0f + 140.0f * static_cast<float>(i);
        cells.push_back(Red(-200, y, 100));
        cells.push_back(Neutral(0, y, 2));
    }
    struct Case {
        int Asked, Plays;
    };
    for (Case c : {Case{-1, 0}, Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{7, 3}}) {
        Make(cells);
        AIController ai(W(), Fac::Red, c.Asked, 11);
        EXPECT_EQ(ai.Difficulty, c.Plays);
        ai.Update(FirstThink);
        EXPECT_EQ(LinesOf(Fac::Red), c.Plays + 1) << "asked " << c.Asked;
    }
}

namespace {

// Steps a telegraphing controller and records when it announced something: an announcement is
// made during the think itself, so these are the think times.
std::vector<double> ThinkTimes(World& w, int difficulty, int32_t seed, float slowK, double seconds) {
    AIController ai(w, Fac::Red, difficulty, seed);
    ai.Telegraph = true;
    ai.SlowK = slowK;
    std::vector<double> times;
    long step = 0;
    ai.OnIntent.Subscribe([&](Cell&, Cell&) { times.push_back(static_cast<double>(step) * Step); });
    for (; step * Step < seconds; ++step) ai.Update(Step);
    return times;
}

std::vector<CellDef> OneHunterManyPrey() {
    return {Red(-300, 0, 150), Neutral(0, -200, 5), Neutral(0, 0, 5), Neutral(0, 200, 5)};
}

}  // namespace

TEST_F(AIFixture, FirstThinkComesBetweenOneAndAHalfAndTwoAndAHalfSeconds) {
    double earliest = 10, latest = 0;
    for (int32_t seed = 1; seed <= 40; ++seed) {
        Make(OneHunterManyPrey());
        auto times = ThinkTimes(W(), 0, seed, 1.0f, 3.0);
        ASSERT_FALSE(times.empty()) << "seed " << seed;
        EXPECT_GE(times[0], 1.5 - Step);
        EXPECT_LE(times[0], 2.5 + Step);
        earliest = std::min(earliest, times[0]);
        latest = std::max(latest, times[0]);
    }
    // The moment is drawn, not fixed.
    EXPECT_LT(earliest, 1.8);
    EXPECT_GT(latest, 2.2);
}

TEST_F(AIFixture, LaterThinksFollowTheIntervalAndSlowKStretchesThem) {
    double shortest = 10, longest = 0;
    for (int32_t seed = 1; seed <= 30; ++seed) {
        Make(OneHunterManyPrey());
        auto normal = ThinkTimes(W(), 0, seed, 1.0f, 20.0);
        Make(OneHunterManyPrey());
        auto slow = ThinkTimes(W(), 0, seed, 1.4f, 30.0);
        // A tier-2 cell has three slots, so three announcements.
        ASSERT_EQ(normal.size(), 3u);
        ASSERT_EQ(slow.size(), 3u);
        EXPECT_DOUBLE_EQ(normal[0], slow[0]) << "the first think does not depend on SlowK";
        for (size_t i = 1; i < 3; ++i) {
            const double gap = normal[i] - normal[i - 1];
            EXPECT_GE(gap, 3.0 * 0.7 - Step);
            EXPECT_LE(gap, 3.0 * 1.3 + Step);
            EXPECT_NEAR(slow[i] - slow[i - 1], 1.4 * gap, 3 * Step);
            shortest = std::min(shortest, gap);
            longest = std::max(longest, gap);
        }
    }
    // The interval varies by 30 % either way.
    EXPECT_LT(shortest, 2.4);
    EXPECT_GT(longest, 3.6);
}

TEST_F(AIFixture, FrozenControllerNeitherThinksNorCarriesOutOrders) {
    Make(OneHunterManyPrey());
    AIController ai(W(), Fac::Red, 0, 5);
    ai.Telegraph = true;
    int intents = 0;
    ai.OnIntent.Subscribe([&](Cell&, Cell&) { ++intents; });
    ai.FrozenFor = 10;
    for (int i = 0; i < 9 * 60; ++i) ai.Update(Step);
    EXPECT_EQ(intents, 0);

    for (int i = 0; i < 4 * 60 && intents == 0; ++i) ai.Update(Step);
    ASSERT_EQ(intents, 1);
    ASSERT_EQ(ai.PendingOrders().size(), 1u);
    ai.FrozenFor = 5;
    for (int i = 0; i < 4 * 60; ++i) ai.Update(Step);
    EXPECT_FLOAT_EQ(ai.PendingOrders()[0].T, AIController::Warn);
    EXPECT_EQ(LinesOf(Fac::Red), 0);
    for (int i = 0; i < 2 * 60 + 2; ++i) ai.Update(Step);
    EXPECT_EQ(LinesOf(Fac::Red), 1);
}

// ---- the telegraph ------------------------------------------------------------------------------

TEST_F(AIFixture, AnnouncedTentacleGrowsOneSecondLater) {
    Make(OneHunterManyPrey());
    AIController ai(W(), Fac::Red, 0, 9);
    ai.Telegraph = true;
    Cell* src = nullptr;
    Cell* dst = nullptr;
    ai.OnIntent.Subscribe([&](Cell& s, Cell& d) { src = &s, dst = &d; });
    ai.Update(FirstThink);
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(src, &C(0));
    EXPECT_EQ(W().Tentacles.size(), 0u);
    ai.Update(0.99f);
    EXPECT_EQ(W().Tentacles.size(), 0u);
    ai.Update(0.02f);
    ASSERT_EQ(W().Tentacles.size(), 1u);
    EXPECT_EQ(W().Tentacles[0]->Src, src);
    EXPECT_EQ(W().Tentacles[0]->Dst, dst);
    EXPECT_TRUE(ai.PendingOrders().empty());
}

TEST_F(AIFixture, SourceWithAnAnnouncementWaitsUntilItIsCarriedOut) {
    Make(OneHunterManyPrey());
    AIController ai(W(), Fac::Red, 3, 21);
    ai.Telegraph = true;
    ai.SlowK = 0.05f;  // think every few frames
    std::vector<double> times;
    long step = 0;
    ai.OnIntent.Subscribe([&](Cell&, Cell&) { times.push_back(static_cast<double>(step) * Step); });
    for (; step < 6 * 60; ++step) ai.Update(Step);
    ASSERT_EQ(times.size(), 3u);
    for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], AIController::Warn - Step);
    EXPECT_EQ(LinesOf(Fac::Red), 3);
}

TEST_F(AIFixture, AnnouncedOrderLapsesWhenItIsNoLongerPossible) {
    struct Case {
        const char* What;
        void (*Spoil)(World&);
    };
    const Case cases[] = {
        {"source captured", [](World& w) { w.Cells[0].Faction = Fac::Player; }},
        {"source emptied", [](World& w) { w.Cells[0].Energy = 0.5f; }},
    };
    for (const Case& c : cases) {
        Make(OneHunterManyPrey());
        AIController ai(W(), Fac::Red, 0, 4);
        ai.Telegraph = true;
        int intents = 0;
        ai.OnIntent.Subscribe([&](Cell&, Cell&) { ++intents; });
        ai.Update(FirstThink);
        ASSERT_EQ(intents, 1);
        c.Spoil(W());
        ai.Update(1.1f);
        EXPECT_EQ(W().Tentacles.size(), 0u) << c.What;
        EXPECT_TRUE(ai.PendingOrders().empty()) << c.What;
    }
}

// ---- choosing targets -----------------------------------------------------------------------------

TEST_F(AIFixture, TargetMustLeaveEnoughSpareAndBeatTheThreshold) {
    // Both cells stay tier 0 (radius 24); the full tentacle costs a tenth of the rim-to-rim gap.
    struct Case {
        const char* What;
        float Gap, SrcEnergy, SrcCap, PreyEnergy;
        int Difficulty;
        bool Attacks;
    };
    const Case cases[] = {
        // cost 20, spare 10: 10 * (10 - 3.5) / (248 + 120) + 0.3 = 0.477, above 0.4
        {"spare 10 at difficulty 0", 200, 30, 0, 5, 0, true},
        // prey 8: 10 * (10 - 5.6) / 368 + 0.3 = 0.420, still above
        {"prey 8 at difficulty 0", 200, 30, 0, 8, 0, true},
        // prey 12: 10 * (10 - 8.4) / 368 + 0.3 = 0.343, below 0.4 but above 0
        {"prey 12 at difficulty 0", 200, 30, 0, 12, 0, false},
        {"prey 12 at difficulty 1", 200, 30, 0, 12, 1, true},
        {"spare 4.9 never", 200, 24.9f, 0, 1, 3, false},
        {"spare 5 is enough", 200, 25, 0, 1, 3, true},
        {"capped source, spare 2", 180, 20, 20, 1, 3, true},
        {"capped source, spare 0.5", 180, 18.5f, 20, 1, 3, false},
        {"ordinary source, spare 2", 180, 20, 0, 1, 3, false},
    };
    for (const Case& c : cases) {
        const float half = (c.Gap + 48) / 2;
        Make({CellDef(-half, 0, Fac::Red, c.SrcEnergy, c.SrcCap), Neutral(half, 0, c.PreyEnergy)});
        AIController ai(W(), Fac::Red, c.Difficulty, 1);
        ai.Update(FirstThink);
        EXPECT_EQ(LinesTo(Fac::Red, 1), c.Attacks ? 1 : 0) << c.What;
    }
}

TEST_F(AIFixture, HostileTargetsArePreferredFromDifficultyOne) {
    // A neutral and a player cell of equal energy at equal distance; neutral comes first in the list.
    // The player's far reserve keeps red from counting as far ahead.
    for (int d = 0; d <= 3; ++d) {
        Make({Red(0, 0, 80), Neutral(-200, 100, 10), Player(-200, -100, 10), Player(500, 300, 150)});
        AIController ai(W(), Fac::Red, d, 1);
        ai.Update(FirstThink);
        EXPECT_EQ(LinesTo(Fac::Red, 1), d == 0 ? 1 : 0) << "difficulty " << d;
        EXPECT_EQ(LinesTo(Fac::Red, 2), d == 0 ? 0 : 1) << "difficulty " << d;
    }
}

TEST_F(AIFixture, TargetAlreadyUnderAttackDrawsMoreLines) {
    // Two equal neutral cells; one is already fed on by another red cell, so the second attacker
    // joins that one although it lies a little farther away.
    Make({Red(0, 0, 100), Neutral(-200, 60, 10), Neutral(-205, -60, 10), Red(-400, -60, 100)});
    Attach(3, 2);
    AIController ai(W(), Fac::Red, 0, 1);
    ai.Update(FirstThink);
    EXPECT_EQ(LinesTo(Fac::Red, 2), 2);
    EXPECT_EQ(LinesTo(Fac::Red, 1), 0);
}

TEST_F(AIFixture, FarAheadTheControllerGoesForTheEnemy) {
    // Red: 400 energy. The player cell is full and far: 10 * (spare - 84) / (distance + 120) is
    // negative from every red cell, so only the bonus for being far ahead makes it worth a line.
    // The orange cells decide whether red is far ahead (more than 1.6 times the strongest rival).
    std::vector<CellDef> cells = {Red(-300, 0, 100), Red(-300, 200, 150), Red(-300, -200, 150),
                                  Player(300, 0, 120)};
    struct Case {
        float Orange;
        bool Attacks;
    };
    for (Case c : {Case{0, true}, Case{150, false}}) {
        std::vector<CellDef> level = cells;
        if (c.Orange > 0) {
            level.push_back(CellDef(520, 250, Fac::Orange, c.Orange, 0));
            level.push_back(CellDef(520, -250, Fac::Orange, c.Orange, 0));
        }
        Make(level);
        AIController ai(W(), Fac::Red, 0, 1);
        ai.Update(FirstThink);
        EXPECT_EQ(LinesTo(Fac::Red, 3), c.Attacks ? 1 : 0) << "orange " << c.Orange;
    }
}

TEST_F(AIFixture, AttackedOwnCellIsReinforcedFromDifficultyTwo) {
    // The player pumps 1.2 a second into red cell 1 (energy 20): helping it scores 1.2 + 2. The
    // neutral cell 3 is the best other use of red cell 0, at 10 * (83.1 - 3.5) / 350 + 0.3 = 2.57.
    for (int d = 0; d <= 3; ++d) {
        Make({Red(-200, 0, 100), Red(0, 0, 20), Player(250, 0, 60), Neutral(-200, 230, 5)});
        Attach(2, 1);
        AIController ai(W(), Fac::Red, d, 1);
        ai.Update(FirstThink);
        EXPECT_EQ(LinesTo(Fac::Red, 1), d >= 2 ? 1 : 0) << "difficulty " << d;
        EXPECT_EQ(LinesTo(Fac::Red, 3), d >= 2 ? 0 : 1) << "difficulty " << d;
    }
}

TEST_F(AIFixture, ReinforcementNeedsAnEmptyishCellAndSpareEnergy) {
    struct Case {
        const char* What;
        float Helper, Victim;
        bool Helps;
    };
    const Case cases[] = {
        {"victim at 40", 100, 40, true},
        {"victim at 41", 100, 41, false},
        // a tier-0 helper pays 15.2 for the line
        {"spare 25.05", 40.25f, 20, true},
        {"spare 24.9", 40.1f, 20, false},
    };
    for (const Case& c : cases) {
        Make({Red(-200, 0, c.Helper), Red(0, 0, c.Victim), Player(250, 0, 150)});
        Attach(2, 1);
        AIController ai(W(), Fac::Red, 3, 1);
        ai.Update(FirstThink);
        EXPECT_EQ(LinesTo(Fac::Red, 1), c.Helps ? 1 : 0) << c.What;
    }
}

// ---- reviewing tentacles --------------------------------------------------------------------------

TEST_F(AIFixture, FinishingBlowByBurstFromDifficultyTwo) {
    // Red 0 feeds on player cell 1 with a line worth 13.33 (0.9 of it is 12); centres 181.33 apart.
    struct Case {
        float Victim;
        int Difficulty;
        bool Strikes;
    };
    const Case cases[] = {{9, 0, false}, {9, 1, false}, {9, 2, true}, {9, 3, true}, {10.5f, 3, false}};
    for (const Case& c : cases) {
        Make({Red(0, 0, 40), Player(181.3333f, 0, c.Victim)});
        Tentacle& t = Attach(0, 1);
        ASSERT_NEAR(0.9f * t.Len * t.K, 12.0f, 1e-3f);
        AIController ai(W(), Fac::Red, c.Difficulty, 1);
        ai.Update(FirstThink);
        ASSERT_EQ(W().Bursts.size(), c.Strikes ? 1u : 0u) << c.Victim << " at " << c.Difficulty;
        if (c.Strikes) {
            EXPECT_NEAR(W().Bursts[0]->Energy, 0.95f * 13.3333f, 1e-2f);
            // What stayed behind is sent out again in the same think: the target is still worth it.
            EXPECT_NEAR(t.Len, 0.05f * t.Span(), 1e-3f);
            EXPECT_EQ(t.State, TState::Extend);
        } else {
            EXPECT_EQ(t.State, TState::Attached);
        }
    }
}

TEST_F(AIFixture, LosingClashIsAbandonedSoonerTheStrongerTheController) {
    // Red 0 against player cell 1 (100 energy, sending 1.68 a second). Red at 5 sends 0.54: it
    // runs dry in 4.4 s; at 10 it sends 0.6 and lasts 9.3 s. Difficulty d gives up below 2d + 4 s.
    struct Case {
        float Red;
        int Difficulty;
        bool Withdraws;
    };
    const Case cases[] = {{5, 1, true}, {10, 1, false}, {10, 2, false}, {10, 3, true}};
    for (const Case& c : cases) {
        Make({Red(-150, 0, c.Red), Player(150, 0, 100)});
        auto [t, o] = Clash(0, 1);
        AIController ai(W(), Fac::Red, c.Difficulty, 1);
        ai.Update(FirstThink);
        EXPECT_EQ(t->State, c.Withdraws ? TState::Retract : TState::Clash) << c.Red << " at " << c.Difficulty;
        if (c.Withdraws) {
            EXPECT_NEAR(t->Len, t->Span() / 2, 1e-3f) << "withdrawn whole, nothing thrown";
            EXPECT_TRUE(W().Bursts.empty());
            EXPECT_EQ(o->State, TState::Extend);
        }
    }
}

TEST_F(AIFixture, ClashIsCutWhenTheThrownPieceOutweighsTheOpponent) {
    // With bursts worth half as much again, red's half of a 300-unit clash throws 22.5 against the
    // opponent's 15: 7.5 beyond it, more than the player cell's 5 + 2.
    for (int d = 1; d <= 3; ++d) {
        Make({Red(-180.5f, 0, 100), Player(180.5f, 0, 5)});
        W().Mods.BurstMul = 1.5f;
        auto [t, o] = Clash(0, 1);
        ASSERT_NEAR(t->Span(), 300.0f, 1e-3f);
        AIController ai(W(), Fac::Red, d, 1);
        ai.Update(FirstThink);
        EXPECT_EQ(o->State, TState::Dead) << "difficulty " << d;
        EXPECT_NEAR(t->Len, 0.05f * 150, 1e-3f);
        ASSERT_EQ(W().Bursts.size(), 1u);
        EXPECT_NEAR(W().Bursts[0]->Energy, 0.95f * 150 * 0.1f * 1.5f - 15, 1e-3f);
    }
}

TEST_F(AIFixture, NoviceNeverGivesUpAClashButCutsItNowAndThen) {
    // The same hopeless clash that stronger controllers abandon at once.
    int struck = 0;
    const int controllers = 400;
    for (int32_t seed = 1; seed <= controllers; ++seed) {
        Make({Red(-150, 0, 5), Player(150, 0, 100)});
        auto [t, o] = Clash(0, 1);
        const float half = t->Len;
        AIController ai(W(), Fac::Red, 0, seed);
        ai.Update(FirstThink);
        if (t->State == TState::Clash) continue;
        ++struck;
        EXPECT_EQ(t->State, TState::Retract);
        EXPECT_NEAR(t->Len, 0.05f * half, 1e-3f) << "a cut into a burst, not a withdrawal";
    }
    // About one think in twenty.
    EXPECT_GT(struck, 5);
    EXPECT_LT(struck, 45);
}

TEST_F(AIFixture, StarvingAttackIsCalledBackFromDifficultyOne) {
    struct Case {
        float Src, Victim;
        int Difficulty;
        bool Withdraws;
    };
    const Case cases[] = {
        {3, 40, 1, true}, {3, 40, 3, true}, {3, 40, 0, false}, {4, 40, 1, false}, {3, 33, 1, false},
    };
    for (const Case& c : cases) {
        Make({Red(-150, 0, c.Src), Player(150, 0, c.Victim)});
        Tentacle& t = Attach(0, 1);
        AIController ai(W(), Fac::Red, c.Difficulty, 1);
        ai.Update(FirstThink);
        EXPECT_EQ(t.State, c.Withdraws ? TState::Retract : TState::Attached)
            << c.Src << " vs " << c.Victim << " at " << c.Difficulty;
        EXPECT_TRUE(W().Bursts.empty());
    }
}

TEST_F(AIFixture, SupplyLineIsWithdrawnOnceTheCellIsFullOrTheSourceEmpty) {
    struct Case {
        const char* What;
        float Src, Dst, DstCap;
        bool Attacked;
        bool Withdraws;
    };
    const Case cases[] = {
        {"full and quiet", 60, 125, 0, false, true},    {"not quite full", 60, 119, 0, false, false},
        {"full but attacked", 60, 125, 0, true, false}, {"full hard shell, attacked", 60, 18, 20, true, true},
        {"source nearly empty", 9, 30, 0, false, true},
    };
    for (const Case& c : cases) {
        for (int d = 0; d <= 3; ++d) {
            Make({Red(-100, 0, c.Src), Red(100, 0, c.Dst, c.DstCap), Player(400, 0, 150)});
            Tentacle& t = Attach(0, 1);
            if (c.Attacked) Attach(2, 1);
            AIController ai(W(), Fac::Red, d, 1);
            ai.Update(FirstThink);
            EXPECT_EQ(t.State, c.Withdraws ? TState::Retract : TState::Attached) << c.What << " at " << d;
            EXPECT_TRUE(W().Bursts.empty());
        }
    }
}

TEST_F(AIFixture, ControllerWithoutCellsDoesNothing) {
    Make({Player(-200, 0, 50), Neutral(0, 0, 5)});
    AIController ai(W(), Fac::Red, 3, 1);
    for (int i = 0; i < 20 * 60; ++i) ai.Update(Step);
    EXPECT_TRUE(W().Tentacles.empty());
}

// ---- order of a think ---------------------------------------------------------------------------

TEST_F(AIFixture, EqualScoresGoToTheCellListedFirst) {
    // Two mirror-image neutral cells score exactly alike.
    for (float firstY : {100.0f, -100.0f}) {
        Make({Red(0, 0, 100), Neutral(200, firstY, 10), Neutral(200, -firstY, 10)});
        AIController ai(W(), Fac::Red, 0, 1);
        ai.Update(FirstThink);
        EXPECT_EQ(LinesTo(Fac::Red, 1), 1) << "first neutral at y " << firstY;
        EXPECT_EQ(LinesTo(Fac::Red, 2), 0) << "first neutral at y " << firstY;
    }
}

TEST_F(AIFixture, TheFullestCellWithAFreeSlotOrdersFirst) {
    struct Case {
        const char* What;
        int MaxTentacles;
        bool FullestBusy;
        int Orders;  // the cell that sends the one new line of a novice's think
    };
    const Case cases[] = {
        {"fullest cell free", 0, false, 1},
        {"fullest cell out of slots", 1, true, 0},
    };
    for (const Case& c : cases) {
        // Cell 1 is the fuller; cell 4 is a far neutral that keeps cell 1 busy when asked to.
        Make({Red(-200, 100, 60), Red(-200, -100, 100), Neutral(0, 100, 5), Neutral(0, -100, 5),
              Neutral(-400, -250, 5)});
        W().Mods.MaxTentacles = c.MaxTentacles;
        if (c.FullestBusy) Attach(1, 4);
        AIController ai(W(), Fac::Red, 0, 1);
        ai.Update(FirstThink);
        std::vector<const Tentacle*> fresh;
        for (const Tentacle* t : W().Tentacles)
            if (t->Dst != &C(4)) fresh.push_back(t);
        ASSERT_EQ(fresh.size(), 1u) << c.What;
        EXPECT_EQ(fresh[0]->Src, &C(c.Orders)) << c.What;
    }
}

TEST_F(AIFixture, RefusedAnnouncementLeavesTheOrderToTheNextCell) {
    // The fuller cell 1 announces first; at the next think, still waiting, it is refused and the
    // novice's one order of that think goes to cell 0 instead.
    Make({Red(-200, 100, 60), Red(-200, -100, 100), Neutral(0, 100, 5), Neutral(0, -100, 5)});
    AIController ai(W(), Fac::Red, 0, 3);
    ai.Telegraph = true;
    ai.SlowK = 0.05f;  // the next think comes within 0.2 s
    std::vector<Cell*> sources;
    ai.OnIntent.Subscribe([&](Cell& s, Cell&) { sources.push_back(&s); });
    ai.Update(FirstThink);
    ai.Update(0.2f);
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0], &C(1));
    EXPECT_EQ(sources[1], &C(0));
    EXPECT_TRUE(W().Tentacles.empty()) << "both orders are still waiting";
}

TEST_F(AIFixture, TargetFedByManyLinesGetsTheBonusOnce) {
    // The near neutral cell 1 scores 2.77, the far one (cell 2) 1.95 + 0.5 for the two red lines
    // already on it; counting the bonus per line would make it 2.95 and steal the order.
    Make(
        {Red(0, 0, 100), Neutral(200, 0, 10), Neutral(-300, 0, 10), Red(-300, 200, 60), Red(-300, -200, 60)});
    Attach(3, 2);
    Attach(4, 2);
    AIController ai(W(), Fac::Red, 0, 1);
    ai.Update(FirstThink);
    EXPECT_EQ(LinesTo(Fac::Red, 1), 1);
    EXPECT_EQ(LinesTo(Fac::Red, 2), 2);
}

TEST_F(AIFixture, FarAheadAnAttackedCellIsReinforcedLessEagerly) {
    // Red cell 1 (20) is fed on by the player at 1.08 a second: helping it scores 3.08, or 1.58
    // while red is far ahead. The neutral cell 3 scores 2.57 either way. The obstacle keeps red
    // cell 0 from reaching the player; a strong orange cell takes away red's lead.
    for (bool ahead : {false, true}) {
        std::vector<CellDef> cells = {Red(-200, 0, 100), Red(0, 0, 20), Player(0, 250, 50),
                                      Neutral(-200, -230, 5)};
        if (!ahead) cells.push_back(CellDef(500, -300, Fac::Orange, 100, 0));
        Make(cells, {ObstacleDef(-100, 125, 20)});
        ASSERT_TRUE(W().PathBlocked(C(0), C(2)));
        Attach(2, 1);
        AIController ai(W(), Fac::Red, 2, 1);
        ai.Update(FirstThink);
        EXPECT_EQ(LinesTo(Fac::Red, 1), ahead ? 0 : 1) << "ahead " << ahead;
        EXPECT_EQ(LinesTo(Fac::Red, 3), ahead ? 1 : 0) << "ahead " << ahead;
    }
}

// ---- reviews that must not act ------------------------------------------------------------------

TEST_F(AIFixture, ClashWithAnOpponentIsJudgedByTheClashRulesAlone) {
    struct Case {
        const char* What;
        float Red, Player;
        int Difficulty;
    };
    const Case cases[] = {
        // Losing, but 6.8 s from running dry: a starving-attack check would have pulled it back.
        {"slow loss, source nearly empty", 3, 40, 1},
        // Running dry in 8.3 s, but losing by no more than 0.05 a second does not count as losing.
        {"losing by a hair", 0.4f, 4.4f, 3},
    };
    for (const Case& c : cases) {
        Make({Red(-150, 0, 5), Player(150, 0, c.Player)});
        auto [t, o] = Clash(0, 1);
        C(0).Energy = c.Red;  // a clash drains its source; it was full enough to start
        AIController ai(W(), Fac::Red, c.Difficulty, 1);
        ai.Update(FirstThink);
        EXPECT_EQ(t->State, TState::Clash) << c.What;
        EXPECT_EQ(o->State, TState::Clash) << c.What;
    }
}

TEST_F(AIFixture, LinesStillGrowingAreNotCalledBack) {
    struct Case {
        const char* What;
        std::vector<CellDef> Cells;
    };
    const Case cases[] = {
        {"attack from an empty source", {Red(-150, 0, 3), Player(150, 0, 40)}},
        {"supply from an empty source", {Red(-100, 0, 9), Red(100, 0, 30), Player(400, 0, 150)}},
    };
    for (const Case& c : cases) {
        for (int d = 0; d <= 3; ++d) {
            Make(c.Cells);
            ASSERT_EQ(W().CreateTentacle(C(0), C(1), Fac::Red), CreateResult::Ok);
            Tentacle& t = *W().Find(C(0), C(1));
            t.Len = 40;
            AIController ai(W(), Fac::Red, d, 1);
            ai.Update(FirstThink);
            EXPECT_EQ(t.State, TState::Extend) << c.What << " at " << d;
            EXPECT_EQ(t.Len, 40) << c.What << " at " << d;
        }
    }
}

TEST_F(AIFixture, FarAheadAFullSupplyLineIsWithdrawnEvenUnderAttack) {
    // Red holds 198 against the player's 34; an orange cell of 150 takes the lead away.
    for (bool ahead : {true, false}) {
        std::vector<CellDef> cells = {Red(-100, 0, 60), Red(100, 0, 125), Player(400, 0, 10)};
        if (!ahead) cells.push_back(CellDef(500, 300, Fac::Orange, 150, 0));
        for (int d = 0; d <= 3; ++d) {
            Make(cells);
            Tentacle& t = Attach(0, 1);
            Attach(2, 1);
            AIController ai(W(), Fac::Red, d, 1);
            ai.Update(FirstThink);
            EXPECT_EQ(t.State, ahead ? TState::Retract : TState::Attached)
                << "ahead " << ahead << " at " << d;
        }
    }
}

TEST_F(AIFixture, AnnouncedOrdersFallingDueTogetherAreCarriedOutNewestFirst) {
    Make({Red(-200, 100, 60), Red(-200, -100, 100), Neutral(0, 100, 5), Neutral(0, -100, 5)});
    AIController ai(W(), Fac::Red, 1, 3);
    ai.Telegraph = true;
    std::vector<Cell*> sources;
    ai.OnIntent.Subscribe([&](Cell& s, Cell&) { sources.push_back(&s); });
    ai.Update(FirstThink);
    ASSERT_EQ(sources.size(), 2u);
    ASSERT_EQ(sources[0], &C(1)) << "the fuller cell announces first";
    ai.Update(1.05f);
    ASSERT_EQ(W().Tentacles.size(), 2u);
    EXPECT_EQ(W().Tentacles[0]->Src, &C(0));
    EXPECT_EQ(W().Tentacles[1]->Src, &C(1));
}

TEST_F(AIFixture, BeingFarAheadOnlyPaysForHostileTargetsWithEnergyToSpare) {
    // Three red cells against a full, far cell: without the bonus for being far ahead every red
    // cell scores below 0.4 for it. A tiny player cell that no red cell can reach (the obstacle)
    // keeps a rival on the field; the two big neutral cells must not count as rivals.
    struct Case {
        const char* What;
        int TargetFaction;
        float RedEnergy;
        bool Attacks;
    };
    const Case cases[] = {
        {"hostile target, plenty to spare", Fac::Player, 100, true},
        {"neutral target", Fac::Neutral, 100, false},
        {"hostile target, no more than 30 to spare", Fac::Player, 80, false},
    };
    for (const Case& c : cases) {
        Make({Red(-300, 0, c.RedEnergy), Red(-300, 200, c.RedEnergy), Red(-300, -200, c.RedEnergy),
              CellDef(300, 0, c.TargetFaction, 120, 0), Player(-300, 320, 1), Neutral(500, 300, 150),
              Neutral(500, -300, 150)},
             {ObstacleDef(-300, 265, 10)});
        AIController ai(W(), Fac::Red, 0, 1);
        ai.Update(FirstThink);
        EXPECT_EQ(LinesTo(Fac::Red, 3), c.Attacks ? 1 : 0) << c.What;
        EXPECT_EQ(LinesOf(Fac::Red), c.Attacks ? 1 : 0) << c.What;
    }
}

TEST_F(AIFixture, AHostileLineStillGrowingIsNoAttackYet) {
    // A full own cell that a player line is only reaching for counts as quiet: the supply line goes.
    Make({Red(-100, 0, 60), Red(100, 0, 125), Player(400, 0, 150)});
    Tentacle& t = Attach(0, 1);
    ASSERT_EQ(W().CreateTentacle(C(2), C(1), Fac::Player), CreateResult::Ok);
    W().Find(C(2), C(1))->Len = 100;
    AIController ai(W(), Fac::Red, 2, 1);
    ai.Update(FirstThink);
    EXPECT_EQ(t.State, TState::Retract);
}
