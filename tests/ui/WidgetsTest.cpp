/*
 * Drives the button, press relay and toggle widgets the way a user would, with simulated mouse
 * events on a canvas. A test queues a mouse action, steps one or more frames so that the widgets
 * see it, then checks callbacks, scale, opacity or knob position. Buttons and the relay need only
 * the pointer's frames, while the toggle also needs Anim::Update, since its switch is animated by
 * tweens. The tween list is shared by all tests, so the fixture empties it before and after each
 * one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Scene.h"
#include "platform/UICanvasGroup.h"
#include "platform/UIGraphic.h"
#include "platform/UIImage.h"
#include "tests/support/UIPointer.h"
#include "ui/Anim.h"
#include "ui/DesignBox.h"
#include "ui/DesignButton.h"
#include "ui/HitArea.h"
#include "ui/PressRelay.h"
#include "ui/ToggleView.h"
#include "ui/UIFactory.h"

namespace Ovalisk::UI {
namespace {

using Platform::Node;
using Platform::UIRect;
using Platform::Vec2;

class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override { Anim::Clear(); }
    void TearDown() override { Anim::Clear(); }

    // Makes a node with a rectangle but no graphic, so a widget must bring its own touch area.
    // Position comes before size here, the reverse of UIFactory::Rect.
    Node* Plain(Node* parent, const char* name, Vec2 pos, Vec2 size) {
        return UIFactory::Rect(parent, name, size, pos)->GetNode();
    }
    Node* Root() { return pointer.Canvas->GetNode(); }
    // Turns an offset from the canvas centre into a pointer position, so tests can use the same
    // numbers as for placing nodes.
    static Vec2 At(float dx, float dy) { return {1200 + dx, 540 + dy}; }
    // A frame of the shell: the scene (input, components), then the tweens.
    void Frame(float dt = 1.0f / 60) {
        // Input goes first so that a tween started by a click gets its first step in the same
        // frame.
        pointer.Frame(dt);
        Anim::Update(dt);
    }

    // The scene must be declared before the pointer, which is built from it and has to be
    // destroyed first.
    Platform::Scene scene;
    Platform::Testing::UIPointer pointer{scene};
};

TEST_F(WidgetsTest, ButtonClicksThroughThePointerPathAndShrinksWhilePressed) {
    Node* node = Plain(Root(), "Btn", {0, 0}, {300, 120});
    int clicks = 0;
    DesignButton* button = DesignButton::Make(node, [&] { ++clicks; });
    ASSERT_NE(node->GetComponent<HitArea>(), nullptr) << "a bare node gets a touch area";

    pointer.MouseDown(At(0, 0));
    // Thirty frames let the scale settle within the tolerance. The test never calls Anim::Update
    // here, so the shrinking must not depend on it.
    for (int i = 0; i < 30; ++i) pointer.Frame();
    EXPECT_NEAR(node->LocalScale.X, DesignButton::PressedScale, 1e-3);
    // Holding the button down is not a click; the action runs on release.
    EXPECT_EQ(clicks, 0);
    pointer.MouseUp(At(0, 0));
    pointer.Frame();
    EXPECT_EQ(clicks, 1);
    for (int i = 0; i < 30; ++i) pointer.Frame();
    EXPECT_NEAR(node->LocalScale.X, 1, 1e-3);
    EXPECT_NEAR(button->CurrentScale(), 1, 1e-3);
}

TEST_F(WidgetsTest, ButtonKeepsItsDesignScale) {
    Node* node = Plain(Root(), "Btn", {0, 0}, {300, 120});
    // The scale is set before Make, so the button must treat 2 as its resting size: pressing
    // multiplies it, and release returns to 2, not 1.
    node->LocalScale = {2, 2, 1};
    DesignButton::Make(node, [] {});
    pointer.MouseDown(At(0, 0));
    for (int i = 0; i < 30; ++i) pointer.Frame();
    EXPECT_NEAR(node->LocalScale.X, 2 * DesignButton::PressedScale, 1e-3);
    pointer.MouseUp(At(0, 0));
    for (int i = 0; i < 30; ++i) pointer.Frame();
    EXPECT_NEAR(node->LocalScale.X, 2, 1e-3);
}

TEST_F(WidgetsTest, SecondMakeReplacesTheActionOnOneButton) {
    Node* node = Plain(Root(), "Btn", {0, 0}, {300, 120});
    auto* image = node->AddComponent<Platform::UIImage>();
    // Turned off first, so that the check below can only pass if Make switches it on.
    image->RaycastTarget = false;
    std::vector<int> log;
    DesignButton* first = DesignButton::Make(node, [&] { log.push_back(1); });
    DesignButton* second = DesignButton::Make(node, [&] { log.push_back(2); });
    EXPECT_EQ(first, second);
    EXPECT_TRUE(image->RaycastTarget) << "an existing graphic is made to take touches";
    EXPECT_EQ(node->GetComponent<HitArea>(), nullptr);
    pointer.Tap(At(0, 0));
    // One tap logs only the second action: a repeated Make replaces the callback and does not add
    // to it.
    EXPECT_EQ(log, (std::vector<int>{2}));
    EXPECT_EQ(DesignButton::Make(nullptr, [] {}), nullptr);
}

TEST_F(WidgetsTest, DisabledButtonShowsFadedAndIgnoresPresses) {
    Node* node = Plain(Root(), "Btn", {0, 0}, {300, 120});
    int clicks = 0;
    DesignButton* button = DesignButton::Make(node, [&] { ++clicks; });
    button->SetInteractable(false);
    EXPECT_FLOAT_EQ(node->GetComponent<Platform::UICanvasGroup>()->Alpha, DesignButton::DisabledAlpha);
    pointer.MouseDown(At(0, 0));
    for (int i = 0; i < 10; ++i) pointer.Frame();
    // Exact equality is meant: a disabled button must not begin to shrink at all, even after ten
    // frames of holding.
    EXPECT_EQ(node->LocalScale.X, 1);
    // The press ends while the button is still disabled, so the single click counted at the end
    // belongs to the later tap.
    pointer.MouseUp(At(0, 0));
    pointer.Frame();
    EXPECT_EQ(clicks, 0);
    button->SetInteractable(true);
    EXPECT_FLOAT_EQ(node->GetComponent<Platform::UICanvasGroup>()->Alpha, 1);
    pointer.Tap(At(0, 0));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsTest, PressRelayReportsOneUpPerPress) {
    Node* node = Plain(Root(), "Hold", {0, 0}, {300, 120});
    node->AddComponent<HitArea>();
    auto* relay = node->AddComponent<PressRelay>();
    std::vector<std::string> log;
    relay->Down = [&] { log.push_back("down"); };
    relay->Up = [&] { log.push_back("up"); };
    pointer.Tap(At(0, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
    // Sliding off the node ends the press there.
    pointer.MouseDown(At(0, 0));
    pointer.Frame();
    // The node reaches only 150 units to the right of the centre, so 600 is well outside it.
    pointer.MouseMove(At(600, 0));
    pointer.Frame();
    EXPECT_EQ(log.back(), "up");
    pointer.MouseUp(At(600, 0));
    pointer.Frame();
    // The release outside adds no second "up", because sliding off has already ended the press.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "down", "up"}));
}

class ToggleViewTest : public WidgetsTest {
protected:
    // Builds two inactive templates whose knobs sit at opposite ends, +40 for on and -40 for off,
    // and a slot with a DesignBox and a placeholder child, both of which the toggle has to turn
    // off.
    void SetUp() override {
        WidgetsTest::SetUp();
        templates = Plain(Root(), "Templates", {0, 400}, {10, 10});
        onTpl = Plain(templates, "On", {0, 0}, {160, 80});
        UIFactory::Rect(onTpl, "Knob", {60, 60}, {40, 0});
        offTpl = Plain(templates, "Off", {0, 0}, {160, 80});
        UIFactory::Rect(offTpl, "Knob", {60, 60}, {-40, 0});
        templates->SetActive(false);
        slot = Plain(Root(), "Slot", {0, 0}, {160, 80});
        slot->AddComponent<DesignBox>();
        placeholder = Plain(slot, "Placeholder", {0, 0}, {10, 10});
    }

    // Both lookups use their results unchecked, so call them only after a successful Create has
    // put the copies into the slot.
    Platform::UICanvasGroup* GroupOf(const char* name) {
        return slot->FindChild(name)->GetComponent<Platform::UICanvasGroup>();
    }
    Vec2 KnobOf(const char* name) {
        return UIRect::Of(slot->FindChild(name)->FindChild("Knob"))->AnchoredPosition;
    }

    Node *templates = nullptr, *onTpl = nullptr, *offTpl = nullptr, *slot = nullptr, *placeholder = nullptr;
};

TEST_F(ToggleViewTest, CreateShowsTheStateFromCopies) {
    std::vector<bool> changes;
    ToggleView* view = ToggleView::Create(slot, onTpl, offTpl, true, [&](bool v) { changes.push_back(v); });
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(slot->GetComponent<DesignBox>()->Enabled());
    EXPECT_FALSE(placeholder->ActiveSelf());
    Node* on = slot->FindChild("On");
    ASSERT_NE(on, nullptr);
    EXPECT_TRUE(on->ActiveSelf()) << "copies of inactive templates are shown";
    EXPECT_EQ(UIRect::Of(on)->AnchoredPosition, (Vec2{0, 0}));
    EXPECT_FLOAT_EQ(GroupOf("On")->Alpha, 1);
    EXPECT_FLOAT_EQ(GroupOf("Off")->Alpha, 0);
    EXPECT_EQ(KnobOf("On"), (Vec2{40, 0}));
    // The off template has its knob at -40, yet its copy shows +40: both knobs follow the state,
    // so they coincide while the copies cross-fade.
    EXPECT_EQ(KnobOf("Off"), (Vec2{40, 0}));
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(ToggleView::Create(slot, nullptr, offTpl, true, nullptr), nullptr);
}

TEST_F(ToggleViewTest, TapFlipsReportsAtOnceAndAnimatesFromTheOppositeEnd) {
    std::vector<bool> changes;
    ToggleView* view = ToggleView::Create(slot, onTpl, offTpl, false, [&](bool v) { changes.push_back(v); });
    pointer.MouseDown(At(0, 0));
    Frame();
    pointer.MouseUp(At(0, 0));
    Frame();
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    EXPECT_TRUE(view->State());
    // The click's own frame already steps the tween, but that first step shows time zero, so
    // nothing has moved yet although the state and the callback have.
    EXPECT_NEAR(GroupOf("On")->Alpha, 0, 1e-6) << "the switch starts fully off";
    // Each frame's step shows the time reached before that frame: two frames in, 0.107 s of 0.18.
    Anim::Update(0.09f);
    Anim::Update(0.09f);
    EXPECT_GT(GroupOf("On")->Alpha, 0.5f);
    EXPECT_LT(GroupOf("On")->Alpha, 1);
    // Twenty steps of 0.02 s make 0.4 s, well past the 0.18 s the switch takes.
    for (int i = 0; i < 20; ++i) Anim::Update(0.02f);
    EXPECT_FLOAT_EQ(GroupOf("On")->Alpha, 1);
    EXPECT_FLOAT_EQ(GroupOf("Off")->Alpha, 0);
    EXPECT_EQ(KnobOf("Off"), (Vec2{40, 0}));

    view->Set(true);
    EXPECT_EQ(changes.size(), 1u) << "setting the same state does nothing";
    view->Set(false);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    // No tween step has run since Set(false), so the picture still shows the on state while the
    // change is already reported.
    EXPECT_FLOAT_EQ(GroupOf("On")->Alpha, 1);
    for (int i = 0; i < 20; ++i) Anim::Update(0.02f);
    EXPECT_FLOAT_EQ(GroupOf("On")->Alpha, 0);
    EXPECT_EQ(KnobOf("On"), (Vec2{-40, 0}));
}

TEST_F(ToggleViewTest, HitRootTakesThePress) {
    Node* row = Plain(Root(), "Row", {0, -300}, {800, 100});
    std::vector<bool> changes;
    ToggleView::Create(
        slot, onTpl, offTpl, true, [&](bool v) { changes.push_back(v); }, row);
    // The slot is under this tap, but with a hit root given it no longer reacts itself.
    pointer.Tap(At(0, 0));
    EXPECT_TRUE(changes.empty());
    // The row spans 400 units to each side and y from -350 to -250, so this hits it far from the
    // slot.
    pointer.Tap(At(300, -300));
    EXPECT_EQ(changes, (std::vector<bool>{false}));
}

}  // namespace
}  // namespace Ovalisk::UI
