#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Node.h"

namespace Ovalisk::Platform {

// The tree of nodes and the per-frame driver of their components. Each frame: Update on every
// live component (nodes depth first in sibling order, components in attachment order), then
// LateUpdate the same way, then the frame's destructions are carried out.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A new active node, last child of `parent` (the root for nullptr). A destroyed parent
    // gives a node that is destroyed with it.
    Node* CreateNode(std::string name, Node* parent = nullptr);
    // The invisible root every node hangs under.
    Node& Root() { return *_root; }
    Node* Find(std::string_view name) const { return _root->Find(name); }

    void Update(float dt);
    // Carries out pending destructions now; Update ends with it. Handlers that destroy more
    // nodes are served in the same call. Does nothing when called from inside the updates.
    void FlushDestroyed();
    size_t PendingDestroyCount() const { return _pendingNodes.size() + _pendingComponents.size(); }

private:
    friend class Node;
    friend class Component;

    // Fills _frameLive with the components to run this frame, in tree order.
    void CollectLive();
    // OnDisable/OnDestroy for the queued components, and their removal from their nodes.
    void ServeComponents();
    void TearDown(Node& node);

    std::unique_ptr<Node> _root;
    std::vector<Node*> _pendingNodes;
    std::vector<Component*> _pendingComponents;
    bool _updating = false;
    std::vector<Component*> _frameLive;
    std::vector<const Node*> _walk;
};

}  // namespace Ovalisk::Platform
