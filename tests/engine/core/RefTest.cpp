// Reference counting, the end-of-frame release and weak references.
#include <gtest/gtest.h>

#include <functional>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"

using namespace lark;

namespace {
// Checks when reference-counted nodes die and what weak references report about them, by counting
// live objects and by looking from inside destructors. Director is shared by the whole process, so
// a test starts from its reset(), and a call to mainLoop stands for the end of a frame, when new
// objects lose the reference they were created with. What a dying node saw is left in static
// fields, because the object is gone by the time the test can look.
struct Tracked : Node {
    static int alive;
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
    static Tracked* create() { return createAndInit<Tracked>(); }
};
// The count runs on from test to test, so a test that expects an absolute number needs earlier
// Tracked objects to be dead when it starts.
int Tracked::alive = 0;
} // namespace

TEST(Ref, CreatedObjectDiesAtFrameEndUnlessHeld)
{
    Director::getInstance()->reset();
    Tracked* loose = Tracked::create();
    Tracked* held = Tracked::create();
    // This second reference is the test's own: the frame end takes the creation reference and
    // leaves this one, until release() below.
    held->retain();
    Tracked* parent = Tracked::create();
    Node* root = Node::create();
    root->retain();
    root->addChild(parent);
    EXPECT_EQ(Tracked::alive, 3);
    (void)loose;
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(Tracked::alive, 2); // held and parent
    // After the frame end only root still held this node, so leaving the tree frees it at once,
    // without another frame.
    parent->removeFromParent();
    EXPECT_EQ(Tracked::alive, 1);
    held->release();
    EXPECT_EQ(Tracked::alive, 0);
    root->release();
}

// [SECTION] weak references

namespace {
// Records, as it dies, whether the node it watches and a first weak reference to
// itself still read as alive.
struct Watcher : Node {
    static int sawWatchedAlive;
    static int sawItselfAlive;
    WeakPtr<Node> watched;
    ~Watcher() override
    {
        sawWatchedAlive = watched.get() != nullptr ? 1 : 0;
        sawItselfAlive = WeakPtr<Node>(this).get() != nullptr ? 1 : 0;
    }
    static Watcher* create() { return createAndInit<Watcher>(); }
};
// The starting -1 differs from both values the destructor writes, so a destructor that never ran
// cannot pass for an answer.
int Watcher::sawWatchedAlive = -1;
int Watcher::sawItselfAlive = -1;
} // namespace

TEST(WeakPtr, ReadsGoneOnceItsNodeIsFreedHoweverThatHappens)
{
    struct Way {
        const char* name;
        // Puts `node` somewhere (given the running scene), then frees it.
        void (*place)(Node* node, Scene* scene);
        void (*free)(Node* node);
    };
    const Way ways[] = {
        {"removal from its parent", [](Node* n, Scene* s) { s->addChild(n); },
         [](Node* n) { n->removeFromParent(); }},
        {"frame end, never held", [](Node*, Scene*) {},
         [](Node*) { Director::getInstance()->mainLoop(1.0f / 60); }},
        {"scene switch", [](Node* n, Scene* s) { s->addChild(n); },
         [](Node*) { Director::getInstance()->runWithScene(Scene::create()); }},
        {"removal of all children", [](Node* n, Scene* s) { s->addChild(n); },
         [](Node* n) { n->getParent()->removeAllChildren(); }},
    };
    for (const Way& way : ways) {
        Director::getInstance()->reset();
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->mainLoop(1.0f / 60); // only the tree holds what it holds
        Tracked* node = Tracked::create();
        way.place(node, scene);
        // The never-held case has no parent and must skip this frame, or its node would die before
        // it is examined. The placed ones need it, so that the tree's reference is the only one
        // left.
        if (node->getParent() != nullptr) {
            Director::getInstance()->mainLoop(1.0f / 60);
        }
        const int before = Tracked::alive;
        WeakPtr<Tracked> weak(node);
        WeakPtr<Node> copy;
        copy = WeakPtr<Node>(node);
        WeakPtr<Node> never;
        ASSERT_EQ(weak.get(), node) << way.name;
        // lock() answers a strong reference that ends with this statement, so the count read next
        // is back at 1.
        EXPECT_EQ(weak.lock().get(), node) << way.name;
        EXPECT_EQ(node->getReferenceCount(), 1u) << way.name << ": a weak reference holds nothing";

        way.free(node);
        EXPECT_EQ(Tracked::alive, before - 1) << way.name;
        EXPECT_EQ(weak.get(), nullptr) << way.name;
        EXPECT_EQ(copy.get(), nullptr) << way.name;
        EXPECT_FALSE(weak.lock()) << way.name;
        EXPECT_TRUE(weak.expired()) << way.name;
        EXPECT_FALSE(never.expired()) << way.name << ": never set is not gone";
        WeakPtr<Tracked> later = weak; // copies of a gone reference stay gone
        EXPECT_EQ(later.get(), nullptr) << way.name;
    }
    Director::getInstance()->reset();
}

TEST(WeakPtr, ADyingNodeReadsGoneToItsChildrenAndToItself)
{
    Director::getInstance()->reset();
    Node* parent = Node::create();
    parent->retain();
    Watcher* child = Watcher::create();
    child->watched = WeakPtr<Node>(parent);
    parent->addChild(child);
    Director::getInstance()->mainLoop(1.0f / 60);
    Watcher::sawWatchedAlive = -1;
    // The frame above took both creation references, so this release is the parent's last and both
    // destructors run inside it.
    parent->release(); // the parent's destructor releases the child
    EXPECT_EQ(Watcher::sawWatchedAlive, 0);
    EXPECT_EQ(Watcher::sawItselfAlive, 0);
}

TEST(WeakPtr, WhileAliveRunsOnlyWhileItsGuardLivesAndHoldsItForTheCall)
{
    Director::getInstance()->reset();
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Tracked* guard = Tracked::create();
    scene->addChild(guard);
    Director::getInstance()->mainLoop(1.0f / 60);

    int calls = 0;
    float lastArgument = 0.0f;
    auto counted = whileAlive(guard, [&](float dt) {
        ++calls;
        lastArgument = dt;
        guard->removeFromParent(); // drops the tree's reference during the call
        EXPECT_EQ(Tracked::alive, 1) << "held until the call returns";
        EXPECT_EQ(guard->getReferenceCount(), 1u);
    });
    // std::function needs a callable it can copy, so this also shows that a guarded call can be
    // stored as an ordinary callback.
    std::function<void(float)> asSchedule = counted;
    asSchedule(0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lastArgument, 0.5f);
    EXPECT_EQ(Tracked::alive, 0) << "freed when the call let go";
    asSchedule(0.25f);
    EXPECT_EQ(calls, 1) << "a gone guard runs nothing";

    // A null guard counts as a gone one, not as "no guard needed", so the count stays at 1.
    auto unguarded = whileAlive(nullptr, [&] { ++calls; });
    unguarded();
    EXPECT_EQ(calls, 1);
    Director::getInstance()->reset();
}
