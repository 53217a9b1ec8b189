#pragma once

namespace Ovalisk::Platform {

class Node;

// Behaviour attached to a scene node. The scene calls the hooks in a fixed order:
//   Awake      once, when the component is added;
//   OnEnable   whenever it becomes live (enabled, on a node active in the hierarchy);
//   Update     every frame while live, nodes in tree order, components in attachment order;
//   LateUpdate the same, after every Update of the frame;
//   OnDisable  whenever it stops being live (also just before OnDestroy);
//   OnDestroy  once, at the end of the frame in which it or its node was destroyed.
// A component added during a frame's updates is first updated in the next frame.
class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node* GetNode() const { return _node; }
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an active node, and not destroyed: the hooks run.
    bool IsLive() const { return _live; }
    // Removes the component at the end of the frame; it stops updating at once.
    void Destroy();
    bool IsDestroyed() const { return _destroyed; }

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Update(float /*dt*/) {}
    virtual void LateUpdate(float /*dt*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Node;
    friend class Scene;

    // Brings _live in line with the enabled flag and the node's activity, calling OnEnable or
    // OnDisable on a change.
    void Refresh();

    Node* _node = nullptr;
    bool _enabled = true;
    bool _live = false;
    bool _destroyed = false;
};

}  // namespace Ovalisk::Platform
