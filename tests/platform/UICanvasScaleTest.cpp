/*
 * Checks how a canvas picks its reference resolution, scale and size from the shape of the screen,
 * and that points convert between screen pixels and canvas units both ways. A table of screens
 * drives the first test; the second places a node by its anchor and confirms that it follows the
 * right edge.
 */
#include <gtest/gtest.h>

#include "platform/Scene.h"
#include "platform/UICanvas.h"

namespace Ovalisk::Platform {
namespace {

// Width and Height are screen pixels, Size is in canvas units, and Scale is pixels per unit, so
// Size times Scale gives the screen back.
struct ScaleCase {
    int Width, Height;
    Vec2 Reference;
    Vec2 Size;
    float Scale;
};

// From 16:9 upwards the scale is height / 1080; below that it is width / 1920. For 1440 x 1080
// this gives 0.75, and the canvas is 1080 / 0.75 = 1440 units high.
const ScaleCase Cases[] = {
    {2400, 1080, {2400, 1080}, {2400, 1080}, 1.0f},  // the design's own aspect
    {1920, 1080, {2400, 1080}, {1920, 1080}, 1.0f},  // exactly 16:9 follows the height
    {2560, 1080, {2400, 1080}, {2560, 1080}, 1.0f},  // wider: more width, same height
    {3200, 1440, {2400, 1080}, {2400, 1080}, 1440.0f / 1080.0f},
    {1440, 1080, {1920, 1080}, {1920, 1440}, 0.75f},  // 4:3 follows the width
    {1024, 768, {1920, 1080}, {1920, 1440}, 1024.0f / 1920.0f},
    {1600, 1000, {1920, 1080}, {1920, 1200}, 1600.0f / 1920.0f},  // 16:10 is narrower than 16:9
};

class UICanvasScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(UICanvasScaleTest, ReferenceFollowsTheAspect) {
    const ScaleCase& c = GetParam();
    Scene scene;
    UICanvas* canvas = UICanvas::Create(scene);
    canvas->SetScreenSize(c.Width, c.Height);
    EXPECT_EQ(canvas->ReferenceResolution(), c.Reference);
    EXPECT_NEAR(canvas->Scale(), c.Scale, 1e-5);
    EXPECT_NEAR(canvas->Size().X, c.Size.X, 1e-2);
    EXPECT_NEAR(canvas->Size().Y, c.Size.Y, 1e-2);
    // The root's rectangle is the canvas.
    RectF root = UIRect::Of(canvas->GetNode())->Rect();
    EXPECT_NEAR(root.Width, c.Size.X, 1e-2);
    EXPECT_NEAR(root.Height, c.Size.Y, 1e-2);
    // Screen corners map onto canvas corners, y flipped.
    Vec2 topLeft = canvas->ScreenToCanvas({0, 0});
    Vec2 bottomRight = canvas->ScreenToCanvas({static_cast<float>(c.Width), static_cast<float>(c.Height)});
    EXPECT_NEAR(topLeft.X, 0, 1e-3);
    EXPECT_NEAR(topLeft.Y, c.Size.Y, 1e-2);
    EXPECT_NEAR(bottomRight.X, c.Size.X, 1e-2);
    EXPECT_NEAR(bottomRight.Y, 0, 1e-3);
    // An inner point away from both axes also catches errors that the corners could hide.
    Vec2 back = canvas->CanvasToScreen(canvas->ScreenToCanvas({123, 45}));
    EXPECT_NEAR(back.X, 123, 1e-3);
    EXPECT_NEAR(back.Y, 45, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Screens, UICanvasScaleTest, ::testing::ValuesIn(Cases));

TEST(UICanvasScaleTest2, RightAnchoredNodeStaysAtTheRightEdgeOnEveryScreen) {
    for (Vec2 screen : {Vec2{2400, 1080}, Vec2{1440, 1080}, Vec2{2560, 1080}}) {
        Scene scene;
        UICanvas* canvas = UICanvas::Create(scene);
        canvas->SetScreenSize(static_cast<int>(screen.X), static_cast<int>(screen.Y));
        UIRect* r = UIRect::Create(canvas->GetNode(), "Right");
        r->SetAnchor({1, 0.5f});
        r->SizeDelta = {100, 100};
        // Half the width of 100 brings the right side exactly to the canvas edge. On 1440 x 1080
        // the canvas is 1920 x 1440, so the centre is at (1870, 720).
        r->AnchoredPosition = {-50, 0};
        Vec2 c = r->CanvasCenter();
        EXPECT_NEAR(c.X, canvas->Size().X - 50, 1e-3) << screen.X;
        EXPECT_NEAR(c.Y, canvas->Size().Y / 2, 1e-3) << screen.X;
    }
}

}  // namespace
}  // namespace Ovalisk::Platform
