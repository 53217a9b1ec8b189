/*
 * Drives a scroll view with drags and wheel turns and checks where its content comes to rest.
 * Input moves the content's AnchoredPosition.Y, which is 0 at the top and 600 at the bottom;
 * frames then let it glide on or spring back, so the tests step frames and watch Y and the
 * velocity. The last test checks the stretch past an end by itself, without a scene.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Scene.h"
#include "platform/UIClip.h"
#include "platform/UIEventSystem.h"
#include "platform/UIGraphic.h"
#include "platform/UIScrollView.h"
#include "tests/support/UIPointer.h"

namespace Ovalisk::Platform {
namespace {

// A 400 x 400 viewport at the canvas centre scrolling a content 1000 units high.
class UIScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIRect* view = UIRect::Create(pointer.Canvas->GetNode(), "View");
        view->SizeDelta = {400, 400};
        view->GetNode()->AddComponent<UIGraphic>();
        view->GetNode()->AddComponent<UIClip>();
        scroll = view->GetNode()->AddComponent<UIScrollView>();
        content = UIRect::Create(view->GetNode(), "Content");
        // Anchors and pivot sit on the top edge, so Y 0 shows the top of the content, a larger Y
        // moves it up, and the end is at 1000 - 400 = 600.
        content->AnchorMin = {0, 1};
        content->AnchorMax = {1, 1};
        content->Pivot = {0.5f, 1};
        content->SizeDelta = {0, 1000};
        scroll->SetContent(content);
    }

    float Y() const { return content->AnchoredPosition.Y; }
    static Vec2 At(float dx, float dy) { return {1200 + dx, 540 + dy}; }

    // Drags from the centre by `dy` in `steps` frames and keeps the finger down.
    void DragBy(float dy, int steps) {
        pointer.MouseDown(At(0, 0));
        pointer.Frame();
        for (int i = 1; i <= steps; ++i) {
            // DragBy(200, 4) visits 50, 100, 150 and 200, with a frame for each, so the view sees
            // a movement and not one jump.
            pointer.MouseMove(At(0, dy * static_cast<float>(i) / static_cast<float>(steps)));
            pointer.Frame();
        }
    }

    Scene scene;
    Testing::UIPointer pointer{scene};
    UIScrollView* scroll = nullptr;
    UIRect* content = nullptr;
};

TEST_F(UIScrollViewTest, PullingPastTheTopStretchesAndSpringsBack) {
    DragBy(-150, 5);
    // The content follows the finger only part of the way past its end.
    EXPECT_LT(Y(), -10);
    EXPECT_GT(Y(), -150 + 40);
    pointer.MouseUp(At(0, -150));
    pointer.Frame();
    float last = Y();
    // Each frame may only bring the content closer to 0, never past it, and after the 60th it must
    // have stopped.
    for (int i = 0; i < 60; ++i) {
        pointer.Frame();
        EXPECT_GE(Y(), last - 1e-4) << "frame " << i;
        EXPECT_LE(Y(), 1e-4) << "springs back without passing the end";
        last = Y();
    }
    EXPECT_NEAR(Y(), 0, 1e-3);
    EXPECT_FLOAT_EQ(scroll->Velocity(), 0);
}

TEST_F(UIScrollViewTest, ReleasedFlingGlidesOnAndSlowsDown) {
    DragBy(200, 4);
    float atRelease = Y();
    // The drag starts once the finger has moved past the threshold.
    EXPECT_GT(atRelease, 100);
    pointer.MouseUp(At(0, 200));
    pointer.Frame();
    EXPECT_GT(scroll->Velocity(), 0);
    float speed = scroll->Velocity();
    float last = Y();
    for (int i = 0; i < 10; ++i) {
        pointer.Frame();
        EXPECT_GT(Y(), last);
        EXPECT_LT(scroll->Velocity(), speed);
        speed = scroll->Velocity();
        last = Y();
    }
    // In the end it rests inside its range: at most 600 units scrolled.
    for (int i = 0; i < 600; ++i) pointer.Frame();
    EXPECT_GT(Y(), atRelease);
    EXPECT_LE(Y(), 600 + 1e-3);
    EXPECT_FLOAT_EQ(scroll->Overshoot(), 0);
}

TEST_F(UIScrollViewTest, WithoutInertiaTheContentStopsAtRelease) {
    scroll->Inertia = false;
    DragBy(200, 4);
    pointer.MouseUp(At(0, 200));
    pointer.Frame();
    // Read after the frame that handles the release, so the ten frames below would show any
    // leftover speed.
    float atRelease = Y();
    for (int i = 0; i < 10; ++i) pointer.Frame();
    EXPECT_FLOAT_EQ(Y(), atRelease);
}

TEST_F(UIScrollViewTest, WheelScrollsThroughSdlAndStopsAtTheEnds) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // The wheel event below is given no position, so the mouse has to be over the view beforehand.
    pointer.MouseMove(At(0, 0));
    auto wheel = [&](int notches) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = notches;
        e.wheel.preciseY = static_cast<float>(notches);
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        SDL_PushEvent(&e);
        // SDL_PushEvent runs the event watches before it queues the event; the flush then takes it
        // out of the queue, so the scroll has to come from what was seen during the push.
        SDL_FlushEvent(SDL_MOUSEWHEEL);
        pointer.Frame();
    };
    const float step = pointer.Canvas->Events().WheelStep;
    wheel(-2);  // towards the user: further down the list
    EXPECT_FLOAT_EQ(Y(), 2 * step);
    wheel(1);
    EXPECT_FLOAT_EQ(Y(), step);
    // Five notches from one step down would lead to -4 steps; the wheel stops at the end without
    // stretching.
    wheel(5);
    EXPECT_FLOAT_EQ(Y(), 0);
    wheel(-100);
    EXPECT_FLOAT_EQ(Y(), 600);
    // A view with its own wheel sensitivity moves by it, not by the event system's step.
    scroll->WheelSensitivity = 40;
    wheel(3);
    EXPECT_FLOAT_EQ(Y(), 600 - 3 * 40);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// 1 is the top and 0 the bottom, so Y is (1 - position) * 600.
TEST_F(UIScrollViewTest, NormalizedPositionRunsFromTopToBottom) {
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition(), 1);
    scroll->SetNormalizedPosition(0);
    EXPECT_FLOAT_EQ(Y(), 600);
    scroll->SetNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(Y(), 300);
}

TEST_F(UIScrollViewTest, ShortContentRestsAtTheTop) {
    content->SizeDelta = {0, 100};
    content->AnchoredPosition.Y = 50;
    // Content shorter than the view has no range, so 0 is its only place to rest; -50 is what
    // takes Y from 50 back there.
    EXPECT_FLOAT_EQ(scroll->Overshoot(), -50);
    for (int i = 0; i < 60; ++i) pointer.Frame();
    EXPECT_NEAR(Y(), 0, 1e-3);
}

TEST(UIScrollRubberTest, StretchGrowsSlowerThanTheFingerAndNeverPastTheView) {
    struct Case {
        float Over, View, Expected;
    };
    // The sign follows the pull. A pull of 100 shows as about 48, a huge one nears the view's 400
    // without reaching it, and a view of size 0 gives 0.
    const Case cases[] = {
        {0, 400, 0}, {100, 400, 48.3516f}, {-100, 400, -48.3516f}, {1e6f, 400, 399.7f}, {50, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(UIScrollView::RubberDelta(c.Over, c.View), c.Expected, 0.1f) << c.Over << " " << c.View;
    }
}

}  // namespace
}  // namespace Ovalisk::Platform
