/*
 * Checks the random number generator: fixed seeds give pinned sequences, equal seeds give equal
 * sequences, and Next and NextDouble stay in range, with Next giving 0 for a bound of zero or
 * less.
 */
#include "core/Rng.h"

#include <gtest/gtest.h>

#include <array>

using Ovalisk::Core::Rng;

// The daily features depend on these exact numbers being the same everywhere: a change of the
// algorithm must show here first.
TEST(Rng, SequenceIsPinned) {
    Rng a(12345);
    const std::array<int32_t, 6> expected = {133, 204, 119, 176, 506, 337};
    for (int32_t v : expected) EXPECT_EQ(a.Next(1000), v);
    Rng b(-7);
    EXPECT_DOUBLE_EQ(b.NextDouble(), 0.13531140641453709);
}

TEST(Rng, SameSeedSameSequenceAndNegativeSeedsDiffer) {
    Rng a(42), b(42), c(-42);
    int same = 0;
    for (int i = 0; i < 100; ++i) {
        int32_t x = a.Next(1 << 30);
        EXPECT_EQ(x, b.Next(1 << 30));
        same += x == c.Next(1 << 30);
    }
    // Seed -42 must not act like 42; a chance match or two is tolerated.
    EXPECT_LT(same, 3);
}

TEST(Rng, RangesHold) {
    Rng r(1);
    std::array<int, 7> hits{};
    for (int i = 0; i < 7000; ++i) {
        int32_t v = r.Next(7);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 7);
        ++hits[v];
        double d = r.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
    // 7000 draws over seven values average 1000 each, so 850 leaves room for chance.
    for (int h : hits) EXPECT_GT(h, 850);
    EXPECT_EQ(r.Next(0), 0);
    EXPECT_EQ(r.Next(-3), 0);
    EXPECT_EQ(r.Next(1), 0);
}
