/*
 * Checks the arithmetic that turns anchors, pivot, size delta and anchored position into a
 * position and a rectangle. A table of cases runs through one parameterised test against a fixed
 * parent; separate tests cover resizing, nested transforms, references to destroyed nodes and
 * rectangle intersection. Layout results are read straight after the fields are set, so they have
 * to follow the fields without an update in between.
 */
#include <gtest/gtest.h>

#include "platform/Scene.h"
#include "platform/UICanvas.h"
#include "platform/UIRect.h"

namespace Ovalisk::Platform {
namespace {

struct LayoutCase {
    const char* Name;
    // The rows below fill these by position, and all are Vec2, so a reordering here would compile
    // and quietly swap inputs.
    Vec2 AnchorMin, AnchorMax, Pivot, SizeDelta, AnchoredPosition;
    // Expected: the pivot in the parent's space and the rectangle in the node's own space.
    Vec2 Position;
    RectF Rect;
};

// Parent: a 400 x 200 rectangle with its pivot at its bottom-left, so its space runs 0..400 x 0..200.
const LayoutCase Cases[] = {
    {"centre anchor and pivot",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {100, 50},
     {0, 0},
     {200, 100},
     {-50, -25, 100, 50}},
    {"offset from the centre",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {100, 50},
     {30, -20},
     {230, 80},
     {-50, -25, 100, 50}},
    {"bottom-left anchor, bottom-left pivot",
     {0, 0},
     {0, 0},
     {0, 0},
     {10, 20},
     {5, 6},
     {5, 6},
     {0, 0, 10, 20}},
    {"top-right anchor, top-right pivot",
     {1, 1},
     {1, 1},
     {1, 1},
     {40, 30},
     {0, 0},
     {400, 200},
     {-40, -30, 40, 30}},
    {"stretch fills the parent",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {0, 0},
     {200, 100},
     {-200, -100, 400, 200}},
    {"stretch with a negative size delta insets",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {-20, -10},
     {0, 0},
     {200, 100},
     {-190, -95, 380, 190}},
    {"horizontal stretch at the middle",
     {0, 0.5f},
     {1, 0.5f},
     {0.5f, 0.5f},
     {-100, 60},
     {0, 10},
     {200, 110},
     {-150, -30, 300, 60}},
    {"stretch with the pivot at the top",
     {0, 0},
     {1, 1},
     {0.5f, 1},
     {0, 0},
     {0, -5},
     {200, 195},
     {-200, -200, 400, 200}},
};

class UILayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// The size is the anchor span times the parent's size plus SizeDelta, and the rectangle starts at
// minus pivot times size: the inset case gives 400 - 20 = 380 wide, from -190. The position is the
// point at the pivot's fraction of the anchor span, plus AnchoredPosition: with the pivot at the
// top, 200 - 5 = 195.
TEST_P(UILayoutTest, AnchorsPivotAndSizeDeltaGiveTheRectangle) {
    const LayoutCase& c = GetParam();
    Scene scene;
    UIRect* parent = scene.CreateNode("Parent")->AddComponent<UIRect>();
    parent->SetAnchor({0, 0});
    parent->Pivot = {0, 0};
    parent->SizeDelta = {400, 200};
    UIRect* child = UIRect::Create(parent->GetNode(), "Child");
    child->AnchorMin = c.AnchorMin;
    child->AnchorMax = c.AnchorMax;
    child->Pivot = c.Pivot;
    child->SizeDelta = c.SizeDelta;
    child->AnchoredPosition = c.AnchoredPosition;

    EXPECT_EQ(child->LocalPivotPosition(), c.Position);
    EXPECT_EQ(child->Rect(), c.Rect);
    // The two values above are read before this call, which then has to put the same position on
    // the node.
    child->ApplyLayout();
    EXPECT_EQ(child->GetNode()->LocalPosition, (Vec3{c.Position.X, c.Position.Y, 0}));
}

INSTANTIATE_TEST_SUITE_P(Cases, UILayoutTest, ::testing::ValuesIn(Cases), [](const auto& info) {
    std::string name = info.param.Name;
    for (char& ch : name) {
        // GoogleTest does not accept spaces or punctuation in these names, and they must stay
        // distinct after the replacement. The cast is needed because isalnum is undefined for
        // negative char values.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
});

TEST(UIRectTest, SetSizeKeepsAnchorsAndFollowsTheParent) {
    Scene scene;
    UIRect* parent = scene.CreateNode("Parent")->AddComponent<UIRect>();
    parent->SizeDelta = {400, 200};
    UIRect* child = UIRect::Create(parent->GetNode(), "Child");
    child->AnchorMin = {0, 0};
    child->AnchorMax = {1, 0};
    child->SetSize({300, 40});
    // Across, the anchors already span 400, so 300 is stored as -100; upwards they span nothing
    // and 40 is stored as it is. At a parent width of 600 the same -100 gives 500.
    EXPECT_EQ(child->SizeDelta, (Vec2{-100, 40}));
    EXPECT_EQ(child->Size(), (Vec2{300, 40}));
    // The stretched width follows when the parent grows.
    parent->SizeDelta = {600, 200};
    EXPECT_EQ(child->Size(), (Vec2{500, 40}));
}

TEST(UIRectTest, LocalToCanvasComposesRotationScaleAndNesting) {
    Scene scene;
    UICanvas* canvas = UICanvas::Create(scene);
    canvas->SetScreenSize(2400, 1080);
    UIRect* panel = UIRect::Create(canvas->GetNode(), "Panel");
    panel->SizeDelta = {200, 100};
    panel->GetNode()->LocalRotation = 90;
    panel->GetNode()->LocalScale = {2, 2, 1};
    UIRect* dot = UIRect::Create(panel->GetNode(), "Dot");
    dot->SizeDelta = {10, 10};
    dot->AnchoredPosition = {50, 0};

    // The dot sits 50 units right of the panel's centre; scaled by 2 and turned a quarter
    // counter-clockwise it lands 100 units above the canvas centre.
    Vec2 c = dot->CanvasCenter();
    EXPECT_NEAR(c.X, 1200, 1e-3);
    EXPECT_NEAR(c.Y, 540 + 100, 1e-3);
}

TEST(UIRectTest, DestroyedNodesReadAsGoneToHolders) {
    Scene scene;
    UIRect* r = UIRect::Create(scene.CreateNode("Root")->AddComponent<UIRect>()->GetNode(), "Child");
    NodeRef ref = r->GetNode()->Ref();
    r->GetNode()->Destroy();
    // The reference reads as gone at once, before the scene's next update, and Get() gives null
    // after it.
    EXPECT_FALSE(ref);
    scene.Update(0.016f);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(UIRect::Create(nullptr, "Orphan"), nullptr);
}

TEST(RectFTest, IntersectionOfDisjointRectanglesIsEmpty) {
    EXPECT_EQ((RectF{0, 0, 10, 10}.Intersect({5, 5, 10, 10})), (RectF{5, 5, 5, 5}));
    // On x the overlap would run from 20 to 10; the width has to be 0 rather than -10.
    RectF none = RectF{0, 0, 10, 10}.Intersect({20, 0, 5, 5});
    EXPECT_EQ(none.Width, 0);
    EXPECT_FALSE(none.Contains({25, 2}));
}

}  // namespace
}  // namespace Ovalisk::Platform
