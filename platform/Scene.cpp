#include "platform/Scene.h"

#include <algorithm>

namespace Ovalisk::Platform {

Scene::Scene() : _root(new Node(*this, "Root")) {}

Scene::~Scene() {
    _root->Destroy();
    FlushDestroyed();
    TearDown(*_root);
}

Node* Scene::CreateNode(std::string name, Node* parent) {
    Node* target = parent ? parent : _root.get();
    std::unique_ptr<Node> node(new Node(*this, std::move(name)));
    Node* raw = node.get();
    raw->_parent = target;
    target->_children.push_back(std::move(node));
    if (target->IsDestroyed()) raw->MarkDestroyed();
    return raw;
}

void Scene::CollectLive() {
    _frameLive.clear();
    _walk.clear();
    _walk.push_back(_root.get());
    while (!_walk.empty()) {
        const Node* node = _walk.back();
        _walk.pop_back();
        if (!node->ActiveSelf() || node->IsDestroyed()) continue;
        for (const auto& c : node->_components) {
            if (c->IsLive() && !c->IsDestroyed()) _frameLive.push_back(c.get());
        }
        for (auto it = node->_children.rbegin(); it != node->_children.rend(); ++it) _walk.push_back(it->get());
    }
}

void Scene::Update(float dt) {
    // Work from a list taken before the passes: hooks may add, remove or reorder nodes, but
    // nothing is freed before FlushDestroyed, so the pointers stay valid for the whole frame.
    // The lists keep their capacity, so a steady scene updates without allocating.
    if (_updating) return;
    CollectLive();
    auto runs = [](const Component* c) {
        return c->IsLive() && !c->IsDestroyed() && !c->GetNode()->IsDestroyed();
    };
    _updating = true;
    for (Component* c : _frameLive) {
        if (runs(c)) c->Update(dt);
    }
    for (Component* c : _frameLive) {
        if (runs(c)) c->LateUpdate(dt);
    }
    _updating = false;
    FlushDestroyed();
}

void Scene::FlushDestroyed() {
    if (_updating) return;
    while (!_pendingComponents.empty() || !_pendingNodes.empty()) {
        // Components first, including those their handlers destroy: a component queued here whose
        // node is queued too must be seen before the node (and the component with it) is freed.
        while (!_pendingComponents.empty()) ServeComponents();
        // Every queued node still hangs in the tree: a node is queued only while no ancestor is
        // destroyed, and an ancestor destroyed later is queued (and freed) after it.
        std::vector<Node*> nodes = std::move(_pendingNodes);
        _pendingNodes.clear();
        for (Node* node : nodes) {
            TearDown(*node);
            node->Detach().reset();
        }
    }
}

void Scene::ServeComponents() {
    std::vector<Component*> components = std::move(_pendingComponents);
    _pendingComponents.clear();
    for (Component* c : components) {
        Node* node = c->GetNode();
        // A component whose node has been destroyed since is finished with the node.
        if (node->IsDestroyed()) continue;
        if (c->_live) {
            c->_live = false;
            c->OnDisable();
        }
        c->OnDestroy();
        auto& list = node->_components;
        list.erase(std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }));
    }
}

void Scene::TearDown(Node& node) {
    for (size_t i = 0; i < node._components.size(); ++i) {
        Component* c = node._components[i].get();
        if (c->_live) {
            c->_live = false;
            c->OnDisable();
        }
        c->_destroyed = true;
        c->OnDestroy();
    }
    node.Destroyed.Raise(node);
    for (size_t i = 0; i < node._children.size(); ++i) TearDown(*node._children[i]);
}

}  // namespace Ovalisk::Platform
