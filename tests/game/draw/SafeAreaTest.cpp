/*
 * Checks how a safe rectangle in screen pixels becomes UI anchors between 0 and 1, and when
 * SafeArea passes them on. AnchorsFor does the arithmetic alone; Apply uses a screen size to
 * update Current, raise Changed and, on a UI node, move the node's rectangle.
 */
#include "game/draw/SafeArea.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/UIRect.h"

namespace Ovalisk::Game {
namespace {

using Platform::Device;

struct AnchorCase {
    const char* Name;
    // Left, top, width and height in pixels, with y counted down from the top, whereas the anchors
    // count up from the bottom.
    Device::Rect Safe;
    int Width, Height;
    SafeArea::Anchors Expected;
};

class SafeAreaAnchorTest : public testing::TestWithParam<AnchorCase> {};

TEST_P(SafeAreaAnchorTest, CoversExactlyTheSafeRectangle) {
    const AnchorCase& c = GetParam();
    // For TopBar the rectangle starts 108 below the top, so Max.Y = 1 - 108 / 1080 = 0.9, and it
    // ends at 108 + 972 = 1080, so Min.Y = 0.
    SafeArea::Anchors a = SafeArea::AnchorsFor(c.Safe, c.Width, c.Height);
    EXPECT_FLOAT_EQ(a.Min.X, c.Expected.Min.X);
    EXPECT_FLOAT_EQ(a.Min.Y, c.Expected.Min.Y);
    EXPECT_FLOAT_EQ(a.Max.X, c.Expected.Max.X);
    EXPECT_FLOAT_EQ(a.Max.Y, c.Expected.Max.Y);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SafeAreaAnchorTest,
    testing::Values(AnchorCase{"WholeScreen", {0, 0, 2400, 1080}, 2400, 1080, {{0, 0}, {1, 1}}},
                    // A notch on the left in landscape.
                    AnchorCase{"LeftNotch", {120, 0, 2280, 1080}, 2400, 1080, {{0.05f, 0}, {1, 1}}},
                    // A status bar along the top: the bottom anchor stays at 0.
                    AnchorCase{"TopBar", {0, 108, 2400, 972}, 2400, 1080, {{0, 0}, {1, 0.9f}}},
                    AnchorCase{"HomeIndicatorBelow", {0, 0, 2400, 1026}, 2400, 1080, {{0, 0.05f}, {1, 1}}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(SafeArea, AppliesOnlyChangesAndNeverOnAnEmptyScreen) {
    SafeArea area(nullptr);
    std::vector<SafeArea::Anchors> seen;
    area.Changed.Subscribe([&](const SafeArea::Anchors& a) { seen.push_back(a); });
    // A zero width would be a divisor, so this call must leave everything as it was and raise no
    // event.
    area.Apply({120, 0, 2280, 1080}, 0, 1080);
    EXPECT_TRUE(seen.empty());
    area.Apply({120, 0, 2280, 1080}, 2400, 1080);
    // Repeating the same rectangle must not notify again, which is why one event is expected after
    // two calls.
    area.Apply({120, 0, 2280, 1080}, 2400, 1080);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(area.Current().Min.X, 0.05f);
    area.Apply({0, 0, 2400, 1080}, 2400, 1080);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(area.Current(), (SafeArea::Anchors{{0, 0}, {1, 1}}));
}

// On a UI node the component itself lays the node over the safe area, inside a full-screen parent.
TEST(SafeArea, SetsItsNodesAnchorsWithZeroOffsets) {
    Platform::Scene scene;
    Platform::UIRect* screen = scene.CreateNode("Screen")->AddComponent<Platform::UIRect>();
    screen->Stretch();
    Platform::UIRect* rect = Platform::UIRect::Create(screen->GetNode(), "Safe");
    // Starts away from zero so that the final check proves Apply resets the offset.
    rect->AnchoredPosition = {30, -12};
    SafeArea* area = rect->GetNode()->AddComponent<SafeArea>(nullptr);
    // Insets on all four sides: x runs from 120 / 2400 = 0.05 to 2280 / 2400 = 0.95, and y from 1
    // - 1026 / 1080 = 0.05 to 1 - 108 / 1080 = 0.9.
    area->Apply({120, 108, 2160, 918}, 2400, 1080);
    EXPECT_FLOAT_EQ(rect->AnchorMin.X, 0.05f);
    EXPECT_FLOAT_EQ(rect->AnchorMin.Y, 0.05f);
    EXPECT_FLOAT_EQ(rect->AnchorMax.X, 0.95f);
    EXPECT_FLOAT_EQ(rect->AnchorMax.Y, 0.9f);
    EXPECT_EQ(rect->SizeDelta, (Platform::Vec2{0, 0}));
    EXPECT_EQ(rect->AnchoredPosition, (Platform::Vec2{0, 0}));
}

}  // namespace
}  // namespace Ovalisk::Game
