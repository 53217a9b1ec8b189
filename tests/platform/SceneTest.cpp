/*
 * Checks the order in which a scene tree calls the hooks of its components, and when destroyed
 * nodes and components leave it. Recorder components append the hooks they receive to a log; a
 * test acts on the tree, runs a frame with Scene::Update and compares the log with the exact
 * expected sequence. Take also empties the log, so tests call it after their setup to drop the
 * Awake and OnEnable entries. A frame runs the Update hooks, then the LateUpdate hooks, then the
 * pending destructions.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Scene.h"

namespace Ovalisk::Platform {
namespace {

using Log = std::vector<std::string>;

// Writes every hook it receives into a shared log; an optional action runs in Update.
class Recorder : public Component {
public:
    // The log is held by reference and has to outlive the component, whose last entry is written
    // while it is being destroyed.
    Recorder(Log& log, std::string name, std::function<void()> onUpdate = {})
        : _log(log), _name(std::move(name)), _onUpdate(std::move(onUpdate)) {}

protected:
    void Awake() override { _log.push_back(_name + ".Awake"); }
    void OnEnable() override { _log.push_back(_name + ".OnEnable"); }
    void Update(float) override {
        _log.push_back(_name + ".Update");
        // The action comes after the log entry, so whatever it causes is logged behind this
        // Update.
        if (_onUpdate) _onUpdate();
    }
    void LateUpdate(float) override { _log.push_back(_name + ".LateUpdate"); }
    void OnDisable() override { _log.push_back(_name + ".OnDisable"); }
    void OnDestroy() override { _log.push_back(_name + ".OnDestroy"); }

private:
    Log& _log;
    std::string _name;
    std::function<void()> _onUpdate;
};

// Runs an action from its OnDestroy, as a component taking down what belongs to it.
class DestroyAction : public Component {
public:
    explicit DestroyAction(std::function<void()> action) : _action(std::move(action)) {}

protected:
    void OnDestroy() override { _action(); }

private:
    std::function<void()> _action;
};

class SceneTest : public ::testing::Test {
protected:
    Log Take() { return std::exchange(_log, {}); }

    // Declared before the scene on purpose: members are destroyed in reverse order, so the
    // recorders can still write their OnDisable and OnDestroy here while the scene goes down.
    Log _log;
    Scene _scene;
};

TEST_F(SceneTest, HooksRunInTheirFixedOrderOverTheTree) {
    Node* a = _scene.CreateNode("A");
    Node* b = _scene.CreateNode("B");
    Node* child = _scene.CreateNode("A1", a);
    a->AddComponent<Recorder>(_log, "a");
    child->AddComponent<Recorder>(_log, "a1");
    b->AddComponent<Recorder>(_log, "b");
    // AddComponent runs Awake and OnEnable before it returns, so the entries follow the order of
    // the calls.
    EXPECT_EQ(Take(), (Log{"a.Awake", "a.OnEnable", "a1.Awake", "a1.OnEnable", "b.Awake", "b.OnEnable"}));

    _scene.Update(0.016f);
    EXPECT_EQ(Take(),
              (Log{"a.Update", "a1.Update", "b.Update", "a.LateUpdate", "a1.LateUpdate", "b.LateUpdate"}));

    // Sibling order decides the order of the hooks. A node comes before its children, and "a1"
    // moves along with its parent "a".
    b->SetAsFirstSibling();
    _scene.Update(0.016f);
    EXPECT_EQ(Take(),
              (Log{"b.Update", "a.Update", "a1.Update", "b.LateUpdate", "a.LateUpdate", "a1.LateUpdate"}));
}

TEST_F(SceneTest, ActivityAndEnabledFlagsPairEnableWithDisable) {
    Node* parent = _scene.CreateNode("P");
    Node* child = _scene.CreateNode("C", parent);
    Recorder* c = child->AddComponent<Recorder>(_log, "c");
    Take();

    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    // ActiveSelf is the node's own flag and ignores the parent; ActiveInHierarchy needs the parent
    // to be active too.
    EXPECT_TRUE(child->ActiveSelf());
    child->SetActive(false);  // already not live: no second OnDisable
    parent->SetActive(true);  // child itself still inactive: nothing
    _scene.Update(0.016f);
    EXPECT_EQ(Take(), (Log{"c.OnDisable"}));

    child->SetActive(true);
    c->SetEnabled(false);
    // Repeating the same state calls no hook. The frame that follows adds no Update entry either,
    // because the component is disabled.
    c->SetEnabled(false);
    _scene.Update(0.016f);
    c->SetEnabled(true);
    EXPECT_EQ(Take(), (Log{"c.OnEnable", "c.OnDisable", "c.OnEnable"}));
}

TEST_F(SceneTest, ComponentAddedOnAnInactiveNodeWakesButEnablesOnlyWhenActivated) {
    Node* node = _scene.CreateNode("N");
    node->SetActive(false);
    node->AddComponent<Recorder>(_log, "n");
    _scene.Update(0.016f);
    // Awake does not wait for the node to become active, but OnEnable and the frame hooks do.
    EXPECT_EQ(Take(), (Log{"n.Awake"}));
    node->SetActive(true);
    _scene.Update(0.016f);
    EXPECT_EQ(Take(), (Log{"n.OnEnable", "n.Update", "n.LateUpdate"}));
}

TEST_F(SceneTest, DestructionIsDeferredToTheEndOfTheFrameAndReadsAsDestroyedAtOnce) {
    Node* victim = _scene.CreateNode("Victim");
    Node* victimChild = _scene.CreateNode("VictimChild", victim);
    NodeRef ref = victim->Ref();
    NodeRef childRef = victimChild->Ref();
    Node* killer = _scene.CreateNode("Killer");
    // The killer has to update before the victim; otherwise the victim would already have logged
    // its own Update in this frame.
    killer->SetAsFirstSibling();
    killer->AddComponent<Recorder>(_log, "killer", [&] {
        victim->Destroy();
        // Still readable for the rest of the frame, but already reported as destroyed.
        EXPECT_TRUE(victim->IsDestroyed());
        EXPECT_TRUE(victimChild->IsDestroyed());
        // The refs read as empty as soon as Destroy is called, also the one to the child, although
        // the nodes stay in memory until the end of the frame.
        EXPECT_FALSE(ref);
        EXPECT_EQ(childRef.Get(), nullptr);
        EXPECT_EQ(victim->Name(), "Victim");
        // The count is 1 and not 2: the child goes along with its parent and is no separate entry.
        _log.push_back("pending " + std::to_string(_scene.PendingDestroyCount()));
    });
    victim->AddComponent<Recorder>(_log, "victim");
    victimChild->AddComponent<Recorder>(_log, "child");
    victim->Destroyed.Subscribe([&](Node& n) { _log.push_back("Destroyed " + n.Name()); });
    EXPECT_TRUE(ref);
    Take();

    _scene.Update(0.016f);
    // The victim is not updated after its destruction; the hooks and the notification come last.
    EXPECT_EQ(Take(), (Log{"killer.Update", "pending 1", "killer.LateUpdate", "victim.OnDisable",
                           "victim.OnDestroy", "Destroyed Victim", "child.OnDisable", "child.OnDestroy"}));
    EXPECT_EQ(_scene.Find("Victim"), nullptr);
    EXPECT_EQ(_scene.Find("VictimChild"), nullptr);
    EXPECT_EQ(_scene.PendingDestroyCount(), 0u);
}

TEST_F(SceneTest, DestroyingChildAndParentInOneFrameTearsEachDownOnce) {
    struct Case {
        bool ChildFirst;
    };
    // Both orders have to give the same result. With the child first there are two requests, and
    // tearing down the parent reaches a child that was already asked to go.
    for (Case c : {Case{true}, Case{false}}) {
        Node* parent = _scene.CreateNode("P");
        Node* child = _scene.CreateNode("C", parent);
        int parentNotes = 0, childNotes = 0;
        parent->Destroyed.Subscribe([&](Node&) { ++parentNotes; });
        child->Destroyed.Subscribe([&](Node&) { ++childNotes; });
        child->AddComponent<Recorder>(_log, "c");
        Take();
        if (c.ChildFirst) child->Destroy();
        parent->Destroy();
        if (!c.ChildFirst) child->Destroy();
        _scene.Update(0.016f);
        EXPECT_EQ(parentNotes, 1);
        EXPECT_EQ(childNotes, 1);
        EXPECT_EQ(Take(), (Log{"c.OnDisable", "c.OnDestroy"}));
        // Also a precondition of the next case, which uses the same scene.
        EXPECT_EQ(_scene.Root().ChildCount(), 0u);
    }
}

TEST_F(SceneTest, DestroyHandlersThatDestroyMoreAreServedInTheSameFlush) {
    Node* first = _scene.CreateNode("First");
    Node* second = _scene.CreateNode("Second");
    NodeRef secondRef = second->Ref();
    // This handler runs while the frame's destructions are being carried out, so the new request
    // has to be picked up by the pass already in progress.
    first->Destroyed.Subscribe([&](Node&) {
        second->Destroy();
        // A node created under a dying node goes with it.
        _scene.CreateNode("Late", second)->AddComponent<Recorder>(_log, "late");
    });
    first->Destroy();
    _scene.Update(0.016f);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(_scene.Root().ChildCount(), 0u);
    // "late" gets its complete pairs of hooks but no Update, since the updates of this frame were
    // over when it was created.
    EXPECT_EQ(Take(), (Log{"late.Awake", "late.OnEnable", "late.OnDisable", "late.OnDestroy"}));
}

// The handler destroys a component and then its node while the frame's destructions are being
// carried out: the node is freed with the component, which must not be visited again afterwards.
TEST_F(SceneTest, ComponentAndItsNodeDestroyedFromAnOnDestroyGoOnce) {
    Node* owner = _scene.CreateNode("Owner");
    Node* badge = _scene.CreateNode("Badge");
    NodeRef badgeRef = badge->Ref();
    Recorder* label = badge->AddComponent<Recorder>(_log, "label");
    badge->AddComponent<Recorder>(_log, "frame");
    // The action reads label and badge through references to local variables, so it has to run
    // before the test function returns; the Update below sees to that.
    DestroyAction* link = owner->AddComponent<DestroyAction>([&] {
        label->Destroy();
        badge->Destroy();
    });
    Take();
    // This only marks the component. Its OnDestroy, and with it the action, runs at the end of the
    // next Update, which is why label and frame still log a complete frame first.
    link->Destroy();
    _scene.Update(0.016f);
    EXPECT_EQ(Take(), (Log{"label.Update", "frame.Update", "label.LateUpdate", "frame.LateUpdate",
                           "label.OnDisable", "label.OnDestroy", "frame.OnDisable", "frame.OnDestroy"}));
    EXPECT_FALSE(badgeRef);
    EXPECT_EQ(owner->ComponentCount(), 0u);
    EXPECT_EQ(_scene.PendingDestroyCount(), 0u);
}

TEST_F(SceneTest, ComponentAddedDuringUpdateStartsUpdatingNextFrame) {
    Node* node = _scene.CreateNode("N");
    bool added = false;
    // The flag limits the action to one new component; without it each frame would add another.
    node->AddComponent<Recorder>(_log, "first", [&] {
        if (!added) node->AddComponent<Recorder>(_log, "second");
        added = true;
    });
    Take();
    _scene.Update(0.016f);
    // "second" wakes at once but gets neither Update nor LateUpdate in the frame that added it.
    EXPECT_EQ(Take(), (Log{"first.Update", "second.Awake", "second.OnEnable", "first.LateUpdate"}));
    _scene.Update(0.016f);
    EXPECT_EQ(Take(), (Log{"first.Update", "second.Update", "first.LateUpdate", "second.LateUpdate"}));
}

TEST_F(SceneTest, DestroyedComponentStopsAtOnceAndLeavesAtTheEndOfTheFrame) {
    Node* node = _scene.CreateNode("N");
    Recorder* doomed = nullptr;
    // The pointer is captured by reference because it is filled in on the next line, after the
    // lambda has been made.
    node->AddComponent<Recorder>(_log, "first", [&] { doomed->Destroy(); });
    doomed = node->AddComponent<Recorder>(_log, "doomed");
    Take();
    _scene.Update(0.016f);
    // The doomed component is skipped by Update and LateUpdate from the moment of the call, while
    // its teardown hooks wait until the other component's LateUpdate is done.
    EXPECT_EQ(Take(), (Log{"first.Update", "first.LateUpdate", "doomed.OnDisable", "doomed.OnDestroy"}));
    EXPECT_EQ(node->ComponentCount(), 1u);
    EXPECT_NE(node->GetComponent<Recorder>(), nullptr);
}

TEST_F(SceneTest, RefsOutliveTheScene) {
    NodeRef ref;
    // Lives outside the inner block because the scene's destructor still writes to it.
    Log log;
    {
        Scene scene;
        Node* node = scene.CreateNode("N");
        node->AddComponent<Recorder>(log, "n");
        ref = node->Ref();
        EXPECT_EQ(ref.Get(), node);
    }
    EXPECT_FALSE(ref);
    EXPECT_EQ(log.back(), "n.OnDestroy");
}

TEST_F(SceneTest, ReparentingRefusesCyclesAndDestroyedNodes) {
    Node* a = _scene.CreateNode("A");
    Node* b = _scene.CreateNode("B", a);
    Node* c = _scene.CreateNode("C", b);
    // C sits below B and B below A, so this would close a loop.
    EXPECT_FALSE(a->SetParent(c));
    EXPECT_FALSE(a->SetParent(a));
    EXPECT_EQ(a->Parent(), &_scene.Root());
    EXPECT_TRUE(c->SetParent(a));
    EXPECT_EQ(a->ChildCount(), 2u);
    // C is appended behind B, so the children of A are B at 0 and C at 1.
    EXPECT_EQ(c->SiblingIndex(), 1);
    EXPECT_EQ(a->Find("C"), c);
    EXPECT_EQ(b->ChildCount(), 0u);
    // B is now marked but not yet removed, as no frame runs in this test. It can neither take
    // children nor be moved.
    b->Destroy();
    EXPECT_FALSE(c->SetParent(b));
    EXPECT_FALSE(b->SetParent(nullptr));
    // Indices are clamped to the valid range. B still counts as a sibling, so -5 becomes 0 and 99
    // becomes 1.
    c->SetSiblingIndex(-5);
    EXPECT_EQ(c->SiblingIndex(), 0);
    c->SetSiblingIndex(99);
    EXPECT_EQ(c->SiblingIndex(), 1);
}

TEST_F(SceneTest, WorldMatrixComposesParents) {
    Node* parent = _scene.CreateNode("P");
    parent->LocalPosition = {10, 0, 0};
    parent->LocalRotation = 90;
    parent->LocalScale = {2, 2, 1};
    Node* child = _scene.CreateNode("C", parent);
    child->LocalPosition = {5, 0, 0};
    // Scale, then rotation, then translation of the parent: (5, 0) doubles to (10, 0), turns by 90
    // degrees to (0, 10) and moves by 10 to (10, 10).
    Vec3 p = child->WorldPosition();
    EXPECT_NEAR(p.X, 10, 1e-4);
    EXPECT_NEAR(p.Y, 10, 1e-4);
    // The world position is the image of the child's own origin, so the inverse has to lead back
    // to 0, 0.
    Vec3 back = child->WorldMatrix().InverseAffine().TransformPoint(p);
    EXPECT_NEAR(back.X, 0, 1e-4);
    EXPECT_NEAR(back.Y, 0, 1e-4);
}

}  // namespace
}  // namespace Ovalisk::Platform
