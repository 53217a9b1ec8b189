#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Mat4.h"
#include "platform/Node.h"
#include "platform/Vector.h"

namespace Ovalisk::Platform {

// A rectangle in UI units with y up: (X, Y) is its bottom-left corner.
struct RectF {
    float X = 0, Y = 0, Width = 0, Height = 0;

    Vec2 Min() const { return {X, Y}; }
    Vec2 Max() const { return {X + Width, Y + Height}; }
    Vec2 Center() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }
    Vec2 Size() const { return {Width, Height}; }
    bool Contains(Vec2 p) const { return p.X >= X && p.X <= X + Width && p.Y >= Y && p.Y <= Y + Height; }
    // The overlap of two rectangles; zero-sized (at the nearer edge) when they do not meet.
    RectF Intersect(const RectF& o) const;
    bool operator==(const RectF&) const = default;
};

// The rectangle of a UI node inside its parent's rectangle. The anchors are fractions of the
// parent's rectangle (min and max corner); the node's size is the anchored span plus SizeDelta,
// and AnchoredPosition places its pivot relative to the point the pivot would have between the
// anchors. Rotation (degrees counter-clockwise about the pivot) and scale are the node's own
// LocalRotation and LocalScale; the layout writes the node's LocalPosition (the pivot in the
// parent's space), so other code treats LocalPosition of a UI node as read-only.
class UIRect : public Component {
public:
    Vec2 AnchorMin{0.5f, 0.5f};
    Vec2 AnchorMax{0.5f, 0.5f};
    Vec2 Pivot{0.5f, 0.5f};
    Vec2 SizeDelta{100, 100};
    Vec2 AnchoredPosition{0, 0};

    // A new node `name` under `parent` carrying a UIRect (centred anchors and pivot, 100 x 100).
    static UIRect* Create(Node* parent, std::string name);
    // The node's UIRect, or nullptr for no node or a node without one.
    static UIRect* Of(const Node* node);

    // The rectangle in the node's own space (the pivot at the origin, before rotation and scale).
    RectF Rect() const { return RectIn(ParentRect()); }
    // The same inside a parent rectangle already known (a walk down the tree has it at hand).
    RectF RectIn(const RectF& parent) const;
    // The parent's rectangle in the parent's own space; empty at the origin without a UI parent.
    RectF ParentRect() const;
    // Width and height of Rect().
    Vec2 Size() const;
    // Keeps the anchors and changes SizeDelta so that the rectangle gets this size.
    void SetSize(Vec2 size);
    // Both anchors at one point of the parent (fractions).
    void SetAnchor(Vec2 anchor);
    // Anchors (0, 0)-(1, 1) with zero size delta and position: the node fills its parent.
    void Stretch();
    // Where the pivot sits in the parent's space.
    Vec2 LocalPivotPosition() const { return PivotIn(ParentRect()); }
    Vec2 PivotIn(const RectF& parent) const;

    // Writes LocalPosition from the layout and returns the node's matrix (own space to parent).
    Mat4 ApplyLayout() { return ApplyLayout(ParentRect()); }
    Mat4 ApplyLayout(const RectF& parent);
    // Own space to the canvas's space (the space of the nearest UICanvas above, or the topmost
    // UI ancestor); lays out the chain on the way.
    Mat4 LocalToCanvas();
    // The centre of the rectangle in the canvas's space.
    Vec2 CanvasCenter();

    UIRect* ParentRectComponent() const;
};

}  // namespace Ovalisk::Platform
