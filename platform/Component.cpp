/*
 * Tracks whether a component is live and turns changes into OnEnable and OnDisable calls, while
 * destruction is queued on the scene.
 */
#include "platform/Component.h"

#include "platform/Node.h"
#include "platform/Scene.h"

namespace Ovalisk::Platform {

void Component::SetEnabled(bool enabled) {
    if (_destroyed || _enabled == enabled) return;
    _enabled = enabled;
    Refresh();
}

void Component::Destroy() {
    if (_destroyed) return;
    _destroyed = true;
    // A component of a destroyed node goes with its node.
    if (!_node->IsDestroyed()) _node->GetScene()._pendingComponents.push_back(this);
}

void Component::Refresh() {
    bool live = _enabled && !_destroyed && _node->ActiveInHierarchy();
    if (live == _live) return;
    // Stored before the hook runs, so a nested Refresh from inside it compares against the new
    // state.
    _live = live;
    if (live) {
        OnEnable();
    } else {
        OnDisable();
    }
}

}  // namespace Ovalisk::Platform
