#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Node.h"
#include "platform/Vector.h"

namespace Ovalisk::Platform {

// The pointer events of the UI. Each kind bubbles from the touched graphic's node up to the first
// node that has a handler for that kind.
enum class UIPointerKind : uint32_t {
    Down = 1u << 0,
    Up = 1u << 1,
    Click = 1u << 2,
    Enter = 1u << 3,
    Exit = 1u << 4,
    BeginDrag = 1u << 5,
    Drag = 1u << 6,
    EndDrag = 1u << 7,
    Scroll = 1u << 8,
};

constexpr uint32_t operator|(UIPointerKind a, UIPointerKind b) {
    return static_cast<uint32_t>(a) | static_cast<uint32_t>(b);
}
constexpr uint32_t operator|(uint32_t a, UIPointerKind b) {
    return a | static_cast<uint32_t>(b);
}

// One pointer event. Positions and deltas are canvas units (y up).
struct UIPointerEvent {
    int64_t PointerId = 0;
    Vec2 Position;
    // Movement since the previous event of this pointer (Drag), or the wheel's scroll (Scroll,
    // in UI units: positive moves the content up, as a finger pushing it).
    Vec2 Delta;
    Vec2 PressPosition;
    // Scroll only: the wheel's notches (Delta is them at the event system's step).
    float Notches = 0;
};

// A component that takes pointer events; it declares the kinds it handles at construction.
class UIPointerHandler : public Component {
public:
    ~UIPointerHandler() override;

    bool Handles(UIPointerKind kind) const { return (_kinds & static_cast<uint32_t>(kind)) != 0; }

    virtual void OnPointerDown(const UIPointerEvent&) {}
    virtual void OnPointerUp(const UIPointerEvent&) {}
    virtual void OnPointerClick(const UIPointerEvent&) {}
    virtual void OnPointerEnter(const UIPointerEvent&) {}
    virtual void OnPointerExit(const UIPointerEvent&) {}
    virtual void OnBeginDrag(const UIPointerEvent&) {}
    virtual void OnDrag(const UIPointerEvent&) {}
    virtual void OnEndDrag(const UIPointerEvent&) {}
    virtual void OnScroll(const UIPointerEvent&) {}

    // The node at or above `node` with a live handler of `kind`, or nullptr.
    static Node* FindTarget(Node* node, UIPointerKind kind);
    // Sends the event to every live handler of `kind` on `node`.
    static void Send(Node* node, UIPointerKind kind, const UIPointerEvent& e);

protected:
    explicit UIPointerHandler(uint32_t kinds);

private:
    // Every handler of the process in creation order (a node may carry several).
    static std::vector<UIPointerHandler*>& Registry();
    static UIPointerHandler* FirstOn(Node* node, UIPointerKind kind);

    uint32_t _kinds;
};

}  // namespace Ovalisk::Platform
