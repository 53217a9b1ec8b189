/*
 * Keeps a tree of scene nodes in which a parent owns its children, and works out transforms,
 * activity and order by walking that tree. Moving a node takes its owning pointer out of one child
 * list, appends it to another and refreshes the components of the moved subtree. Destruction has
 * two steps: the whole subtree is flagged and its weak references are cut at once, while only its
 * top node joins the scene's pending list.
 */
#include "platform/Node.h"

#include <algorithm>

#include "platform/Scene.h"

namespace Ovalisk::Platform {

Node::Node(Scene& scene, std::string name)
    : _scene(&scene), _name(std::move(name)), _life(std::make_shared<NodeRef::Life>(NodeRef::Life{this})) {}

// Also serves nodes freed without Destroy. NodeRefs share _life and can outlive the node, so it
// must read null from here on.
Node::~Node() {
    _life->Alive = nullptr;
}

// Nothing is cached: each call multiplies the matrices all the way up to the root.
Mat4 Node::WorldMatrix() const {
    return _parent ? _parent->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vec3 Node::WorldPosition() const {
    return WorldMatrix().TransformPoint({0, 0, 0});
}

bool Node::IsAncestorOf(const Node* other) const {
    for (const Node* n = other ? other->_parent : nullptr; n; n = n->_parent) {
        if (n == this) return true;
    }
    return false;
}

bool Node::SetParent(Node* parent) {
    Node* target = parent ? parent : &_scene->Root();
    // The root has no parent and so cannot be moved. IsAncestorOf leaves out the node itself, so
    // target == this is tested apart; either case would make a node own itself.
    if (!_parent || _destroyed || target->_destroyed || target->_scene != _scene || target == this ||
        IsAncestorOf(target)) {
        return false;
    }
    if (target == _parent) return true;
    std::unique_ptr<Node> self = Detach();
    target->_children.push_back(std::move(self));
    _parent = target;
    RefreshComponents();
    return true;
}

int Node::SiblingIndex() const {
    if (!_parent) return 0;
    const auto& siblings = _parent->_children;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    int last = static_cast<int>(siblings.size()) - 1;
    // SetAsLastSibling passes the child count, one past the end, and relies on this clamp.
    int target = std::clamp(index, 0, last);
    int current = SiblingIndex();
    if (target == current) return;
    // The target is the position after the move: in A B C D, moving A to 2 first leaves B C D,
    // then gives B C A D.
    std::unique_ptr<Node> self = std::move(siblings[current]);
    siblings.erase(siblings.begin() + current);
    siblings.insert(siblings.begin() + target, std::move(self));
}

Node* Node::Find(std::string_view name) const {
    for (const auto& child : _children) {
        // A match deep under an early child wins over a direct child later in the list.
        if (child->_name == name) return child.get();
        if (Node* found = child->Find(name)) return found;
    }
    return nullptr;
}

Node* Node::FindChild(std::string_view name) const {
    for (const auto& child : _children) {
        if (child->_name == name) return child.get();
    }
    return nullptr;
}

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->_parent) {
        if (!n->_active) return false;
    }
    return true;
}

void Node::SetActive(bool active) {
    if (_active == active) return;
    _active = active;
    RefreshComponents();
}

void Node::RefreshComponents() {
    // Indexing with the size read again each turn keeps the loop valid if a Refresh appends to the
    // list.
    for (size_t i = 0; i < _components.size(); ++i) _components[i]->Refresh();
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->RefreshComponents();
}

void Node::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // The component knows its node and is already in the list when Awake runs, so Awake can use
    // both.
    c->_node = this;
    _components.push_back(std::move(component));
    c->Awake();
    c->Refresh();
}

void Node::Destroy() {
    if (_destroyed) return;
    if (!_parent) {
        // The root stays; destroying it clears the scene.
        for (auto& child : _children) child->Destroy();
        return;
    }
    MarkDestroyed();
    _scene->_pendingNodes.push_back(this);
}

void Node::MarkDestroyed() {
    _destroyed = true;
    _life->Alive = nullptr;
    for (auto& child : _children) child->MarkDestroyed();
}

// The caller must make sure there is a parent; the search result is used unchecked.
std::unique_ptr<Node> Node::Detach() {
    auto& siblings = _parent->_children;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& n) { return n.get() == this; });
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    _parent = nullptr;
    return self;
}

}  // namespace Ovalisk::Platform
