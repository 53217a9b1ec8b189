/*
 * Routes UI pointer events to the handler components of a node. A handler enters a process-wide
 * list when constructed and leaves it when destroyed; lookups scan that list for the right node, a
 * live state and the wanted kind. FindTarget climbs the parents to pick the receiving node, while
 * Send delivers to exactly the node it is given, so bubbling takes FindTarget first and then Send
 * with its result.
 */
#include "platform/UIEvents.h"

#include <algorithm>

namespace Ovalisk::Platform {

namespace {

void Dispatch(UIPointerHandler& h, UIPointerKind kind, const UIPointerEvent& e) {
    switch (kind) {
        case UIPointerKind::Down:
            h.OnPointerDown(e);
            break;
        case UIPointerKind::Up:
            h.OnPointerUp(e);
            break;
        case UIPointerKind::Click:
            h.OnPointerClick(e);
            break;
        case UIPointerKind::Enter:
            h.OnPointerEnter(e);
            break;
        case UIPointerKind::Exit:
            h.OnPointerExit(e);
            break;
        case UIPointerKind::BeginDrag:
            h.OnBeginDrag(e);
            break;
        case UIPointerKind::Drag:
            h.OnDrag(e);
            break;
        case UIPointerKind::EndDrag:
            h.OnEndDrag(e);
            break;
        case UIPointerKind::Scroll:
            h.OnScroll(e);
            break;
    }
}

}  // namespace

std::vector<UIPointerHandler*>& UIPointerHandler::Registry() {
    // Built on the first call, so a handler constructed during static initialization still finds a
    // ready list.
    static std::vector<UIPointerHandler*> registry;
    return registry;
}

UIPointerHandler::UIPointerHandler(uint32_t kinds) : _kinds(kinds) {
    Registry().push_back(this);
}

UIPointerHandler::~UIPointerHandler() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

UIPointerHandler* UIPointerHandler::FirstOn(Node* node, UIPointerKind kind) {
    for (UIPointerHandler* h : Registry()) {
        if (h->GetNode() == node && h->IsLive() && h->Handles(kind)) return h;
    }
    return nullptr;
}

Node* UIPointerHandler::FindTarget(Node* node, UIPointerKind kind) {
    for (Node* n = node; n; n = n->Parent()) {
        // A destroyed node ends the search, even if an ancestor above it has a live handler.
        if (n->IsDestroyed()) return nullptr;
        if (FirstOn(n, kind)) return n;
    }
    return nullptr;
}

void UIPointerHandler::Send(Node* node, UIPointerKind kind, const UIPointerEvent& e) {
    if (!node || node->IsDestroyed()) return;
    // A handler may add or remove handlers: walk a stable index and re-check each one.
    auto& r = Registry();
    // The size is read anew each round, so handlers appended by a callback are examined in the
    // same pass.
    for (size_t i = 0; i < r.size(); ++i) {
        UIPointerHandler* h = r[i];
        if (h->GetNode() == node && h->IsLive() && h->Handles(kind)) Dispatch(*h, kind, e);
    }
}

}  // namespace Ovalisk::Platform
