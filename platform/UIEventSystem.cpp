/*
 * Keeps one record per pressed pointer and turns each frame's touches into press, drag, click,
 * hover and scroll events for the nodes the canvas reports as hit. Process is the entry point: it
 * runs the touches through Began, Moved and Ended, then updates the unpressed mouse's hover, then
 * delivers the wheel. Wheel input arrives separately through an SDL event watch, which only adds
 * to a running total that Process drains. Handlers are looked up again from the pressed node for
 * each event, not stored at the press.
 */
#include "platform/UIEventSystem.h"

#include <SDL.h>

#include <algorithm>

#include "platform/UICanvas.h"
#include "platform/UIGraphic.h"

namespace Ovalisk::Platform {

UIEventSystem::UIEventSystem(UICanvas& canvas) : _canvas(canvas) {
    // SDL keeps the raw `this`, so the object must stay at one address until the destructor
    // removes the watch with the same callback and pointer.
    SDL_AddEventWatch(&UIEventSystem::WheelWatch, this);
}

UIEventSystem::~UIEventSystem() {
    SDL_DelEventWatch(&UIEventSystem::WheelWatch, this);
}

int UIEventSystem::WheelWatch(void* self, SDL_Event* event) {
    if (event->type == SDL_MOUSEWHEEL) {
        auto* system = static_cast<UIEventSystem*>(self);
        // The whole-notch field is used only when the precise one is 0. A flipped wheel reports
        // the opposite sign, so a precise 1.5 adds -1.5.
        float notches =
            event->wheel.preciseY != 0 ? event->wheel.preciseY : static_cast<float>(event->wheel.y);
        if (event->wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        system->_wheel += notches;
    }
    // SDL ignores the result of an event watch, so the event still reaches the queue.
    return 0;
}

Node* UIEventSystem::HitNode(Vec2 canvasPoint) const {
    bool interactable = true;
    UIGraphic* g = _canvas.Raycast(canvasPoint, &interactable);
    // A hit in a non-interactable group gives nullptr without looking further down, so that group
    // still covers what lies behind it.
    return g && interactable ? g->GetNode() : nullptr;
}

UIEventSystem::Pointer* UIEventSystem::Find(int64_t id) {
    for (Pointer& p : _pointers) {
        if (p.Id == id) return &p;
    }
    return nullptr;
}

void UIEventSystem::Process(const Input& input) {
    for (const Touch& t : input.Touches()) {
        Vec2 at = _canvas.ScreenToCanvas(t.Position);
        Pointer* p = Find(t.FingerId);
        switch (t.Phase) {
            case TouchPhase::Began:
                if (!p) Began(t);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (p) Moved(*p, at);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Cancelled:
                if (p) {
                    // Set before Ended, which then still sends EndDrag and Up but withholds Click.
                    if (t.Phase == TouchPhase::Cancelled) p->Blocked = true;
                    Ended(*p, at);
                    // Copied because remove_if moves elements over the record that p points to
                    // while it is still comparing ids.
                    int64_t id = p->Id;
                    _pointers.erase(std::remove_if(_pointers.begin(), _pointers.end(),
                                                   [id](const Pointer& q) { return q.Id == id; }),
                                    _pointers.end());
                }
                break;
        }
    }
    HoverMouse(input);
    if (_wheel != 0) {
        float notches = _wheel;
        // Cleared before sending, so notches added while handlers run count for the next Process.
        _wheel = 0;
        Wheel(input.MousePosition(), notches);
    }
}

void UIEventSystem::HoverMouse(const Input& input) {
    if (Find(Input::MouseFinger)) return;
    Vec2 at = _canvas.ScreenToCanvas(input.MousePosition());
    if (at == _mouseAt) return;
    _mouseAt = at;
    UIPointerEvent e{Input::MouseFinger, at, {0, 0}, at};
    Hover(_mouse, HitNode(at), e);
}

void UIEventSystem::Wheel(Vec2 screenPosition, float notches) {
    Vec2 at = _canvas.ScreenToCanvas(screenPosition);
    Node* target = UIPointerHandler::FindTarget(HitNode(at), UIPointerKind::Scroll);
    if (!target) return;
    UIPointerEvent e;
    e.PointerId = Input::MouseFinger;
    e.Position = at;
    e.PressPosition = at;
    // Two notches up at the default step of 60 give a Delta of (0, -120).
    e.Delta = {0, -notches * WheelStep};
    e.Notches = notches;
    UIPointerHandler::Send(target, UIPointerKind::Scroll, e);
}

void UIEventSystem::Began(const Touch& t) {
    Vec2 at = _canvas.ScreenToCanvas(t.Position);
    _pointers.push_back({});
    Pointer& p = _pointers.back();
    p.Id = t.FingerId;
    p.PressPosition = at;
    p.LastPosition = at;
    Node* hit = HitNode(at);
    if (!hit) {
        // The blocked record stays in the list until release, so a press that began on nothing
        // stays inert even when it slides onto an element.
        p.Blocked = true;
        return;
    }
    p.PressedRaw = hit->Ref();
    UIPointerEvent e{p.Id, at, {0, 0}, at};
    // The mouse goes on from what it hovered: no second Enter.
    if (p.Id == Input::MouseFinger) p.Hovered.swap(_mouse.Hovered);
    Hover(p, hit, e);
    if (Node* down = UIPointerHandler::FindTarget(hit, UIPointerKind::Down)) {
        UIPointerHandler::Send(down, UIPointerKind::Down, e);
    }
}

void UIEventSystem::Moved(Pointer& p, Vec2 at) {
    if (p.Blocked) return;
    UIPointerEvent e{p.Id, at, at - p.LastPosition, p.PressPosition};
    bool moved = !(at == p.LastPosition);
    p.LastPosition = at;
    // Measured from the press, not the last step: from (100, 100) to (106, 108) is exactly 10 and
    // starts a drag at the default threshold. The same move then also sends Drag after BeginDrag.
    if (!p.Dragging && (at - p.PressPosition).Length() >= DragThreshold) {
        Node* raw = p.PressedRaw.Get();
        Node* drag = UIPointerHandler::FindTarget(raw, UIPointerKind::Drag);
        if (drag) {
            p.Dragging = true;
            p.Dragged = drag->Ref();
            UIPointerHandler::Send(drag, UIPointerKind::BeginDrag, e);
            Node* press = UIPointerHandler::FindTarget(raw, UIPointerKind::Down);
            if (!press) press = UIPointerHandler::FindTarget(raw, UIPointerKind::Click);
            if (press && press != drag) {
                // The drag belongs to an element around the pressed one (a list under a button):
                // the press is given up, so releasing will not click.
                UIPointerHandler::Send(UIPointerHandler::FindTarget(raw, UIPointerKind::Up),
                                       UIPointerKind::Up, e);
                // Ended finds no pressed node after this, so Up is not sent twice. When the
                // pressed element itself takes the drag, the press is kept and a release over it
                // still clicks.
                p.PressedRaw = {};
            }
        }
    }
    if (p.Dragging && moved) UIPointerHandler::Send(p.Dragged.Get(), UIPointerKind::Drag, e);
    if (moved) Hover(p, HitNode(at), e);
}

void UIEventSystem::Ended(Pointer& p, Vec2 at) {
    UIPointerEvent e{p.Id, at, at - p.LastPosition, p.PressPosition};
    if (p.Dragging) UIPointerHandler::Send(p.Dragged.Get(), UIPointerKind::EndDrag, e);
    Node* raw = p.PressedRaw.Get();
    if (raw) {
        UIPointerHandler::Send(UIPointerHandler::FindTarget(raw, UIPointerKind::Up), UIPointerKind::Up, e);
        if (!p.Blocked) {
            Node* pressedClick = UIPointerHandler::FindTarget(raw, UIPointerKind::Click);
            // Compares Click handlers rather than graphics, so pressing one child of a button and
            // releasing on another still clicks.
            Node* hereClick = UIPointerHandler::FindTarget(HitNode(at), UIPointerKind::Click);
            if (pressedClick && pressedClick == hereClick) {
                UIPointerHandler::Send(pressedClick, UIPointerKind::Click, e);
            }
        }
    }
    if (p.Id == Input::MouseFinger) {
        // A released mouse still hovers where it is.
        Hover(p, HitNode(at), e);
        _mouse.Hovered.swap(p.Hovered);
        // Lets HoverMouse skip a second raycast while the mouse stays at the release point.
        _mouseAt = at;
    } else {
        Hover(p, nullptr, e);
    }
}

// Compares the chain from the hit node up to the root with the previous chain, sending Exits
// before Enters. Moving between two children of one panel exits the first and enters the second,
// while the panel gets neither. A null hit leaves an empty chain, so everything hovered exits.
void UIEventSystem::Hover(Pointer& p, Node* hit, const UIPointerEvent& e) {
    _scratch.clear();
    for (Node* n = hit; n; n = n->Parent()) _scratch.push_back(n->Ref());
    auto contains = [](const std::vector<NodeRef>& list, Node* n) {
        return std::any_of(list.begin(), list.end(), [n](const NodeRef& r) { return r.Get() == n; });
    };
    for (const NodeRef& old : p.Hovered) {
        Node* n = old.Get();
        if (n && !contains(_scratch, n)) UIPointerHandler::Send(n, UIPointerKind::Exit, e);
    }
    for (const NodeRef& now : _scratch) {
        Node* n = now.Get();
        if (n && !contains(p.Hovered, n)) UIPointerHandler::Send(n, UIPointerKind::Enter, e);
    }
    // The new chain becomes the hover list, and the old one's storage is reused as scratch by the
    // next call.
    p.Hovered.swap(_scratch);
}

}  // namespace Ovalisk::Platform
