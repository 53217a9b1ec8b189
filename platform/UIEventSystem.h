#pragma once

#include <cstdint>
#include <vector>

#include "platform/Input.h"
#include "platform/Node.h"
#include "platform/UIEvents.h"
#include "platform/Vector.h"

namespace Ovalisk::Platform {

class UICanvas;

// Turns the frame's touches (fingers and the left mouse button, from Input) and the mouse wheel
// into pointer events on the canvas. A press goes to the Down handler under the pointer; a release
// sends Up to it and Click when the pointer is still over the pressed element. Moving a pointer
// more than DragThreshold units starts a drag on the first Drag handler above the pressed graphic;
// a drag taken by another element than the pressed one cancels the press (Up, no click). Enter and
// Exit follow each pressed pointer over the elements, and the mouse whenever it moves; a released
// finger exits.
class UIEventSystem {
public:
    explicit UIEventSystem(UICanvas& canvas);
    ~UIEventSystem();
    UIEventSystem(const UIEventSystem&) = delete;
    UIEventSystem& operator=(const UIEventSystem&) = delete;

    float DragThreshold = 10;
    // UI units a wheel notch scrolls.
    float WheelStep = 60;

    void Process(const Input& input);
    // Wheel notches (positive = away from the user, showing content further up) at a screen point.
    void Wheel(Vec2 screenPosition, float notches);

    // Pointers currently pressed on an element.
    size_t ActivePointers() const { return _pointers.size(); }

private:
    struct Pointer {
        int64_t Id = 0;
        NodeRef Pressed;     // the Down/Up/Click handler node
        NodeRef PressedRaw;  // the graphic's node that was hit
        NodeRef Dragged;     // the Drag handler node, once dragging
        std::vector<NodeRef> Hovered;
        Vec2 PressPosition;
        Vec2 LastPosition;
        bool Dragging = false;
        bool Blocked = false;  // pressed where nothing interactable was
    };

    void Began(const Touch& t);
    void Moved(Pointer& p, Vec2 position);
    void Ended(Pointer& p, Vec2 position);
    void Hover(Pointer& p, Node* hit, const UIPointerEvent& e);
    Node* HitNode(Vec2 canvasPoint) const;
    Pointer* Find(int64_t id);
    static int WheelWatch(void* self, union SDL_Event* event);

    void HoverMouse(const Input& input);

    UICanvas& _canvas;
    std::vector<Pointer> _pointers;
    // The mouse while no button is held: what it is over.
    Pointer _mouse;
    Vec2 _mouseAt{-1e9f, -1e9f};
    std::vector<NodeRef> _scratch;
    float _wheel = 0;
    Vec2 _wheelAt;
};

}  // namespace Ovalisk::Platform
