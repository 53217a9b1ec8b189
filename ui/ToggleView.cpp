/*
 * Treats the switch as one number, k: 0 shows the off picture, 1 the on picture, and values
 * between cross-fade the two with both knobs at the same point. Create copies the templates, hides
 * what the slot showed before, and stores the knob positions and groups ahead of the first Apply,
 * which needs them. A press goes through Set, which stores the state, tells the listener and then
 * animates through Apply.
 */
#include "ui/ToggleView.h"

#include <algorithm>

#include "platform/UIGraphic.h"
#include "platform/UIRect.h"
#include "ui/Anim.h"
#include "ui/DesignButton.h"
#include "ui/NodeCopy.h"

namespace Ovalisk::UI {

using Platform::Node;
using Platform::UIRect;
using Platform::Vec2;

Node* ToggleView::Clone(Node* tpl, Node* slot) {
    Node* copy = NodeCopy::Copy(tpl, slot);
    if (!copy) return nullptr;
    copy->SetActive(true);
    copy->LocalScale = {1, 1, 1};
    if (UIRect* rect = UIRect::Of(copy)) {
        rect->SetAnchor({0.5f, 0.5f});
        rect->AnchoredPosition = {0, 0};
    }
    return copy;
}

ToggleView* ToggleView::Create(Node* slot, Node* onTpl, Node* offTpl, bool state,
                               std::function<void(bool)> changed, Node* hitRoot) {
    if (!slot || !onTpl || !offTpl) return nullptr;
    auto* view = slot->AddComponent<ToggleView>();
    view->_changed = std::move(changed);
    Node* on = Clone(onTpl, slot);
    Node* off = Clone(offTpl, slot);
    view->_on = on->Ref();
    view->_off = off->Ref();
    // This reaches only graphics on the slot's own node; the loop below turns off its children,
    // sparing the two new copies.
    for (auto* g = Platform::UIGraphic::FirstOn(slot); g; g = g->NextOnNode()) g->SetEnabled(false);
    for (size_t i = 0; i < slot->ChildCount(); ++i) {
        Node* child = slot->Child(i);
        if (child != on && child != off) child->SetActive(false);
    }
    Node* onKnob = on->Find("Knob");
    Node* offKnob = off->Find("Knob");
    view->_onKnob = onKnob ? onKnob->Ref() : Platform::NodeRef{};
    view->_offKnob = offKnob ? offKnob->Ref() : Platform::NodeRef{};
    // Read before the first Apply, which moves both knobs away from their template positions.
    if (UIRect* r = UIRect::Of(onKnob)) view->_knobOnPos = r->AnchoredPosition;
    if (UIRect* r = UIRect::Of(offKnob)) view->_knobOffPos = r->AnchoredPosition;
    view->_onG = Anim::Group(on);
    view->_offG = Anim::Group(off);
    view->_state = state;
    view->Apply(state ? 1.0f : 0.0f);
    // The handler looks the view up at press time through a reference, so a press after the slot
    // is gone does nothing.
    DesignButton::Make(hitRoot ? hitRoot : slot, [ref = slot->Ref()] {
        if (Node* s = ref.Get()) {
            if (auto* v = s->GetComponent<ToggleView>()) v->Set(!v->State());
        }
    });
    return view;
}

void ToggleView::Apply(float k) {
    if (_on) _onG->Alpha = k;
    if (_off) _offG->Alpha = 1 - k;
    // The knobs use a clamped k, so they never leave the track between their two positions. With
    // off at x = -20 and on at x = 20, k = 0.75 puts both at 10.
    const float t = std::clamp(k, 0.0f, 1.0f);
    const Vec2 at = _knobOffPos + (_knobOnPos - _knobOffPos) * t;
    if (UIRect* r = UIRect::Of(_onKnob.Get())) r->AnchoredPosition = at;
    if (UIRect* r = UIRect::Of(_offKnob.Get())) r->AnchoredPosition = at;
}

void ToggleView::Set(bool v) {
    if (v == _state) return;
    _state = v;
    // The listener hears the new state before the animation begins, while the old picture still
    // shows.
    if (_changed) _changed(v);
    Platform::NodeRef self = GetNode()->Ref();
    Anim::To(
        GetNode(), SwitchSeconds,
        [self, v](float k) {
            if (Node* n = self.Get()) {
                // Switching off runs the same curve backwards: an eased k of 0.75 shows the switch
                // at 0.25.
                if (auto* view = n->GetComponent<ToggleView>()) view->Apply(v ? k : 1 - k);
            }
        },
        &Ease::OutCubic);
}

}  // namespace Ovalisk::UI
