/*
 * Folds the frame's events into a working list of pointers, _tracked, and copies it to _touches
 * for readers. BeginFrame first ages what the previous frame left; HandleEvent then changes the
 * working list and publishes it again. An end that arrives while a pointer still reports Began is
 * parked in Pending and comes out at the next BeginFrame. Events for a pointer that has already
 * ended are ignored.
 */
#include "platform/Input.h"

#include <SDL.h>

#include <algorithm>

namespace Ovalisk::Platform {

namespace {

bool IsOver(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
}

}  // namespace

void Input::BeginFrame() {
    // These have reported their end for a frame. A pointer with a parked end has shown only Began
    // so far and must stay.
    std::erase_if(_tracked, [](const Tracked& t) { return !t.Pending && IsOver(t.T.Phase); });
    for (Tracked& t : _tracked) {
        // A tap within one frame reads Began in frame 1 and Ended in frame 2, and is erased as
        // frame 3 begins.
        t.T.Phase = t.Pending.value_or(TouchPhase::Stationary);
        t.Pending.reset();
    }
    // These flags last one frame. _mouseHeld and _quit carry over, so they are not cleared here.
    _mouseDown = _mouseUp = false;
    _back = _resized = _background = _foreground = false;
    // Without this, a frame with no events would still show the previous frame's phases.
    Publish();
}

void Input::Poll() {
    BeginFrame();
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
}

void Input::SetScreen(int drawableWidth, int drawableHeight, Vec2 pixelScale) {
    // At least one pixel, so an empty drawable does not collapse finger positions to zero.
    _width = std::max(drawableWidth, 1);
    _height = std::max(drawableHeight, 1);
    _scale = pixelScale;
}

Vec2 Input::FromWindowPoints(float x, float y) const {
    return {x * _scale.X, y * _scale.Y};
}

void Input::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_FINGERDOWN:
            // SDL gives finger positions as fractions of the window: 0.5 across a drawable 1920
            // wide is x 960.
            Down(static_cast<int64_t>(event.tfinger.fingerId),
                 {event.tfinger.x * _width, event.tfinger.y * _height});
            break;
        case SDL_FINGERMOTION:
            Motion(static_cast<int64_t>(event.tfinger.fingerId),
                   {event.tfinger.x * _width, event.tfinger.y * _height});
            break;
        case SDL_FINGERUP:
            Up(static_cast<int64_t>(event.tfinger.fingerId),
               {event.tfinger.x * _width, event.tfinger.y * _height}, false);
            break;
        case SDL_MOUSEMOTION:
            // SDL can also send mouse events made from touches; taking them would report one
            // finger twice.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            _mouse = FromWindowPoints(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            if (_mouseHeld) Motion(MouseFinger, _mouse);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            _mouse = FromWindowPoints(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            if (!_mouseHeld) {
                _mouseHeld = _mouseDown = true;
                Down(MouseFinger, _mouse);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            _mouse = FromWindowPoints(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            // CancelAll clears _mouseHeld, so the real button release after a cancelled drag is
            // dropped here and sets no _mouseUp.
            if (_mouseHeld) {
                _mouseHeld = false;
                _mouseUp = true;
                Up(MouseFinger, _mouse, false);
            }
            break;
        case SDL_KEYDOWN:
            if (!event.key.repeat &&
                (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
                _back = true;
            }
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) _resized = true;
            // Focus moves elsewhere mid-gesture: nothing of it may count as a release.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelAll();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            _background = true;
            CancelAll();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            _foreground = true;
            break;
        case SDL_QUIT:
            _quit = true;
            break;
        default:
            break;
    }
    Publish();
}

void Input::Down(int64_t id, Vec2 position) {
    // The same id again after its release this frame: the old pointer still reports its end this
    // frame, ahead of the new one. An id that is still down, or that went down and up within this
    // frame, takes no second pointer.
    bool down = std::any_of(_tracked.begin(), _tracked.end(), [id](const Tracked& t) {
        return t.T.FingerId == id && (t.Pending || !IsOver(t.T.Phase));
    });
    if (down) return;
    // The mouse is neither limited by this rule nor counted by FingerCount, so it can be down
    // together with one finger.
    if (!MultiTouch && id != MouseFinger && FingerCount() > 0) return;
    _tracked.push_back({{id, TouchPhase::Began, position}, std::nullopt});
}

void Input::Motion(int64_t id, Vec2 position) {
    for (Tracked& t : _tracked) {
        // When an id is listed twice, this skips the ended pointer and moves only the new one.
        if (t.T.FingerId != id || t.Pending || IsOver(t.T.Phase)) continue;
        t.T.Position = position;
        // A press that also moves in its first frame must still read Began; only its position
        // follows.
        if (t.T.Phase != TouchPhase::Began) t.T.Phase = TouchPhase::Moved;
    }
}

void Input::Up(int64_t id, Vec2 position, bool cancelled) {
    for (Tracked& t : _tracked) {
        if (t.T.FingerId != id || t.Pending || IsOver(t.T.Phase)) continue;
        t.T.Position = position;
        Finish(t, cancelled ? TouchPhase::Cancelled : TouchPhase::Ended);
    }
}

// Overwriting Began at once would hide the press from code that looks at the touches once per
// frame.
void Input::Finish(Tracked& t, TouchPhase end) {
    if (t.T.Phase == TouchPhase::Began) {
        t.Pending = end;
    } else {
        t.T.Phase = end;
    }
}

void Input::CancelAll() {
    for (Tracked& t : _tracked) {
        if (!t.Pending && !IsOver(t.T.Phase)) Finish(t, TouchPhase::Cancelled);
    }
    _mouseHeld = false;
}

// Rebuilds the list in place, so a pointer from Find must not be kept past the next event or
// BeginFrame.
void Input::Publish() {
    _touches.clear();
    for (const Tracked& t : _tracked) _touches.push_back(t.T);
}

const Touch* Input::Find(int64_t fingerId) const {
    for (const Touch& t : _touches) {
        if (t.FingerId == fingerId) return &t;
    }
    return nullptr;
}

int Input::FingerCount() const {
    int n = 0;
    for (const Tracked& t : _tracked) {
        // A parked end counts as lifted although the touch still reads Began, so with MultiTouch
        // off another finger can go down in the same frame.
        if (t.T.FingerId != MouseFinger && !t.Pending && !IsOver(t.T.Phase)) ++n;
    }
    return n;
}

}  // namespace Ovalisk::Platform
