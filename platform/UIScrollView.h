#pragma once

#include "platform/Node.h"
#include "platform/UIEvents.h"
#include "platform/UIRect.h"

namespace Ovalisk::Platform {

// Vertical scrolling of a content node inside this node (the viewport; give it a UIClip). The
// content moves by its AnchoredPosition.Y. Dragging follows the finger and stretches elastically
// past the ends; released past an end it springs back within about Elasticity seconds; released
// inside it glides on with the release velocity, which decays by DecelerationRate per second.
// The wheel scrolls by the event system's step, or by WheelSensitivity units a notch when set. Content shorter than the viewport rests at the top.
class UIScrollView : public UIPointerHandler {
public:
    UIScrollView();

    // The scrolled child (usually anchored to the viewport's top, pivot at its top).
    void SetContent(UIRect* content);
    UIRect* Content() const { return UIRect::Of(_content.Get()); }

    float Elasticity = 0.1f;
    bool Inertia = true;
    float DecelerationRate = 0.135f;
    float WheelSensitivity = 0;

    float Velocity() const { return _velocity; }
    bool Dragging() const { return _dragging; }
    // How far the content would have to move (up > 0) to rest inside the ends.
    float Overshoot() const;
    // 1 with the content's top at the viewport's top, 0 with its bottom at the viewport's bottom.
    float NormalizedPosition() const;
    void SetNormalizedPosition(float position);

    void OnBeginDrag(const UIPointerEvent& e) override;
    void OnDrag(const UIPointerEvent& e) override;
    void OnEndDrag(const UIPointerEvent& e) override;
    void OnScroll(const UIPointerEvent& e) override;

    // The rubber band of a drag `overStretch` past an end of a viewport `viewSize` high.
    static float RubberDelta(float overStretch, float viewSize);

protected:
    void LateUpdate(float dt) override;

private:
    // Content's bottom and top in the viewport's space.
    bool ContentSpan(float& bottom, float& top) const;

    NodeRef _content;
    float _velocity = 0;
    float _pointerStart = 0;
    float _contentStart = 0;
    float _prevPosition = 0;
    bool _dragging = false;
    bool _hasPrev = false;
};

}  // namespace Ovalisk::Platform
