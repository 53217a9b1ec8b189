/*
 * Computes UI rectangles from anchors, pivot and size delta, and turns them into node positions
 * and matrices. Sizes are not cached: Rect asks the parent for its rectangle, which asks its own
 * parent, up to the topmost UI node. ApplyLayout writes the result into the node's LocalPosition,
 * and LocalToCanvas repeats that along the chain, so even a position query such as CanvasCenter
 * modifies nodes.
 */
#include "platform/UIRect.h"

#include <algorithm>

#include "platform/Scene.h"
#include "platform/UICanvas.h"

namespace Ovalisk::Platform {

RectF RectF::Intersect(const RectF& o) const {
    float x0 = std::max(X, o.X);
    float y0 = std::max(Y, o.Y);
    float x1 = std::min(X + Width, o.X + o.Width);
    float y1 = std::min(Y + Height, o.Y + o.Height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

UIRect* UIRect::Create(Node* parent, std::string name) {
    if (!parent || parent->IsDestroyed()) return nullptr;
    Node* node = parent->GetScene().CreateNode(std::move(name), parent);
    return node->AddComponent<UIRect>();
}

UIRect* UIRect::Of(const Node* node) {
    return node ? node->GetComponent<UIRect>() : nullptr;
}

UIRect* UIRect::ParentRectComponent() const {
    Node* node = GetNode();
    return node ? Of(node->Parent()) : nullptr;
}

RectF UIRect::ParentRect() const {
    UIRect* parent = ParentRectComponent();
    return parent ? parent->Rect() : RectF{};
}

RectF UIRect::RectIn(const RectF& p) const {
    // Only the parent's size matters here. Anchors 0 to 1 in a parent 200 wide with a delta of -20
    // give 180, and a pivot of 0.5 puts the left edge at -90.
    float w = (AnchorMax.X - AnchorMin.X) * p.Width + SizeDelta.X;
    float h = (AnchorMax.Y - AnchorMin.Y) * p.Height + SizeDelta.Y;
    return {-Pivot.X * w, -Pivot.Y * h, w, h};
}

Vec2 UIRect::Size() const {
    RectF r = Rect();
    return {r.Width, r.Height};
}

void UIRect::SetSize(Vec2 size) {
    RectF p = ParentRect();
    // Inverse of RectIn: for a size of 180 across a 200-wide anchored span, the delta becomes -20.
    // A later change of the parent's size changes this size too unless the anchors coincide.
    SizeDelta = {size.X - (AnchorMax.X - AnchorMin.X) * p.Width,
                 size.Y - (AnchorMax.Y - AnchorMin.Y) * p.Height};
}

// SizeDelta stays as it was, so a node that was stretched shrinks to its delta alone.
void UIRect::SetAnchor(Vec2 anchor) {
    AnchorMin = anchor;
    AnchorMax = anchor;
}

void UIRect::Stretch() {
    AnchorMin = {0, 0};
    AnchorMax = {1, 1};
    SizeDelta = {0, 0};
    AnchoredPosition = {0, 0};
}

Vec2 UIRect::PivotIn(const RectF& p) const {
    float ax = AnchorMin.X + (AnchorMax.X - AnchorMin.X) * Pivot.X;
    float ay = AnchorMin.Y + (AnchorMax.Y - AnchorMin.Y) * Pivot.Y;
    return {p.X + ax * p.Width + AnchoredPosition.X, p.Y + ay * p.Height + AnchoredPosition.Y};
}

Mat4 UIRect::ApplyLayout(const RectF& parent) {
    Node* node = GetNode();
    Vec2 at = PivotIn(parent);
    node->LocalPosition = {at.X, at.Y, 0};
    return node->LocalMatrix();
}

Mat4 UIRect::LocalToCanvas() {
    Mat4 m = ApplyLayout();
    Node* node = GetNode();
    // Tested after ApplyLayout, so a canvas node gets its LocalPosition written as well.
    if (node->GetComponent<UICanvas>()) return Mat4::Identity();
    for (UIRect* up = ParentRectComponent(); up; up = up->ParentRectComponent()) {
        if (up->GetNode()->GetComponent<UICanvas>()) break;
        // Each ancestor's matrix goes on the left, so a point passes through the innermost node
        // first. The canvas's own matrix is left out.
        m = up->ApplyLayout() * m;
    }
    return m;
}

Vec2 UIRect::CanvasCenter() {
    Vec2 c = Rect().Center();
    Vec3 p = LocalToCanvas().TransformPoint({c.X, c.Y, 0});
    return {p.X, p.Y};
}

}  // namespace Ovalisk::Platform
