/*
 * Checks the delayed-action queue behind Runner: After adds an action with a wait in seconds, and
 * each Update call stands for one frame that counts the waits down and runs what is due. Since the
 * queue is static, the fixture clears it around each test. The cases fix the order of actions
 * within a frame and what happens when an action itself adds to the queue or clears it.
 */
#include "game/progress/Runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Ovalisk::Game::Runner;

namespace {

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override { Runner::Clear(); }
    // The actions refer to locals of the test by reference, so none may stay queued once it ends.
    void TearDown() override { Runner::Clear(); }
};

TEST_F(RunnerTest, ZeroWaitStillFiresOnALaterFrame) {
    int calls = 0;
    Runner::After(0, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    Runner::Update(0.016f);
    EXPECT_EQ(calls, 1);
    Runner::Update(0.016f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Runner::Pending(), 0);
}

TEST_F(RunnerTest, FiresOnTheFrameThatReachesTheWait) {
    int calls = 0;
    Runner::After(0.5f, [&] { ++calls; });
    // Four frames reach 0.4 seconds, short of the wait; the fifth reaches 0.5 and fires.
    for (int i = 0; i < 4; ++i) Runner::Update(0.1f);
    EXPECT_EQ(calls, 0);
    Runner::Update(0.1f);
    EXPECT_EQ(calls, 1);
}

TEST_F(RunnerTest, OneLongFrameCoversTheWholeWait) {
    int calls = 0;
    Runner::After(2.0f, [&] { ++calls; });
    Runner::Update(5.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(RunnerTest, ActionsDueTogetherRunInStartOrder) {
    std::vector<std::string> order;
    Runner::After(0.2f, [&] { order.push_back("b"); });
    Runner::After(0.1f, [&] { order.push_back("a"); });
    Runner::After(0.1f, [&] { order.push_back("c"); });
    Runner::Update(0.3f);
    // All three are due in this frame; "b" has the longer wait but was started first, so start
    // order decides and not the wait.
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "c"}));
}

TEST_F(RunnerTest, ActionStartedByAnActionWaitsForTheNextFrame) {
    int inner = 0;
    Runner::After(0, [&] { Runner::After(0, [&] { ++inner; }); });
    Runner::Update(0.016f);
    EXPECT_EQ(inner, 0);
    // The inner action is queued during the frame but not run in it, so an action that keeps
    // restarting itself cannot hang one Update.
    EXPECT_EQ(Runner::Pending(), 1);
    Runner::Update(0.016f);
    EXPECT_EQ(inner, 1);
}

TEST_F(RunnerTest, WaitingActionsKeepTheirCountAcrossFrames) {
    int first = 0, second = 0;
    Runner::After(0.3f, [&] { ++first; });
    Runner::Update(0.2f);
    Runner::After(0.3f, [&] { ++second; });
    // The first action now has 0.4 of its 0.3 seconds, the second just 0.2, since it started a
    // frame later.
    Runner::Update(0.2f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    Runner::Update(0.2f);
    EXPECT_EQ(second, 1);
}

TEST_F(RunnerTest, ClearDropsEverythingWithoutCalling) {
    int calls = 0;
    Runner::After(0, [&] { ++calls; });
    Runner::After(1, [&] { ++calls; });
    Runner::Clear();
    Runner::Update(10);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Runner::Pending(), 0);
}

TEST_F(RunnerTest, ClearFromInsideAnActionStopsTheRestOfTheFrame) {
    int later = 0;
    Runner::After(0, [] { Runner::Clear(); });
    Runner::After(0, [&] { ++later; });
    Runner::After(5, [&] { ++later; });
    // The second action was due in this same frame, so Update must notice that the queue was
    // emptied under it.
    Runner::Update(0.016f);
    Runner::Update(10);
    EXPECT_EQ(later, 0);
}

TEST_F(RunnerTest, CoIsAFreshRoutineThatFiresOnce) {
    int calls = 0;
    // Co hands the routine to the caller, who steps it; it never enters the queue, so Pending
    // stays 0. Step returns true once the action has run, here after 0.02 + 0.04 seconds.
    Runner::Routine r = Runner::Co(0.05f, [&] { ++calls; });
    EXPECT_FALSE(r.Step(0.02f));
    EXPECT_TRUE(r.Step(0.04f));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Runner::Pending(), 0);
}

}  // namespace
