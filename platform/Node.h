#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Mat4.h"
#include "platform/Signal.h"
#include "platform/Vector.h"

namespace Ovalisk::Platform {

class Scene;
class Node;

// A weak reference to a node: Get() gives nullptr as soon as the node is destroyed (even before
// the end of the frame frees it), and stays safe after the node and its scene are gone.
class NodeRef {
public:
    NodeRef() = default;
    Node* Get() const { return _life ? _life->Alive : nullptr; }
    Node* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    friend class Node;
    struct Life {
        Node* Alive;
    };
    explicit NodeRef(std::shared_ptr<Life> life) : _life(std::move(life)) {}

    std::shared_ptr<Life> _life;
};

// A node of the scene tree, owned by its parent (the scene owns the root). Plain pointers to a
// node stay valid until the end of the frame in which it is destroyed; whoever keeps one longer
// holds a NodeRef or listens to Destroyed.
class Node {
public:
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Scene& GetScene() const { return *_scene; }

    // Local transform relative to the parent; rotation in degrees counter-clockwise about z.
    Vec3 LocalPosition{0, 0, 0};
    float LocalRotation = 0;
    Vec3 LocalScale{1, 1, 1};
    Mat4 LocalMatrix() const { return Mat4::Trs(LocalPosition, LocalRotation, LocalScale); }
    Mat4 WorldMatrix() const;
    Vec3 WorldPosition() const;

    Node* Parent() const { return _parent; }
    size_t ChildCount() const { return _children.size(); }
    Node* Child(size_t index) const { return index < _children.size() ? _children[index].get() : nullptr; }
    // Moves this node under `parent` (the scene's root for nullptr) as its last child, keeping
    // the local transform. Refused (false) for a destroyed node or parent, a parent in another
    // scene, or a parent inside this node's own subtree.
    bool SetParent(Node* parent);
    int SiblingIndex() const;
    // Moves the node among its siblings; the index is clamped to the valid range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(_parent ? _parent->_children.size() : 0)); }
    // The first descendant (depth first, in sibling order) with this name, or nullptr.
    Node* Find(std::string_view name) const;
    // The direct child with this name, or nullptr.
    Node* FindChild(std::string_view name) const;
    bool IsAncestorOf(const Node* other) const;

    bool ActiveSelf() const { return _active; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
        }
        return nullptr;
    }
    size_t ComponentCount() const { return _components.size(); }
    // In the order they were added, destroyed ones too until the end of the frame.
    Component* ComponentAt(size_t index) const { return _components[index].get(); }

    // Marks this node and its subtree destroyed at once (NodeRefs read nullptr, updates stop);
    // the scene runs OnDisable/OnDestroy, raises Destroyed and frees the nodes at the end of
    // the frame.
    void Destroy();
    bool IsDestroyed() const { return _destroyed; }
    NodeRef Ref() const { return NodeRef(_life); }

    // Raised at the end of the frame the node was destroyed in, before it is freed.
    Signal<Node&> Destroyed;

private:
    friend class Scene;
    friend class Component;
    Node(Scene& scene, std::string name);

    void Attach(std::unique_ptr<Component> component);
    void MarkDestroyed();
    void RefreshComponents();
    std::unique_ptr<Node> Detach();

    Scene* _scene;
    std::string _name;
    Node* _parent = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    bool _active = true;
    bool _destroyed = false;
    std::shared_ptr<NodeRef::Life> _life;
};

}  // namespace Ovalisk::Platform
