/*
 * Checks the easing curves against fixed values from one table, within 1e-6, and separately that
 * OutBack rises past its target before it lands on exactly 1.
 */
#include <gtest/gtest.h>

#include "ui/Ease.h"

namespace Ovalisk::UI {
namespace {

struct EaseCase {
    const char* Name;
    Ease::Fn F;
    float T, Expected;
};

// Halfway points tell the curves apart: at 0.5, OutCubic gives 1 - 0.5^3 = 0.875 and InCubic 0.5^3
// = 0.125.
const EaseCase Cases[] = {
    {"Linear", &Ease::Linear, 0.25f, 0.25f},     {"Linear", &Ease::Linear, 1.5f, 1.5f},  // not clamped
    {"OutQuad", &Ease::OutQuad, 0.5f, 0.75f},    {"OutQuad", &Ease::OutQuad, 1, 1},
    {"OutCubic", &Ease::OutCubic, 0, 0},         {"OutCubic", &Ease::OutCubic, 0.5f, 0.875f},
    {"OutCubic", &Ease::OutCubic, 1, 1},         {"InOutSine", &Ease::InOutSine, 0, 0},
    {"InOutSine", &Ease::InOutSine, 0.5f, 0.5f}, {"InOutSine", &Ease::InOutSine, 0.25f, 0.14644661f},
    {"InOutSine", &Ease::InOutSine, 1, 1},       {"InCubic", &Ease::InCubic, 0.5f, 0.125f},
    {"OutBack", &Ease::OutBack, 0, 0},           {"OutBack", &Ease::OutBack, 0.5f, 1.0876975f},
    {"OutBack", &Ease::OutBack, 1, 1},
};

TEST(EaseTest, CurvesHaveTheirValues) {
    for (const EaseCase& c : Cases) {
        EXPECT_NEAR(c.F(c.T), c.Expected, 1e-6f) << c.Name << "(" << c.T << ")";
    }
}

TEST(EaseTest, OutBackOvershootsBeforeSettling) {
    float peak = 0;
    // The sample at i = 50 already gives about 1.088, above the 1.05 bound.
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, Ease::OutBack(static_cast<float>(i) / 100));
    EXPECT_GT(peak, 1.05f);
    EXPECT_EQ(Ease::OutBack(1), 1.0f);
}

}  // namespace
}  // namespace Ovalisk::UI
