/*
 * Feeds mouse, finger and wheel input to a canvas and checks which element hears which event, and
 * in what order. A test lays out elements, gives input at points measured from the canvas centre
 * and runs a frame to have it delivered; recorders on the elements append to one shared log. The
 * log is compared whole, so an extra or reordered event fails as surely as a missing one. The
 * wheel test sums deltas instead and runs no frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Scene.h"
#include "platform/UICanvasGroup.h"
#include "platform/UIEvents.h"
#include "platform/UIGraphic.h"
#include "tests/support/UIPointer.h"

namespace Ovalisk::Platform {
namespace {

// Writes every event it gets into a shared log as "<name>:<kind>".
class Recorder : public UIPointerHandler {
public:
    // The mask goes to the base class and is not checked here: the overrides log whatever arrives,
    // so an event of a kind not asked for would show up in the log.
    Recorder(std::vector<std::string>& log, std::string name, uint32_t kinds)
        : UIPointerHandler(kinds), _log(log), _name(std::move(name)) {}

    void OnPointerDown(const UIPointerEvent&) override { Put("down"); }
    void OnPointerUp(const UIPointerEvent&) override { Put("up"); }
    void OnPointerClick(const UIPointerEvent&) override { Put("click"); }
    void OnPointerEnter(const UIPointerEvent&) override { Put("enter"); }
    void OnPointerExit(const UIPointerEvent&) override { Put("exit"); }
    void OnBeginDrag(const UIPointerEvent&) override { Put("begindrag"); }
    void OnDrag(const UIPointerEvent& e) override {
        Put("drag");
        DragDelta.Y += e.Delta.Y;
    }
    void OnEndDrag(const UIPointerEvent&) override { Put("enddrag"); }

    Vec2 DragDelta;

private:
    void Put(const char* kind) { _log.push_back(_name + ":" + kind); }
    std::vector<std::string>& _log;
    std::string _name;
};

constexpr uint32_t PressKinds = UIPointerKind::Down | UIPointerKind::Up | UIPointerKind::Click;
constexpr uint32_t HoverKinds = UIPointerKind::Enter | UIPointerKind::Exit;
constexpr uint32_t DragKinds = UIPointerKind::BeginDrag | UIPointerKind::Drag | UIPointerKind::EndDrag;

class UIEventsTest : public ::testing::Test {
protected:
    // With kinds at 0 the element gets a graphic but no recorder, so it can be hit but handles
    // nothing itself.
    Node* Element(Node* parent, const char* name, Vec2 pos, Vec2 size, uint32_t kinds) {
        UIRect* r = UIRect::Create(parent, name);
        r->SizeDelta = size;
        r->AnchoredPosition = pos;
        r->GetNode()->AddComponent<UIGraphic>();
        if (kinds) r->GetNode()->AddComponent<Recorder>(log, name, kinds);
        return r->GetNode();
    }
    static Vec2 At(float dx, float dy) { return {1200 + dx, 540 + dy}; }

    Scene scene;
    // Built from scene, so it has to stay declared after it: members are initialised in
    // declaration order.
    Testing::UIPointer pointer{scene};
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(UIEventsTest, MousePressAndReleaseOnTheElementClicks) {
    Element(pointer.Canvas->GetNode(), "B", {0, 0}, {200, 100}, PressKinds);
    pointer.MouseDown(At(10, 10));
    pointer.Frame();
    EXPECT_EQ(log, (Log{"B:down"}));
    pointer.MouseUp(At(20, 10));
    pointer.Frame();
    EXPECT_EQ(log, (Log{"B:down", "B:up", "B:click"}));
    // The mouse is still over B, but once released it no longer counts as an active pointer.
    EXPECT_EQ(pointer.Canvas->Events().ActivePointers(), 0u);
}

TEST_F(UIEventsTest, PressAndReleaseWithinOneFrameStillClicks) {
    Element(pointer.Canvas->GetNode(), "B", {0, 0}, {200, 100}, PressKinds);
    pointer.MouseDown(At(0, 0));
    pointer.MouseUp(At(0, 0));
    pointer.Frame();
    // With a second frame the test holds whether the two events go out in one frame or in two.
    pointer.Frame();
    EXPECT_EQ(log, (Log{"B:down", "B:up", "B:click"}));
}

TEST_F(UIEventsTest, ReleasingElsewhereDoesNotClick) {
    Element(pointer.Canvas->GetNode(), "B", {0, 0}, {200, 100}, PressKinds | HoverKinds);
    pointer.MouseDown(At(0, 0));
    pointer.Frame();
    pointer.MouseMove(At(500, 0));
    pointer.Frame();
    pointer.MouseUp(At(500, 0));
    pointer.Frame();
    // The release still goes to B, which took the press, though the pointer is 500 units away and
    // B reaches only 100 to the side; just the click is lost.
    EXPECT_EQ(log, (Log{"B:enter", "B:down", "B:exit", "B:up"}));
}

TEST_F(UIEventsTest, MouseHoverEntersAndExitsWithoutAPress) {
    Element(pointer.Canvas->GetNode(), "A", {-300, 0}, {200, 200}, HoverKinds | PressKinds);
    Element(pointer.Canvas->GetNode(), "B", {300, 0}, {200, 200}, HoverKinds);
    pointer.MouseMove(At(-300, 0));
    pointer.Frame();
    pointer.Frame();  // resting on it sends nothing more
    pointer.MouseMove(At(300, 0));
    pointer.Frame();
    EXPECT_EQ(log, (Log{"A:enter", "A:exit", "B:enter"}));
    // Only the log is emptied; the mouse still hovers over B, so the next part starts with B:exit.
    log.clear();
    // Pressing and releasing where the mouse already hovers neither enters nor exits again.
    pointer.MouseMove(At(-300, 0));
    pointer.Frame();
    pointer.Tap(At(-300, 0));
    EXPECT_EQ(log, (Log{"B:exit", "A:enter", "A:down", "A:up", "A:click"}));
}

TEST_F(UIEventsTest, EventsBubbleToTheNearestHandlerOfTheirKind) {
    Node* panel = Element(pointer.Canvas->GetNode(), "Panel", {0, 0}, {600, 400}, PressKinds);
    Element(panel, "Label", {0, 0}, {100, 50}, 0);
    // The label is topmost at the centre but has no handler, so each event climbs to the panel and
    // is logged there once.
    pointer.Tap(At(0, 0));
    EXPECT_EQ(log, (Log{"Panel:down", "Panel:up", "Panel:click"}));
}

TEST_F(UIEventsTest, FingersAreSeparatePointers) {
    Element(pointer.Canvas->GetNode(), "L", {-300, 0}, {200, 200}, PressKinds);
    Element(pointer.Canvas->GetNode(), "R", {300, 0}, {200, 200}, PressKinds);
    pointer.FingerDown(1, At(-300, 0));
    pointer.FingerDown(2, At(300, 0));
    pointer.Frame();
    EXPECT_EQ(pointer.Canvas->Events().ActivePointers(), 2u);
    // The fingers lift in the opposite order to the presses, so matching an up to the oldest press
    // would log L here instead of R.
    pointer.FingerUp(2, At(300, 0));
    pointer.Frame();
    pointer.FingerUp(1, At(-300, 0));
    pointer.Frame();
    EXPECT_EQ(log, (Log{"L:down", "R:down", "R:up", "R:click", "L:up", "L:click"}));
}

TEST_F(UIEventsTest, DragTakenByTheListCancelsTheButtonsPress) {
    Node* list = Element(pointer.Canvas->GetNode(), "List", {0, 0}, {600, 600}, DragKinds);
    Element(list, "Btn", {0, 0}, {200, 100}, PressKinds);
    pointer.MouseDown(At(0, 0));
    pointer.Frame();
    pointer.MouseMove(At(0, 4));  // under the threshold: still a press
    pointer.Frame();
    EXPECT_EQ(log, (Log{"Btn:down"}));
    pointer.MouseMove(At(0, 30));
    pointer.Frame();
    pointer.MouseMove(At(0, 40));
    pointer.Frame();
    pointer.MouseUp(At(0, 40));
    pointer.Frame();
    // The move to 30 crosses the threshold and sends three events in one frame: the list begins
    // its drag, the button gets an up without a click, then the list gets its first drag. The
    // later release only ends the drag.
    EXPECT_EQ(log, (Log{"Btn:down", "List:begindrag", "Btn:up", "List:drag", "List:drag", "List:enddrag"}));
    // The sum is 26 + 10 = 36: the 4 units moved before the drag began are left out.
    auto* recorder = list->GetComponent<Recorder>();
    // Deltas run from the pointer's previous position: 4 -> 30, then 30 -> 40.
    EXPECT_FLOAT_EQ(recorder->DragDelta.Y, 36);
}

TEST_F(UIEventsTest, NonInteractableGroupSwallowsTouches) {
    Element(pointer.Canvas->GetNode(), "Under", {0, 0}, {800, 800}, PressKinds);
    Node* top = Element(pointer.Canvas->GetNode(), "Top", {0, 0}, {200, 200}, PressKinds);
    // The hit stops at Top and is then dropped, so neither element hears it. Turning off
    // BlocksRaycasts below lets it through to Under, although the group is still not interactable.
    top->AddComponent<UICanvasGroup>()->Interactable = false;
    pointer.Tap(At(0, 0));
    EXPECT_TRUE(log.empty());
    top->GetComponent<UICanvasGroup>()->BlocksRaycasts = false;
    pointer.Tap(At(0, 0));
    EXPECT_EQ(log, (Log{"Under:down", "Under:up", "Under:click"}));
}

TEST_F(UIEventsTest, DestroyingThePressedElementMidPressIsSafe) {
    Node* b = Element(pointer.Canvas->GetNode(), "B", {0, 0}, {200, 100}, PressKinds);
    pointer.MouseDown(At(0, 0));
    pointer.Frame();
    b->Destroy();
    // A frame passes with the mouse held and its element gone, then comes the release; neither may
    // add to the log.
    pointer.Frame();
    pointer.MouseUp(At(0, 0));
    pointer.Frame();
    EXPECT_EQ(log, (Log{"B:down"}));
}

TEST_F(UIEventsTest, WheelReachesTheScrollHandlerUnderTheMouse) {
    struct Wheel : UIPointerHandler {
        Wheel() : UIPointerHandler(static_cast<uint32_t>(UIPointerKind::Scroll)) {}
        void OnScroll(const UIPointerEvent& e) override { Total += e.Delta.Y; }
        float Total = 0;
    };
    UIRect* r = UIRect::Create(pointer.Canvas->GetNode(), "List");
    r->SizeDelta = {400, 400};
    r->GetNode()->AddComponent<UIGraphic>();
    auto* wheel = r->GetNode()->AddComponent<Wheel>();
    pointer.MouseMove(At(0, 0));
    // No frame runs before the check, so the handler must have been called by the time Wheel
    // returns. Two notches arrive as a Delta.Y of minus two steps.
    pointer.Canvas->Events().Wheel(pointer.Screen(At(0, 0)), 2);
    EXPECT_FLOAT_EQ(wheel->Total, -2 * pointer.Canvas->Events().WheelStep);
    pointer.Canvas->Events().Wheel(pointer.Screen(At(900, 0)), 1);
    EXPECT_FLOAT_EQ(wheel->Total, -2 * pointer.Canvas->Events().WheelStep);
}

}  // namespace
}  // namespace Ovalisk::Platform
