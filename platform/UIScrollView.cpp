/*
 * Scrolls a content node vertically by changing its AnchoredPosition.Y. Drag and wheel events move
 * the content at once, while LateUpdate samples the velocity during a drag and afterwards runs the
 * spring or the glide. Both rest on Overshoot, which measures the content's span against the
 * viewport. Code that makes the content jump clears _hasPrev, so that the jump is not sampled as
 * drag speed.
 */
#include "platform/UIScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/UISmoothing.h"

namespace Ovalisk::Platform {

UIScrollView::UIScrollView()
    : UIPointerHandler(UIPointerKind::BeginDrag | UIPointerKind::Drag | UIPointerKind::EndDrag |
                       UIPointerKind::Scroll) {}

void UIScrollView::SetContent(UIRect* content) {
    // The content is held as a NodeRef and looked up again through Content(), so users must handle
    // a null result.
    _content = content ? content->GetNode()->Ref() : NodeRef{};
    _velocity = 0;
    _hasPrev = false;
}

bool UIScrollView::ContentSpan(float& bottom, float& top) const {
    UIRect* content = Content();
    // The content must sit directly under the viewport, because its pivot position is read as a
    // viewport coordinate.
    if (!content || content->ParentRectComponent() != UIRect::Of(GetNode())) return false;
    RectF r = content->Rect();
    float y = content->LocalPivotPosition().Y;
    float s = content->GetNode()->LocalScale.Y;
    // The edges are offsets from the pivot and grow with the content's scale: pivot at 100, r.Y =
    // -300 and scale 1 put the bottom at -200.
    bottom = y + r.Y * s;
    top = y + (r.Y + r.Height) * s;
    return true;
}

float UIScrollView::Overshoot() const {
    float bottom = 0, top = 0;
    if (!ContentSpan(bottom, top)) return 0;
    RectF view = UIRect::Of(GetNode())->Rect();
    float viewTop = view.Y + view.Height;
    // Content that fits has a single resting place, its top at the viewport's top, so a shift
    // either way counts as overshoot.
    if (top - bottom <= view.Height) return viewTop - top;
    if (top < viewTop) return viewTop - top;
    // With the viewport's bottom at -100 and the content's at -70, the result is -30: move down by
    // 30.
    if (bottom > view.Y) return view.Y - bottom;
    return 0;
}

float UIScrollView::NormalizedPosition() const {
    float bottom = 0, top = 0;
    if (!ContentSpan(bottom, top)) return 1;
    RectF view = UIRect::Of(GetNode())->Rect();
    float range = (top - bottom) - view.Height;
    if (range <= 0) return 1;
    float scrolled = top - (view.Y + view.Height);
    // Content 300 high in a viewport 200 high has a range of 100; scrolled up by 40 it stands at 1
    // - 0.4 = 0.6.
    return std::clamp(1 - scrolled / range, 0.0f, 1.0f);
}

void UIScrollView::SetNormalizedPosition(float position) {
    float bottom = 0, top = 0;
    if (!ContentSpan(bottom, top)) return;
    RectF view = UIRect::Of(GetNode())->Rect();
    float range = std::max(0.0f, (top - bottom) - view.Height);
    float wantTop = view.Y + view.Height + (1 - std::clamp(position, 0.0f, 1.0f)) * range;
    Content()->AnchoredPosition.Y += wantTop - top;
    _velocity = 0;
    _hasPrev = false;
}

float UIScrollView::RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    // Grows ever more slowly and stays below viewSize: a stretch of 100 in a viewport of 200 gives
    // (1 - 1 / 1.275) * 200, about 43.
    float magnitude = (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize;
    return overStretch < 0 ? -magnitude : magnitude;
}

void UIScrollView::OnBeginDrag(const UIPointerEvent& e) {
    UIRect* content = Content();
    if (!content) return;
    _dragging = true;
    _velocity = 0;
    _pointerStart = e.Position.Y;
    _contentStart = content->AnchoredPosition.Y;
}

void UIScrollView::OnDrag(const UIPointerEvent& e) {
    UIRect* content = Content();
    if (!_dragging || !content) return;
    // The finger's way is in canvas units; the content moves in the viewport's units.
    Vec3 scale = GetNode()->LocalScale;
    float pointerDelta = (e.Position.Y - _pointerStart) / (scale.Y != 0 ? scale.Y : 1);
    // Computed from the start of the drag, not from the last event, so the rubber band's
    // correction does not build up.
    content->AnchoredPosition.Y = _contentStart + pointerDelta;
    float over = Overshoot();
    if (over != 0) {
        float viewHeight = UIRect::Of(GetNode())->Rect().Height;
        // Adding the overshoot brings the content back to its end; subtracting the rubber part
        // lets it out again. At an overshoot of 100 in a viewport of 200 it moves back about 57
        // and rests 43 past the end.
        content->AnchoredPosition.Y += over - RubberDelta(over, viewHeight);
    }
}

void UIScrollView::OnEndDrag(const UIPointerEvent&) {
    // The velocity is kept: the next LateUpdate starts the glide or the spring with it.
    _dragging = false;
}

void UIScrollView::OnScroll(const UIPointerEvent& e) {
    UIRect* content = Content();
    if (!content) return;
    _velocity = 0;
    // Notches count the other way from content movement: -1 notch at a sensitivity of 30 moves the
    // content up by 30.
    content->AnchoredPosition.Y += WheelSensitivity > 0 ? -e.Notches * WheelSensitivity : e.Delta.Y;
    // The wheel never stretches past an end: it stops there.
    float over = Overshoot();
    if (over != 0) content->AnchoredPosition.Y += over;
    _hasPrev = false;
}

void UIScrollView::LateUpdate(float dt) {
    UIRect* content = Content();
    if (!content || dt <= 0) return;
    float y = content->AnchoredPosition.Y;
    if (!_dragging) {
        float over = Overshoot();
        if (over != 0) {
            float target = y + over;
            y = SmoothDamp(y, target, _velocity, Elasticity, dt);
            // The spring only creeps towards its target, so the last hundredth of a unit is closed
            // in one step.
            if (std::fabs(target - y) < 0.01f) {
                y = target;
                _velocity = 0;
            }
        } else if (Inertia && _velocity != 0) {
            // Raising the rate to dt makes the decay independent of the frame rate: at 0.135, a
            // speed of 1000 falls to 135 after one second.
            _velocity *= std::pow(DecelerationRate, dt);
            if (std::fabs(_velocity) < 1) _velocity = 0;
            y += _velocity * dt;
            content->AnchoredPosition.Y = y;
            // Gliding into an end: the spring takes over from there on the next frame.
        } else {
            _velocity = 0;
        }
        content->AnchoredPosition.Y = y;
    } else if (_hasPrev) {
        float measured = (y - _prevPosition) / dt;
        // Blends in each sample to smooth out uneven frames: a frame of 0.05 s takes half of the
        // new value, one of 0.1 s or longer all of it.
        _velocity += (measured - _velocity) * std::min(1.0f, dt * 10);
    }
    _prevPosition = content->AnchoredPosition.Y;
    _hasPrev = true;
}

}  // namespace Ovalisk::Platform
