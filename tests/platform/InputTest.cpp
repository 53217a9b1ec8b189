/*
 * Drives Input with synthetic SDL events and checks what it reports for each frame, where one Poll
 * stands for one frame. A test pushes events through the fixture's helpers, calls Poll, then reads
 * the touches and the per-frame flags. Mouse and fingers share one list of touches, each with an
 * id, a phase and a position in drawable pixels. A pointer that ends stays in the list for the
 * frame that reports it and is gone after the next Poll, so the number of Poll calls between
 * checks matters.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/Input.h"

namespace Ovalisk::Platform {
namespace {

// Events go through SDL's real queue (SDL_PushEvent, then Input::Poll), as they do in the game.
class InputTest : public ::testing::Test {
protected:
    // SDL's event queue has to be running before anything can be pushed, and the suite shares one
    // start and one matching quit.
    static void SetUpTestSuite() { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    // GoogleTest builds a new fixture, and so a new Input, for each test, but the SDL queue
    // belongs to the whole process. Without the flush, events left over from one test would reach
    // the next one's first Poll.
    void SetUp() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // A 1000x500 drawable on a high-DPI window of 500x250 points.
        _input.SetScreen(1000, 500, {2, 2});
    }

    // SDL_PushEvent copies the event, so a local one is enough. It returns 1 when the event was
    // queued and 0 when a filter dropped it. A failed ASSERT leaves only this helper, and the test
    // itself runs on.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so motion and button events must be filled through their own
        // members. Positions are in window points, which Input scales by 2 here.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        Push(e);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, so they scale by the
    // drawable size: 0.25 and 0.5 become 250 and 250 on the 1000x500 screen.
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    static void Key(SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        Push(e);
    }
    static void Window(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        Push(e);
    }

    // Phases of the pointer `id` this frame; Ended with nothing when it is gone.
    std::optional<TouchPhase> PhaseOf(int64_t id) const {
        const Touch* t = _input.Find(id);
        return t ? std::optional(t->Phase) : std::nullopt;
    }

    Input _input;
};

TEST_F(InputTest, MouseIsFingerMinusOneThroughItsPhasesInDrawablePixels) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    _input.Poll();
    ASSERT_EQ(_input.Touches().size(), 1u);
    EXPECT_EQ(_input.Touches()[0].FingerId, Input::MouseFinger);
    EXPECT_EQ(_input.Touches()[0].Phase, TouchPhase::Began);
    EXPECT_EQ(_input.Touches()[0].Position, (Vec2{20, 40}));
    EXPECT_TRUE(_input.MouseWentDown());
    // The mouse appears among the touches but is not counted as a finger.
    EXPECT_EQ(_input.FingerCount(), 0);

    Mouse(SDL_MOUSEMOTION, 30, 25);
    _input.Poll();
    EXPECT_EQ(PhaseOf(-1), TouchPhase::Moved);
    EXPECT_EQ(_input.Find(-1)->Position, (Vec2{60, 50}));
    EXPECT_FALSE(_input.MouseWentDown());
    EXPECT_TRUE(_input.MouseHeld());

    // No event was pushed for this frame, so the held pointer goes from Moved to Stationary.
    _input.Poll();
    EXPECT_EQ(PhaseOf(-1), TouchPhase::Stationary);

    Mouse(SDL_MOUSEBUTTONUP, 31, 26);
    _input.Poll();
    EXPECT_EQ(PhaseOf(-1), TouchPhase::Ended);
    EXPECT_EQ(_input.Find(-1)->Position, (Vec2{62, 52}));
    EXPECT_TRUE(_input.MouseWentUp());

    _input.Poll();
    EXPECT_TRUE(_input.Touches().empty());
    // Hovering moves the pointer without making a touch.
    Mouse(SDL_MOUSEMOTION, 100, 100);
    _input.Poll();
    EXPECT_TRUE(_input.Touches().empty());
    EXPECT_EQ(_input.MousePosition(), (Vec2{200, 200}));
}

// Both events are waiting at the first Poll, yet a pointer shows one phase per frame. Began is
// reported first and the end is held back for the second Poll, which gets no new events. Otherwise
// code that looks for Began would miss a quick tap.
TEST_F(InputTest, TapWithinOneFrameStillShowsBeganThenEnded) {
    struct Case {
        bool Mouse;
        int64_t Id;
    };
    for (Case c : {Case{true, -1}, Case{false, 7}}) {
        if (c.Mouse) {
            Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
            Mouse(SDL_MOUSEBUTTONUP, 6, 6);
        } else {
            Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
            Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
        }
        _input.Poll();
        EXPECT_EQ(PhaseOf(c.Id), TouchPhase::Began);
        _input.Poll();
        EXPECT_EQ(PhaseOf(c.Id), TouchPhase::Ended);
        _input.Poll();
        EXPECT_EQ(PhaseOf(c.Id), std::nullopt);
    }
}

// A held pointer released (or cancelled) and pressed again between two frames: the old gesture
// still ends in that frame, before the new one begins, so a drag is never merged into the next.
TEST_F(InputTest, PressAgainInTheFrameOfAReleaseEndsTheOldPointerFirst) {
    struct Case {
        const char* Name;
        int64_t Id;
        TouchPhase End;
    };
    for (Case c : {Case{"mouse released", -1, TouchPhase::Ended}, Case{"finger lifted", 3, TouchPhase::Ended},
                   Case{"finger cancelled", 3, TouchPhase::Cancelled}}) {
        SCOPED_TRACE(c.Name);
        // Takes x as a fraction of the width, so that mouse and finger land on the same pixel and
        // share the expected positions. For 0.1 the mouse is at 50 points, doubled to 100, and the
        // finger at 0.1 * 1000 = 100. Both have y at 200, from 100 * 2 and 0.4 * 500.
        auto down = [&](float x) {
            if (c.Id == Input::MouseFinger) {
                Mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(x * 500), 100);
            } else {
                Finger(SDL_FINGERDOWN, c.Id, x, 0.4f);
            }
        };
        down(0.1f);
        _input.Poll();
        // The second Poll takes the pointer past Began, so the release below ends a gesture that
        // was already being held.
        _input.Poll();
        ASSERT_EQ(PhaseOf(c.Id), TouchPhase::Stationary);
        if (c.End == TouchPhase::Cancelled) {
            Window(SDL_WINDOWEVENT_FOCUS_LOST);
        } else if (c.Id == Input::MouseFinger) {
            Mouse(SDL_MOUSEBUTTONUP, 50, 100);
        } else {
            Finger(SDL_FINGERUP, c.Id, 0.1f, 0.4f);
        }
        down(0.9f);
        _input.Poll();
        // For this one frame the same id is in the list twice, so the entries are read by index
        // instead of through PhaseOf. The old one keeps its last position and does not jump to the
        // new press.
        ASSERT_EQ(_input.Touches().size(), 2u);
        EXPECT_EQ(_input.Touches()[0].FingerId, c.Id);
        EXPECT_EQ(_input.Touches()[0].Phase, c.End);
        EXPECT_EQ(_input.Touches()[0].Position, (Vec2{100, 200}));
        EXPECT_EQ(_input.Touches()[1].FingerId, c.Id);
        EXPECT_EQ(_input.Touches()[1].Phase, TouchPhase::Began);
        EXPECT_EQ(_input.Touches()[1].Position, (Vec2{900, 200}));

        _input.Poll();
        ASSERT_EQ(_input.Touches().size(), 1u);
        EXPECT_EQ(_input.Touches()[0].Phase, TouchPhase::Stationary);
        EXPECT_EQ(_input.Touches()[0].Position, (Vec2{900, 200}));
        // The cases share one Input, so the pointer is cleared before the next one: the first Poll
        // reports the cancel and the second drops the touch.
        Window(SDL_WINDOWEVENT_FOCUS_LOST);
        _input.Poll();
        _input.Poll();
        ASSERT_TRUE(_input.Touches().empty());
    }
}

TEST_F(InputTest, FingersKeepTheirIdsAndDownOrderIndependently) {
    // Finger 9 goes down before finger 4, so the list can only match if it keeps the order of the
    // presses and does not sort by id.
    Finger(SDL_FINGERDOWN, 9, 0.25f, 0.5f);
    Finger(SDL_FINGERDOWN, 4, 0.75f, 0.1f);
    _input.Poll();
    ASSERT_EQ(_input.Touches().size(), 2u);
    EXPECT_EQ(_input.Touches()[0].FingerId, 9);
    EXPECT_EQ(_input.Touches()[0].Position, (Vec2{250, 250}));
    EXPECT_EQ(_input.Touches()[1].FingerId, 4);
    EXPECT_EQ(_input.Touches()[1].Position, (Vec2{750, 50}));
    EXPECT_EQ(_input.FingerCount(), 2);

    Finger(SDL_FINGERMOTION, 4, 0.8f, 0.2f);
    Finger(SDL_FINGERUP, 9, 0.3f, 0.5f);
    _input.Poll();
    EXPECT_EQ(PhaseOf(9), TouchPhase::Ended);
    EXPECT_EQ(PhaseOf(4), TouchPhase::Moved);
    // Finger 9 is still listed as Ended in this frame but no longer counts as down.
    EXPECT_EQ(_input.FingerCount(), 1);
    _input.Poll();
    EXPECT_EQ(PhaseOf(9), std::nullopt);
    EXPECT_EQ(PhaseOf(4), TouchPhase::Stationary);
}

TEST_F(InputTest, LosingFocusCancelsEveryPointer) {
    Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f);
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    _input.Poll();
    // This finger goes down in the same frame as the focus loss. It must still show Began first,
    // so its cancel comes one Poll later than for the two pointers that were already held.
    Finger(SDL_FINGERDOWN, 2, 0.2f, 0.2f);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    _input.Poll();
    EXPECT_EQ(PhaseOf(1), TouchPhase::Cancelled);
    EXPECT_EQ(PhaseOf(-1), TouchPhase::Cancelled);
    EXPECT_EQ(PhaseOf(2), TouchPhase::Began);
    EXPECT_FALSE(_input.MouseHeld());
    _input.Poll();
    EXPECT_EQ(PhaseOf(2), TouchPhase::Cancelled);
    EXPECT_EQ(PhaseOf(1), std::nullopt);
    // The button's release after the cancel is no second end.
    Mouse(SDL_MOUSEBUTTONUP, 5, 5);
    _input.Poll();
    EXPECT_TRUE(_input.Touches().empty());
}

TEST_F(InputTest, MouseEventsSynthesisedFromTouchesAndOtherButtonsAreIgnored) {
    // SDL marks mouse events it makes from touches with this id. Accepting them would report one
    // finger twice, once under its own id and once as the mouse.
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT);
    _input.Poll();
    EXPECT_TRUE(_input.Touches().empty());
}

TEST_F(InputTest, WithoutMultiTouchOnlyTheFirstFingerCounts) {
    _input.MultiTouch = false;
    Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f);
    Finger(SDL_FINGERDOWN, 2, 0.2f, 0.2f);
    _input.Poll();
    EXPECT_EQ(_input.Touches().size(), 1u);
    EXPECT_EQ(_input.Touches()[0].FingerId, 1);
}

TEST_F(InputTest, EscapeIsTheBackKeyOncePerPress) {
    Key(SDLK_ESCAPE);
    _input.Poll();
    EXPECT_TRUE(_input.BackPressed());
    // A held key keeps sending key-down events marked as repeats. Counting them would go back
    // again and again for a single press.
    Key(SDLK_ESCAPE, true);
    _input.Poll();
    EXPECT_FALSE(_input.BackPressed());
    Key(SDLK_AC_BACK);
    _input.Poll();
    EXPECT_TRUE(_input.BackPressed());
    Key(SDLK_a);
    _input.Poll();
    EXPECT_FALSE(_input.BackPressed());
}

TEST_F(InputTest, ResizeAndQuitAreReported) {
    Window(SDL_WINDOWEVENT_SIZE_CHANGED);
    _input.Poll();
    EXPECT_TRUE(_input.Resized());
    EXPECT_FALSE(_input.QuitRequested());
    // A Poll without a new size event clears the flag, so each resize is reported for one frame.
    _input.Poll();
    EXPECT_FALSE(_input.Resized());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    _input.Poll();
    EXPECT_TRUE(_input.QuitRequested());
}

}  // namespace
}  // namespace Ovalisk::Platform
