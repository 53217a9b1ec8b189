#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Vector.h"

union SDL_Event;

namespace Ovalisk::Platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One pointer this frame. Positions are drawable pixels from the top-left, y down.
struct Touch {
    int64_t FingerId;
    TouchPhase Phase;
    Vec2 Position;
};

// Turns SDL's events into the frame's touches, the back key, resizes and the quit request.
// The left mouse button is a touch with finger id -1 (MouseFinger). Every pointer that goes down
// reports Began for one frame and Ended (or Cancelled) for one frame, even when it went down and
// up between two frames; in between it is Moved on frames it moved and Stationary otherwise.
class Input {
public:
    static constexpr int64_t MouseFinger = -1;

    // Ages the previous frame's state; call before the frame's events.
    void BeginFrame();
    void HandleEvent(const SDL_Event& event);
    // BeginFrame, then every queued SDL event.
    void Poll();

    // Drawable size and drawable pixels per window point, to place touches and the mouse.
    void SetScreen(int drawableWidth, int drawableHeight, Vec2 pixelScale);

    // Pointers in the order they went down (fingers and the mouse alike). An id released and
    // pressed again within one frame appears twice that frame: its end, then the new Began.
    const std::vector<Touch>& Touches() const { return _touches; }
    // The first pointer with this id (the one that ends, in the case above).
    const Touch* Find(int64_t fingerId) const;
    // Fingers on the screen, not counting the mouse.
    int FingerCount() const;

    Vec2 MousePosition() const { return _mouse; }
    bool MouseHeld() const { return _mouseHeld; }
    bool MouseWentDown() const { return _mouseDown; }
    bool MouseWentUp() const { return _mouseUp; }

    // Escape on the desktop, the system back key on Android; once per press.
    bool BackPressed() const { return _back; }
    bool QuitRequested() const { return _quit; }
    bool Resized() const { return _resized; }
    // The app went to the background / came back this frame.
    bool WentToBackground() const { return _background; }
    bool CameToForeground() const { return _foreground; }

    // When false only the first finger down is reported; later fingers are ignored until it lifts.
    bool MultiTouch = true;

private:
    struct Tracked {
        Touch T;
        // A pointer that went up (or was cancelled) in the frame it went down reports Began now
        // and this phase next frame.
        std::optional<TouchPhase> Pending;
    };
    void Down(int64_t id, Vec2 position);
    void Motion(int64_t id, Vec2 position);
    void Up(int64_t id, Vec2 position, bool cancelled);
    static void Finish(Tracked& t, TouchPhase end);
    void CancelAll();
    Vec2 FromWindowPoints(float x, float y) const;
    void Publish();

    std::vector<Tracked> _tracked;
    std::vector<Touch> _touches;
    int _width = 1, _height = 1;
    Vec2 _scale{1, 1};
    Vec2 _mouse{0, 0};
    bool _mouseHeld = false, _mouseDown = false, _mouseUp = false;
    bool _back = false, _quit = false, _resized = false;
    bool _background = false, _foreground = false;
};

}  // namespace Ovalisk::Platform
