#pragma once

#include <functional>

#include "platform/Component.h"
#include "platform/Node.h"
#include "platform/UICanvasGroup.h"
#include "platform/Vector.h"

namespace Ovalisk::UI {

// An animated on/off switch built in a slot from copies of two design templates: the on picture
// fades in over the off picture while their knobs slide between the two knob positions.
class ToggleView : public Platform::Component {
public:
    static constexpr float SwitchSeconds = 0.18f;

    // nullptr when the slot or a template is missing. A press on `hitRoot` (the slot when none)
    // flips the switch; `changed` hears every new state at once.
    static ToggleView* Create(Platform::Node* slot, Platform::Node* onTpl, Platform::Node* offTpl, bool state,
                              std::function<void(bool)> changed, Platform::Node* hitRoot = nullptr);
    // A copy of `tpl` under `slot`, active, centred at (0, 0), scale 1, without toggles inside.
    static Platform::Node* Clone(Platform::Node* tpl, Platform::Node* slot);

    void Set(bool v);
    // Shows the switch k of the way from off (0) to on (1).
    void Apply(float k);
    bool State() const { return _state; }

private:
    Platform::NodeRef _on, _off, _onKnob, _offKnob;
    Platform::UICanvasGroup* _onG = nullptr;
    Platform::UICanvasGroup* _offG = nullptr;
    Platform::Vec2 _knobOnPos, _knobOffPos;
    bool _state = false;
    std::function<void(bool)> _changed;
};

}  // namespace Ovalisk::UI
