/*
 * Checks the process-wide clock in its two modes: set by hand, where time moves through Advance,
 * and real, where it follows the system.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/Clock.h"

namespace Ovalisk::Platform {
namespace {

class ClockTest : public ::testing::Test {
protected:
    // The clock is static state, so a value left set would carry over into later tests in the same
    // process.
    void TearDown() override { Clock::UseReal(); }
};

TEST_F(ClockTest, SetClockStandsStillUntilMoved) {
    Clock::Set(1772416800123, 8 * 3600);
    Clock::SetTick(500);
    EXPECT_TRUE(Clock::IsSet());
    EXPECT_EQ(Clock::UtcMilliseconds(), 1772416800123);
    EXPECT_EQ(Clock::UtcSeconds(), 1772416800);
    EXPECT_EQ(Clock::LocalOffsetAt(0), 8 * 3600);
    EXPECT_EQ(Clock::TickMilliseconds(), 500);
    Clock::Advance(1000);
    EXPECT_EQ(Clock::UtcSeconds(), 1772416801);
    EXPECT_EQ(Clock::TickMilliseconds(), 1500);
    // A negative step moves UTC back three seconds but leaves the tick at 1500, so code measuring
    // intervals never sees one below zero.
    Clock::Advance(-3000);
    EXPECT_EQ(Clock::UtcSeconds(), 1772416798);
    EXPECT_EQ(Clock::TickMilliseconds(), 1500) << "the tick never runs backwards";
}

// Plain integer division would turn -1 ms into second 0; rounding down gives -1. Exactly -1000 ms
// is also -1, not -2.
TEST_F(ClockTest, SecondsRoundDownBeforeTheEpochToo) {
    Clock::Set(-1, 0);
    EXPECT_EQ(Clock::UtcSeconds(), -1);
    Clock::Set(-1000, 0);
    EXPECT_EQ(Clock::UtcSeconds(), -1);
}

TEST_F(ClockTest, RealClockIsTheSystemClock) {
    Clock::Set(0, 0);
    Clock::UseReal();
    EXPECT_FALSE(Clock::IsSet());
    using namespace std::chrono;
    int64_t system = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    // The two clocks are read one after the other, so the check allows a few seconds between them.
    EXPECT_NEAR(static_cast<double>(Clock::UtcSeconds()), static_cast<double>(system), 5.0);
    int64_t a = Clock::TickMilliseconds();
    EXPECT_GE(Clock::TickMilliseconds(), a);
}

}  // namespace
}  // namespace Ovalisk::Platform
