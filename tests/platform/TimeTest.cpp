/*
 * Steps Time with a hand-set clock, then runs it on its default clock, to check that frame deltas
 * stay between zero and MaxDelta.
 */
#include <gtest/gtest.h>

#include "platform/Time.h"

namespace Ovalisk::Platform {
namespace {

TEST(Time, DeltasFollowTheClockWithinSensibleBounds) {
    double now = 100;
    Time time([&] { return now; });
    struct Step {
        double Advance;
        float Delta;
    };
    time.NextFrame();
    EXPECT_EQ(time.Delta(), 0.0f);  // first frame
    double elapsed = 0;
    // The 3.0 step is capped and the -1.0 step counts as zero. The 0.02 after it is measured from
    // the set-back clock, not from the highest reading. Elapsed sums these bounded deltas.
    for (Step s : {Step{0.016, 0.016f}, Step{0.05, 0.05f}, Step{3.0, Time::MaxDelta}, Step{-1.0, 0.0f},
                   Step{0.02, 0.02f}}) {
        now += s.Advance;
        time.NextFrame();
        EXPECT_NEAR(time.Delta(), s.Delta, 1e-6f) << "advance " << s.Advance;
        elapsed += s.Delta;
    }
    EXPECT_EQ(time.FrameCount(), 6u);
    EXPECT_NEAR(time.Elapsed(), elapsed, 1e-6);
}

TEST(Time, DefaultClockRunsForwards) {
    Time time;
    time.NextFrame();
    time.NextFrame();
    EXPECT_GE(time.Delta(), 0.0f);
    EXPECT_LE(time.Delta(), Time::MaxDelta);
}

}  // namespace
}  // namespace Ovalisk::Platform
