/*
 * Asks a canvas which graphic lies under a point and checks that the topmost one allowed to take
 * touches is what answers. Tests build overlapping boxes under the canvas root, change the tree
 * and ask again. No layout call or frame runs in between, so Raycast has to answer from the
 * current state of the tree.
 */
#include <gtest/gtest.h>

#include "platform/Scene.h"
#include "platform/UICanvas.h"
#include "platform/UICanvasGroup.h"
#include "platform/UIClip.h"
#include "platform/UIGraphic.h"

namespace Ovalisk::Platform {
namespace {

class UIHitTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = UICanvas::Create(scene);
        // At() counts from 1200, 540, half of this size, so the two have to change together.
        canvas->SetScreenSize(2400, 1080);
    }

    // A graphic `size` large centred at `pos` (relative to the parent's centre).
    UIGraphic* Box(Node* parent, const char* name, Vec2 pos, Vec2 size) {
        UIRect* r = UIRect::Create(parent, name);
        r->SizeDelta = size;
        r->AnchoredPosition = pos;
        return r->GetNode()->AddComponent<UIGraphic>();
    }

    Node* Root() { return canvas->GetNode(); }
    // The canvas point `offset` away from the centre.
    static Vec2 At(float dx, float dy) { return {1200 + dx, 540 + dy}; }

    Scene scene;
    UICanvas* canvas = nullptr;
};

TEST_F(UIHitTest, LaterSiblingsAndChildrenAreOnTop) {
    UIGraphic* back = Box(Root(), "Back", {0, 0}, {400, 400});
    UIGraphic* front = Box(Root(), "Front", {100, 0}, {200, 200});
    UIGraphic* child = Box(back->GetNode(), "Child", {-100, 0}, {100, 100});

    // Front covers x 0 to 200 and Child -150 to -50, both inside Back's -200 to 200, so each point
    // below has one right answer.
    EXPECT_EQ(canvas->Raycast(At(150, 0)), front);
    EXPECT_EQ(canvas->Raycast(At(-100, 0)), child);
    EXPECT_EQ(canvas->Raycast(At(-150, 150)), back);
    EXPECT_EQ(canvas->Raycast(At(500, 0)), nullptr);

    // Moving the back panel last puts it, and its child, over the front one.
    back->GetNode()->SetAsLastSibling();
    EXPECT_EQ(canvas->Raycast(At(150, 0)), back);
}

TEST_F(UIHitTest, RotationTurnsTheTouchableArea) {
    UIGraphic* bar = Box(Root(), "Bar", {0, 0}, {400, 40});
    EXPECT_EQ(canvas->Raycast(At(150, 0)), bar);
    EXPECT_EQ(canvas->Raycast(At(0, 150)), nullptr);
    bar->GetNode()->LocalRotation = 90;
    EXPECT_EQ(canvas->Raycast(At(150, 0)), nullptr);
    EXPECT_EQ(canvas->Raycast(At(0, 150)), bar);
}

TEST_F(UIHitTest, ClipsHideTouchesOutsideAndIntersect) {
    UIGraphic* view = Box(Root(), "View", {0, 0}, {200, 200});
    view->GetNode()->AddComponent<UIClip>();
    UIGraphic* inner = Box(view->GetNode(), "Inner", {0, 0}, {200, 100});
    inner->GetNode()->AddComponent<UIClip>();
    // Wide is 1000 across and covers all three points below, so the clips alone decide whether it
    // is hit.
    UIGraphic* wide = Box(inner->GetNode(), "Wide", {0, 0}, {1000, 1000});

    EXPECT_EQ(canvas->Raycast(At(50, 20)), wide);
    // Inside the outer clip but outside the inner one: the view itself takes it.
    EXPECT_EQ(canvas->Raycast(At(50, 80)), view);
    // Outside both: the oversized child does not reach past its clips.
    EXPECT_EQ(canvas->Raycast(At(300, 0)), nullptr);
}

TEST_F(UIHitTest, CanvasGroupsGateTouches) {
    UIGraphic* back = Box(Root(), "Back", {0, 0}, {400, 400});
    UIGraphic* front = Box(Root(), "Front", {0, 0}, {200, 200});
    UICanvasGroup* group = front->GetNode()->AddComponent<UICanvasGroup>();

    // Starts false so that the true below has to come from the call.
    bool interactable = false;
    EXPECT_EQ(canvas->Raycast(At(0, 0), &interactable), front);
    EXPECT_TRUE(interactable);

    // A faded element still blocks what is behind it.
    group->Alpha = 0;
    EXPECT_EQ(canvas->Raycast(At(0, 0)), front);

    group->Interactable = false;
    EXPECT_EQ(canvas->Raycast(At(0, 0), &interactable), front);
    EXPECT_FALSE(interactable);

    group->BlocksRaycasts = false;
    // The flag describes the graphic returned: Back is interactable, whatever the skipped group
    // says.
    EXPECT_EQ(canvas->Raycast(At(0, 0), &interactable), back);
    EXPECT_TRUE(interactable);
}

TEST_F(UIHitTest, InactiveDisabledAndNonTargetsAreSkipped) {
    UIGraphic* back = Box(Root(), "Back", {0, 0}, {400, 400});
    UIGraphic* front = Box(Root(), "Front", {0, 0}, {200, 200});
    // Each state is undone before the next is tried, so one cause at a time makes Front step
    // aside; destroying comes last because nothing here brings the node back.
    front->RaycastTarget = false;
    EXPECT_EQ(canvas->Raycast(At(0, 0)), back);
    front->RaycastTarget = true;
    front->SetEnabled(false);
    EXPECT_EQ(canvas->Raycast(At(0, 0)), back);
    front->SetEnabled(true);
    front->GetNode()->SetActive(false);
    EXPECT_EQ(canvas->Raycast(At(0, 0)), back);
    front->GetNode()->SetActive(true);
    front->GetNode()->Destroy();
    EXPECT_EQ(canvas->Raycast(At(0, 0)), back);
    EXPECT_TRUE(canvas->IsOverUI(canvas->CanvasToScreen(At(0, 0))));
    EXPECT_FALSE(canvas->IsOverUI(canvas->CanvasToScreen(At(900, 0))));
}

TEST_F(UIHitTest, ZeroScaleTakesNoTouch) {
    UIGraphic* g = Box(Root(), "Flat", {0, 0}, {200, 200});
    // A zero scale has no inverse, so a canvas point cannot be turned into the box's own space;
    // the result has to be no hit, even at the very centre.
    g->GetNode()->LocalScale = {0, 0, 1};
    EXPECT_EQ(canvas->Raycast(At(0, 0)), nullptr);
}

}  // namespace
}  // namespace Ovalisk::Platform
