/*
 * Steps a match view through frames of chosen length and checks what it adds around the
 * simulation: sub-steps, pause, the end and its delayed notice, revive, camera shake, frozen
 * opponents and the demo restart. Most tests don't play until something happens; they change a
 * cell's owner, raise the world's capture event by hand and let the next Frame draw the
 * conclusion. World time and real time differ here: long frames lose part of their simulated time,
 * while the notice delay and the shake run on the full frame time. The views of one test share the
 * fixture's camera, so loops over cases destroy each view before making the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "GameViewTestFixture.h"
#include "game/draw/CameraFit.h"
#include "platform/Node.h"

namespace Ovalisk::Game::Testing {
namespace {

using Core::CellDef;
using Platform::Vibration;

class GameViewDriveTest : public GameViewFixture {
protected:
    // Player on the left, a neutral in the middle, red on the right; no computer opponent.
    static Core::LevelDef Duel(std::vector<Core::AIDef> ai = {}) {
        // Tests address the cells by their place in this list: 0 is the player, 1 the neutral, 2
        // red. Decide depends on that order too.
        return Level({CellDef(-300, 0, Fac::Player, 40, 0), CellDef(0, 0, Fac::Neutral, 10, 0),
                      CellDef(300, 0, Fac::Red, 40, 0)},
                     std::move(ai));
    }

    // Captures the red cell (win) or the player cell (loss) the way the world reports it.
    static void Decide(GameView& v, bool win) {
        // Taking cell 2 leaves red without a cell, taking cell 0 leaves the player without one.
        // The event only tells the view about the capture; the match counts as ended after the
        // next Frame, which looks at who owns the cells.
        Core::Cell& c = v.World()->Cells[win ? 2 : 0];
        // Kept before the owner is overwritten, since the event reports both the old and the new
        // side.
        const int from = c.Faction;
        c.Faction = win ? Fac::Player : Fac::Red;
        v.World()->OnCapture.Raise(c, from, c.Faction);
    }

    // The player far left, two neutrals, and a strong red opponent at the top difficulty.
    static Core::LevelDef Opponent() {
        // The red cell is number 3 here, and its energy of 120 is what the freeze test expects to
        // find unchanged.
        return Level({CellDef(-400, 0, Fac::Player, 20, 0), CellDef(150, 0, Fac::Neutral, 3, 0),
                      CellDef(250, 120, Fac::Neutral, 3, 0), CellDef(300, 0, Fac::Red, 120, 0)},
                     {Core::AIDef(Fac::Red, 3)});
    }

    // What OnEnded delivered: Result is 1 for a win and -1 for a loss, Time the world time of the
    // decision. The starting values can't be mistaken for a real notice.
    struct EndRecord {
        int Calls = 0;
        int Result = 0;
        float Time = -1;
    };
    // The handler keeps a reference to rec, so rec has to live for as long as the view may raise
    // the event.
    static void Listen(GameView& v, EndRecord& rec) {
        v.OnEnded.Subscribe([&rec](int r, float t) {
            ++rec.Calls;
            rec.Result = r;
            rec.Time = t;
        });
    }
};

struct SubStepCase {
    float Dt;
    int Steps;
    float Simulated;
};

TEST_F(GameViewDriveTest, FramesAreSubSteppedAndLongFramesLoseTheExcess) {
    // The counts fit steps of at most 1/60 s and at most 0.1 s of simulation per frame: 0.05 s
    // takes 3 steps, 0.02 s needs 2 because one would not cover it, and 0.5 s is cut to 0.1 s,
    // which makes 6.
    const SubStepCase cases[] = {
        {0.05f, 3, 0.05f}, {0.5f, 6, 0.1f}, {1.0f / 120, 1, 1.0f / 120}, {0.1f, 6, 0.1f}, {0.02f, 2, 0.02f},
    };
    for (const SubStepCase& c : cases) {
        GameView* v = Make(Duel());
        const float before = v->World()->Time;
        v->Frame(c.Dt);
        EXPECT_EQ(v->SubSteps(), c.Steps) << "dt " << c.Dt;
        EXPECT_NEAR(v->World()->Time - before, c.Simulated, 1e-5f) << "dt " << c.Dt;
        EXPECT_FLOAT_EQ(v->Clock(), c.Dt) << "the view clock keeps real time";
        v->GetNode()->Destroy();
    }
}

TEST_F(GameViewDriveTest, PauseStopsInputAndSimulationButNotTheShake) {
    GameView* v = Make(Duel());
    v->Frame(0.05f);
    const float t = v->World()->Time;
    const float energy = v->World()->Cells[0].Energy;
    Decide(*v, true);  // a capture by the player shakes the camera...
    // Put back before the next Frame, so no frame sees red without a cell and the match isn't
    // decided.
    v->World()->Cells[2].Faction = Fac::Red;  // ...but the match goes on
    v->Paused = true;
    // 1.5 s of paused frames, far more than the 0.35 / 3 = 0.12 s this shake lasts.
    for (int i = 0; i < 30; ++i) v->Frame(0.05f);
    EXPECT_FLOAT_EQ(v->World()->Time, t);
    EXPECT_FLOAT_EQ(v->World()->Cells[0].Energy, energy);
    EXPECT_FALSE(v->Ended());
    EXPECT_EQ(v->Shake(), 0.0f);
    EXPECT_EQ(_cam.Position, (Platform::Vec3{0, 0, -10}));
    v->Paused = false;
    v->Frame(0.05f);
    // Only the new frame is added; the time spent paused isn't caught up.
    EXPECT_NEAR(v->World()->Time, t + 0.05f, 1e-5f);
}

// One outcome with its notice delay counted in frames. An eighth of a second is exact in binary,
// so the frame times add up without rounding error.
struct EndCase {
    bool Win;
    int Result;
    int FramesBefore;  // frames of 1/8 s after the decisive one that pass without a notice
    Vibration::Request Sound;
};

TEST_F(GameViewDriveTest, EndNoticeFollowsAfterItsRealTimeDelay) {
    const EndCase cases[] = {
        {true, 1, 10, {40, 180}},   // 1.25 s < 1.3 s <= 1.375 s
        {false, -1, 7, {80, 255}},  // 0.875 s < 0.9 s <= 1.0 s
    };
    for (const EndCase& c : cases) {
        Vibration::ClearRequests();
        GameView* v = Make(Duel());
        EndRecord rec;
        Listen(*v, rec);
        v->Frame(0.125f);
        Decide(*v, c.Win);
        // Drops whatever the capture event itself recorded, so that the requests checked below
        // come from the frame that finds the end.
        Vibration::ClearRequests();
        v->Frame(0.125f);
        // The notice has to carry this moment, not the later one at which it is delivered.
        const float decided = v->World()->Time;
        ASSERT_TRUE(v->Ended());
        ASSERT_FALSE(Vibrations().empty());
        EXPECT_EQ(Vibrations().back(), c.Sound) << "the end sounds at once";
        for (int i = 0; i < c.FramesBefore; ++i) {
            v->Frame(0.125f);
            ASSERT_EQ(rec.Calls, 0) << "frame " << i;
        }
        EXPECT_FLOAT_EQ(v->World()->Time, decided) << "no simulation after the end";
        v->Frame(0.125f);
        EXPECT_EQ(rec.Calls, 1);
        EXPECT_EQ(rec.Result, c.Result);
        EXPECT_FLOAT_EQ(rec.Time, decided);
        for (int i = 0; i < 20; ++i) v->Frame(0.125f);
        EXPECT_EQ(rec.Calls, 1) << "the notice comes once";
        v->GetNode()->Destroy();
    }
}

TEST_F(GameViewDriveTest, EndDropsTouchesAndPendingPick) {
    GameView* v = Make(Duel());
    v->Began(7, Screen(-300, 0));
    bool picked = false;
    // The assignment is meant: the callback notes that it was called and accepts the cell in one
    // expression.
    v->PickCell = [&picked](Core::Cell*) { return picked = true; };
    Decide(*v, false);
    v->Frame(0.02f);
    EXPECT_TRUE(v->Touches().empty());
    EXPECT_FALSE(v->PickCell);
    EXPECT_FALSE(picked) << "a dropped pick is not answered";
    // Ended_ is the release of a finger, unlike Ended(), which asks about the match. Touch 7 was
    // dropped with the end, so its release over the neutral cell must not turn the old drag into a
    // tentacle.
    v->Ended_(7, Screen(0, 0), false);
    EXPECT_EQ(v->World()->Tentacles.size(), 0u) << "a finger held over the end does nothing";
}

// A revive needs two things at once: an ended match and a recorded lost cell. Here first both are
// missing, then only the lost cell; ReviveBringsBackTheCellLostLast covers a lost cell in a
// running match.
TEST_F(GameViewDriveTest, ReviveRefusesUnlessTheMatchEndedWithALostCell) {
    GameView* v = Make(Duel());
    v->Frame(0.02f);
    EXPECT_FALSE(v->Revive(40, 5)) << "nothing lost, nothing ended";
    Decide(*v, true);
    v->Frame(0.02f);
    ASSERT_TRUE(v->Ended());
    EXPECT_FALSE(v->Revive(40, 5)) << "ended, but no player cell was lost";
    EXPECT_TRUE(v->Ended());
}

TEST_F(GameViewDriveTest, ReviveDropsThePendingEndAndTheMatchGoesOn) {
    GameView* v = Make(Duel());
    EndRecord rec;
    Listen(*v, rec);
    int revived = 0;
    v->OnRevived.Subscribe([&revived](Core::Cell&) { ++revived; });
    v->Frame(0.125f);
    Decide(*v, false);
    v->Frame(0.125f);
    ASSERT_TRUE(v->Ended());
    ASSERT_EQ(v->LastLost(), &v->World()->Cells[0]);
    EXPECT_TRUE(v->PlayerLostCell());
    // A quarter of a second of the 0.9 s delay passes, so the revive comes while the notice is
    // still pending.
    v->Frame(0.125f);
    v->Frame(0.125f);

    ASSERT_TRUE(v->Revive(40, 5));
    const Core::Cell& c = v->World()->Cells[0];
    EXPECT_EQ(c.Faction, Fac::Player);
    EXPECT_FLOAT_EQ(c.Invuln, 5);
    EXPECT_FALSE(v->Ended());
    EXPECT_EQ(revived, 1);
    // The 0.6 shake of the loss has died out in the three frames since, so this strength comes
    // from the revive.
    EXPECT_FLOAT_EQ(v->Shake(), 0.5f);
    const float t = v->World()->Time;
    // 2.5 s of real time, long enough for the old notice to arrive if it were still pending. Each
    // frame simulates only 0.1 s, hence the 2.0 s of world time below.
    for (int i = 0; i < 20; ++i) v->Frame(0.125f);
    EXPECT_EQ(rec.Calls, 0) << "the dropped end never arrives";
    EXPECT_NEAR(v->World()->Time, t + 2.0f, 1e-3f) << "the match runs again (0.1 s per long frame)";

    // Lost again soon after: the notice waits the full delay from the new end.
    Decide(*v, false);
    v->Frame(0.125f);
    ASSERT_TRUE(v->Ended());
    const float second = v->World()->Time;
    for (int i = 0; i < 7; ++i) v->Frame(0.125f);
    EXPECT_EQ(rec.Calls, 0);
    v->Frame(0.125f);
    EXPECT_EQ(rec.Calls, 1);
    EXPECT_FLOAT_EQ(rec.Time, second);
}

TEST_F(GameViewDriveTest, ReviveBringsBackTheCellLostLast) {
    // Two player cells fall one after the other; the revive returns the second, at the offered
    // energy and with its invulnerability, and its own capture event does not move the target.
    GameView* v = Make(Level({CellDef(-300, 0, Fac::Player, 40, 0), CellDef(-300, 200, Fac::Player, 40, 0),
                              CellDef(300, 0, Fac::Red, 40, 0)}));
    // Both losses are reported before any frame runs, so the order of the events alone decides
    // which cell counts as lost last.
    for (size_t i : {size_t{0}, size_t{1}}) {
        Core::Cell& c = v->World()->Cells[i];
        c.Faction = Fac::Red;
        // A low value, so that the energy checked after the revive can't be a leftover.
        c.Energy = 3;
        v->World()->OnCapture.Raise(c, Fac::Player, Fac::Red);
    }
    v->Frame(0.02f);
    ASSERT_TRUE(v->Ended());
    Core::Cell& first = v->World()->Cells[0];
    Core::Cell& last = v->World()->Cells[1];
    ASSERT_EQ(v->LastLost(), &last);

    ASSERT_TRUE(v->Revive(40, 5));
    EXPECT_EQ(last.Faction, Fac::Player);
    // The offered 40 is capped at what the cell can hold.
    EXPECT_FLOAT_EQ(last.Energy, std::min(40.0f, last.Max()));
    EXPECT_FLOAT_EQ(last.Invuln, 5);
    EXPECT_EQ(first.Faction, Fac::Red) << "only the cell lost last comes back";
    EXPECT_EQ(v->LastLost(), &last);
    EXPECT_FALSE(v->Revive(40, 5)) << "the match runs again: no second revive";
}

TEST_F(GameViewDriveTest, AStaleNoticeDoesNotCutTheNextEndShort) {
    GameView* v = Make(Duel());
    EndRecord rec;
    Listen(*v, rec);
    Decide(*v, false);
    v->Frame(0.125f);  // loss: notice due 0.9 s later
    ASSERT_TRUE(v->Revive(40, 0));
    Decide(*v, false);
    v->Frame(0.125f);  // lost again 1/8 s later: its own 0.9 s start now
    // A notice left over from the first loss would be due 0.9 s after it. The last of these frames
    // lies 1.0 s after the first loss but only 0.875 s after the second, so a leftover would show
    // up here.
    for (int i = 0; i < 7; ++i) v->Frame(0.125f);
    EXPECT_EQ(rec.Calls, 0);
    v->Frame(0.125f);
    EXPECT_EQ(rec.Calls, 1);
}

// A change of owner and the shake strength expected right after it.
struct ShakeCase {
    int From;
    int To;
    bool Demo;
    float Strength;
};

TEST_F(GameViewDriveTest, CapturesShakeTheCameraAndTheShakeDiesOut) {
    // Gaining a cell shakes at 0.35 and losing one at 0.6; captures among opponents and those in a
    // demo leave the camera still.
    const ShakeCase cases[] = {
        {Fac::Neutral, Fac::Player, false, 0.35f},
        {Fac::Red, Fac::Player, false, 0.35f},
        {Fac::Player, Fac::Red, false, 0.6f},
        {Fac::Red, Fac::Orange, false, 0.0f},
        {Fac::Player, Fac::Red, true, 0.0f},
    };
    for (const ShakeCase& c : cases) {
        GameView* v = Make(Duel(), c.Demo);
        // Called directly and without changing the cell's owner, so only the reaction to the event
        // is tested.
        v->HandleCapture(v->World()->Cells[1], c.From, c.To);
        EXPECT_FLOAT_EQ(v->Shake(), c.Strength) << c.From << "->" << c.To;
        // The loss is recorded in a demo as well, although it doesn't shake there.
        EXPECT_EQ(v->PlayerLostCell(), c.From == Fac::Player);
        const float dt = 0.01f;
        v->Paused = true;  // the shake runs while paused too
        v->Frame(dt);
        // Strength falls by 3 per second and the offset is bounded by 10 times its square: 0.6
        // becomes 0.57 after one frame, a bound of about 3.25. The offset itself is random, so
        // only the bound can be checked.
        const float s = std::max(0.0f, c.Strength - 3 * dt);
        const float a = 10 * s * s;
        EXPECT_LE(std::fabs(_cam.Position.X), a + 1e-5f);
        EXPECT_LE(std::fabs(_cam.Position.Y), a + 1e-5f);
        EXPECT_FLOAT_EQ(_cam.Position.Z, -10);
        for (int i = 0; i < 25; ++i) v->Frame(dt);
        EXPECT_EQ(_cam.Position, (Platform::Vec3{0, 0, -10})) << "gone after 0.26 s";
        v->GetNode()->Destroy();
    }
}

TEST_F(GameViewDriveTest, ShakeAmplitudeStartsNearItsBound) {
    // Over many frames of a strong shake the offsets spread over the whole [-a, a] square.
    GameView* v = Make(Duel());
    float most = 0;
    for (int i = 0; i < 200; ++i) {
        // Sets the strength to 0.6 again each round without adding up, and the zero-length frame
        // takes nothing off, so every draw has the bound 10 * 0.36 = 3.6.
        v->HandleCapture(v->World()->Cells[0], Fac::Player, Fac::Red);
        v->Paused = true;
        v->Frame(0.0f);
        most = std::max(most, std::fabs(_cam.Position.X));
    }
    EXPECT_LE(most, 3.6f + 1e-4f);
    // With evenly spread offsets, 200 draws that all stay below 3.0 would have a chance of (3.0 /
    // 3.6)^200, practically none.
    EXPECT_GT(most, 3.0f);
}

TEST_F(GameViewDriveTest, FrozenOpponentsAreNotUpdatedAndTheWorldFreezesTheirSide) {
    GameView* v = Make(Opponent());
    ASSERT_EQ(v->AIs().size(), 1u);
    v->SetAIFrozen(true);
    EXPECT_TRUE(v->AIFrozen());
    // While frozen, the world is told the one side that goes on; -1 means that no side is held
    // back.
    EXPECT_EQ(v->World()->FreezeExcept, Fac::Player);
    for (int i = 0; i < 600; ++i) v->Frame(1.0f / 60);
    EXPECT_TRUE(v->World()->Tentacles.empty()) << "a frozen opponent never acts";
    EXPECT_FLOAT_EQ(v->World()->Cells[3].Energy, 120) << "frozen cells do not grow";

    v->SetAIFrozen(false);
    EXPECT_EQ(v->World()->FreezeExcept, -1);
    // Stops at the first tentacle and gives the opponent up to 10 s to make one.
    for (int i = 0; i < 600 && v->World()->Tentacles.empty(); ++i) v->Frame(1.0f / 60);
    EXPECT_FALSE(v->World()->Tentacles.empty()) << "thawed, it plays again";
}

TEST_F(GameViewDriveTest, FrozenOpponentsKeepTheirAnnouncedOrdersWaiting) {
    GameView* v = Make(Opponent());
    Core::AIController& ai = *v->AIs()[0];
    // With Telegraph set, the controller announces an order through OnIntent and holds it in
    // PendingOrders while T runs down. The test does the wiring to AddIntent itself, which is why
    // the number of intents matches.
    ai.Telegraph = true;
    ai.OnIntent.Subscribe([v](Core::Cell& s, Core::Cell& d) { v->AddIntent(s, d); });
    // Leaves the loop in the frame that brings the first order, before it can be carried out.
    for (int i = 0; i < 600 && ai.PendingOrders().empty(); ++i) v->Frame(1.0f / 60);
    ASSERT_FALSE(ai.PendingOrders().empty()) << "the opponent never announced anything";
    EXPECT_EQ(v->Intents().size(), ai.PendingOrders().size());
    const float left = ai.PendingOrders().front().T;

    v->SetAIFrozen(true);
    for (int i = 0; i < 180; ++i) v->Frame(1.0f / 60);
    ASSERT_FALSE(ai.PendingOrders().empty());
    EXPECT_FLOAT_EQ(ai.PendingOrders().front().T, left) << "an announced order does not count down";
    EXPECT_TRUE(v->World()->Tentacles.empty()) << "nor is it carried out";

    v->SetAIFrozen(false);
    for (int i = 0; i < 120 && v->World()->Tentacles.empty(); ++i) v->Frame(1.0f / 60);
    EXPECT_FALSE(v->World()->Tentacles.empty()) << "thawed, the announced order goes out";
}

TEST_F(GameViewDriveTest, DemoRestartsItselfInsteadOfEnding) {
    // Only the player's side and neutrals: decided on the first frame.
    const Core::LevelDef level =
        Level({CellDef(-300, 0, Fac::Player, 40, 0), CellDef(0, 0, Fac::Neutral, 10, 0)},
              {Core::AIDef(Fac::Red, 0)});
    GameView* v = Make(level, true);
    EXPECT_EQ(v->GetNode()->Name(), "DemoView");
    // The demo puts a controller for the player's side in front of those of the level, and the
    // level's difficulty 0 is replaced.
    ASSERT_EQ(v->AIs().size(), 2u);
    EXPECT_EQ(v->AIs()[0]->Faction, Fac::Player);
    EXPECT_EQ(v->AIs()[0]->Difficulty, 2);
    EXPECT_EQ(v->AIs()[1]->Difficulty, 2) << "demo opponents play at difficulty 2";
    int ended = 0;
    v->OnEnded.Subscribe([&ended](int, float) { ++ended; });
    GameView* fresh = nullptr;
    v->OnRestarted.Subscribe([&fresh](GameView& g) { fresh = &g; });
    // Fetched before the frame, because that frame destroys the old view's node.
    Platform::Node* parent = v->GetNode()->Parent();

    v->Frame(0.02f);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, v);
    // The node is only marked until the scene flushes, so the old view can still be queried and
    // stepped below.
    EXPECT_TRUE(v->GetNode()->IsDestroyed());
    EXPECT_FALSE(v->Ended());
    EXPECT_TRUE(fresh->Demo());
    EXPECT_EQ(fresh->GetNode()->Name(), "DemoView");
    EXPECT_EQ(fresh->GetNode()->Parent(), parent);
    EXPECT_EQ(fresh->Level().Cells.size(), level.Cells.size());
    // 5 s on the old view, longer than either notice delay.
    for (int i = 0; i < 40; ++i) v->Frame(0.125f);
    EXPECT_EQ(ended, 0);
}

TEST_F(GameViewDriveTest, DemoMakesNoSound) {
    GameView* v = Make(Duel(), true);
    // The fixture's sound service is running, so a capture sound from the view would leave a
    // request here.
    Vibration::ClearRequests();
    v->HandleCapture(v->World()->Cells[1], Fac::Neutral, Fac::Player);
    v->HandleCapture(v->World()->Cells[0], Fac::Player, Fac::Red);
    EXPECT_TRUE(Vibrations().empty());
}

struct ContentCase {
    std::vector<CellDef> Cells;
    std::vector<Core::ObstacleDef> Obstacles;
    Platform::Vec2 Half;
};

TEST_F(GameViewDriveTest, ContentHalfSizeCoversCellsAndObstacles) {
    // The half size is at least 420 x 260 and symmetric about the origin, so the farthest point on
    // either side decides. A cell adds 88 and 138 to its distance (500 gives 588, 200 gives 338);
    // an obstacle adds its third value plus 48 and 98 (400 + 100 + 48 = 548).
    const ContentCase cases[] = {
        {{CellDef(-300, 100, 1, 10, 0), CellDef(300, -100, 2, 10, 0)}, {}, {420, 260}},
        {{CellDef(500, 0, 1, 10, 0), CellDef(-100, 0, 2, 10, 0)}, {}, {588, 260}},
        {{CellDef(0, -200, 1, 10, 0)}, {}, {420, 338}},
        {{CellDef(0, 0, 1, 10, 0)}, {Core::ObstacleDef(-400, 250, 100)}, {548, 448}},
    };
    for (const ContentCase& c : cases) {
        Core::LevelDef l = Level(c.Cells, {}, c.Obstacles);
        EXPECT_EQ(GameView::ContentHalfSize(l), c.Half) << c.Half.X << "x" << c.Half.Y;
    }
    Make(Level({CellDef(500, 0, 1, 10, 0), CellDef(-100, 0, 2, 10, 0)}));
    EXPECT_EQ(CameraFit::Content(), (Platform::Vec2{588, 260})) << "set-up frames the content";
}

TEST_F(GameViewDriveTest, BoosterOperationsReachTheWorld) {
    GameView* v = Make(Duel());
    Core::Cell& c = v->World()->Cells[0];
    int shielded = 0;
    // Counts only if the event hands over this very cell object; a copy would have another address
    // and add 0.
    v->OnShielded.Subscribe([&shielded, &c](Core::Cell& s) { shielded += &s == &c; });
    v->Shield(c, 8);
    EXPECT_FLOAT_EQ(c.Shield, 8);
    EXPECT_EQ(shielded, 1);

    v->AddIntent(v->World()->Cells[2], v->World()->Cells[1]);
    ASSERT_EQ(v->Intents().size(), 1u);
    EXPECT_EQ(v->Intents()[0].Src, &v->World()->Cells[2]);
    EXPECT_EQ(v->Intents()[0].Life, 0);

    EXPECT_FLOAT_EQ(v->Power(Fac::Red), 40);
    // No frame has moved the camera, so the point lands on pixel (340, 360).
    EXPECT_EQ(v->WorldToScreen(-300, 0), Screen(-300, 0));
}

TEST_F(GameViewDriveTest, DestroyingTheViewPutsTheCameraBack) {
    GameView* v = Make(Duel());
    v->HandleCapture(v->World()->Cells[0], Fac::Player, Fac::Red);
    v->Paused = true;
    // A tiny step leaves the shake almost at full strength, so the view is destroyed while the
    // camera may be up to about 3.6 units off.
    v->Frame(0.001f);
    v->GetNode()->Destroy();
    _scene.FlushDestroyed();
    EXPECT_EQ(_cam.Position, (Platform::Vec3{0, 0, -10}));
}

}  // namespace
}  // namespace Ovalisk::Game::Testing
