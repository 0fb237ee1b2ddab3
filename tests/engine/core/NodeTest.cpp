// Node transforms, bounding boxes, conversions, depth order and the stage lifecycle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Node.h"

using namespace lark;

namespace {

// The reset on both sides keeps a running scene, or a director stopped by one test, from reaching
// the next.
class NodeTest : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance()->reset(); }
    void TearDown() override { Director::getInstance()->reset(); }
};

// The anchor is a fraction of the size, and the position says where that anchor point lies in the
// parent. With size 100 x 50, anchor (0.5, 0.5) and position (200, 300), the lower left corner is
// at (150, 275).
Node* makeBox(float w, float h, Vec2 anchor, Vec2 pos)
{
    Node* n = Node::create();
    n->setContentSize(Size(w, h));
    n->setAnchorPoint(anchor);
    n->setPosition(pos);
    return n;
}

// Compares with a small tolerance, because rotation goes through sines and cosines that don't give
// exact values.
void expectRect(const Rect& r, float x, float y, float w, float h)
{
    EXPECT_NEAR(r.origin.x, x, 1e-3f);
    EXPECT_NEAR(r.origin.y, y, 1e-3f);
    EXPECT_NEAR(r.size.width, w, 1e-3f);
    EXPECT_NEAR(r.size.height, h, 1e-3f);
}

} // namespace

TEST_F(NodeTest, BoundingBoxUnderAnchorScaleAndRotation)
{
    struct Case {
        const char* what;
        Vec2 anchor;
        float sx, sy, rotation;
        Rect expected;
    };
    // A 100 x 50 box placed at (200, 300).
    const Case cases[] = {
        {"bottom-left anchor", {0, 0}, 1, 1, 0, {200, 300, 100, 50}},
        {"centre anchor", {0.5f, 0.5f}, 1, 1, 0, {150, 275, 100, 50}},
        {"scaled about the anchor", {0.5f, 0.5f}, 2, 3, 0, {100, 225, 200, 150}},
        {"mirrored keeps its box", {0.5f, 0.5f}, -1, 1, 0, {150, 275, 100, 50}},
        {"quarter turn swaps the sides", {0.5f, 0.5f}, 1, 1, 90, {175, 250, 50, 100}},
        {"top-right anchor", {1, 1}, 1, 1, 0, {100, 250, 100, 50}},
    };
    // A fresh node for each case keeps the scale and rotation of one from leaking into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = makeBox(100, 50, c.anchor, {200, 300});
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        Rect box = n->getBoundingBox();
        expectRect(box, c.expected.origin.x, c.expected.origin.y, c.expected.size.width, c.expected.size.height);
    }
}

TEST_F(NodeTest, PositiveRotationTurnsClockwise)
{
    // The right-hand end of a bar pivoting at its left end goes down when turned by +90.
    Node* bar = makeBox(10, 0, {0, 0}, {0, 0});
    // The y axis points up, so a clockwise quarter turn takes (10, 0) to (0, -10); a
    // counter-clockwise one would give (0, 10).
    bar->setRotation(90);
    Vec2 tip = bar->convertToWorldSpace(Vec2(10, 0));
    EXPECT_NEAR(tip.x, 0, 1e-4f);
    EXPECT_NEAR(tip.y, -10, 1e-4f);
}

TEST_F(NodeTest, ConversionsRoundTripThroughNestedTransforms)
{
    Node* root = makeBox(768, 1024, {0, 0}, {0, 0});
    Node* mid = makeBox(200, 100, {0.5f, 0.5f}, {300, 400});
    // Uneven scale, rotation and a mirroring scale are mixed on two levels, so applying the
    // transforms in a wrong order, or inverting just one level, would show.
    mid->setScale(2, 0.5f);
    mid->setRotation(30);
    Node* leaf = makeBox(40, 40, {0.25f, 0.75f}, {50, 60});
    leaf->setScale(-1.5f);
    leaf->setRotation(-45);
    root->addChild(mid);
    mid->addChild(leaf);

    // The round trip proves only that the two conversions undo each other; an error made alike in
    // both would pass. The checks below against the anchor and the parent tie them to actual
    // places.
    for (Vec2 p : {Vec2(0, 0), Vec2(13, -7), Vec2(500, 800)}) {
        Vec2 local = leaf->convertToNodeSpace(p);
        Vec2 back = leaf->convertToWorldSpace(local);
        EXPECT_NEAR(back.x, p.x, 1e-2f);
        EXPECT_NEAR(back.y, p.y, 1e-2f);
    }
    // The anchor-relative variants differ by exactly the anchor in points.
    Vec2 ar = leaf->convertToNodeSpaceAR(Vec2(100, 100));
    // The leaf is 40 x 40 with anchor (0.25, 0.75), so its anchor lies at (10, 30) from its
    // corner, which is the difference expected here.
    Vec2 plain = leaf->convertToNodeSpace(Vec2(100, 100));
    EXPECT_NEAR(plain.x - ar.x, 10, 1e-3f);
    EXPECT_NEAR(plain.y - ar.y, 30, 1e-3f);
    // A node's anchor lands on its position in the parent's space.
    Vec2 anchorWorld = leaf->convertToWorldSpaceAR(Vec2(0, 0));
    Vec2 expected = mid->convertToWorldSpace(leaf->getPosition());
    EXPECT_NEAR(anchorWorld.x, expected.x, 1e-3f);
    EXPECT_NEAR(anchorWorld.y, expected.y, 1e-3f);
}

TEST_F(NodeTest, WorldBoundingBoxFollowsParentScale)
{
    Node* parent = makeBox(0, 0, {0, 0}, {100, 100});
    parent->setScale(2);
    Node* child = makeBox(10, 20, {0.5f, 0.5f}, {5, 5});
    parent->addChild(child);
    // In the parent's space the child starts at (5 - 5, 5 - 10) = (0, -5). The parent doubles that
    // and adds (100, 100), giving (100, 90) with size 20 x 40.
    expectRect(child->getBoundingBox(), 0, -5, 10, 20);
    expectRect(child->getWorldBoundingBox(), 100, 90, 20, 40);
}

TEST_F(NodeTest, HitTestsOfContentAndBoundingBox)
{
    // A 100 x 50 box centred on (200, 300) inside a parent at (0, 0): world box
    // (150, 275) to (250, 325). Each case changes the node or its parent first.
    struct Case {
        const char* name;
        // A plain function pointer is enough because none of the lambdas captures anything; a
        // change that needs outside values would not convert to it.
        void (*change)(Node* node, Node* parent);
        Vec2 point;
        bool content;
        bool box;
    };
    // Turned by 90° the box spans 175 to 225 and 250 to 350, so (220, 345) is in and (240, 300) is
    // out. At 45° the hull reaches about 53 each way from the centre, so (245, 345) is inside it,
    // yet that point lies about 64 along the content's short axis, which reaches only 25. With the
    // parent moved and doubled, the box spans 310 to 510 and 560 to 660.
    const Case cases[] = {
        {"inside", [](Node*, Node*) {}, {160, 280}, true, true},
        {"on the corner", [](Node*, Node*) {}, {250, 325}, true, true},
        {"just right of it", [](Node*, Node*) {}, {250.5f, 300}, false, false},
        // Turned 90°: 50 wide and 100 tall on screen, its upright hull the same.
        {"turned, on the turned box", [](Node* n, Node*) { n->setRotation(90); }, {220, 345}, true, true},
        {"turned, where it lay before", [](Node* n, Node*) { n->setRotation(90); }, {240, 300}, false, false},
        // Turned 45°: the hull's corner lies off the content.
        {"turned 45°, the hull's corner", [](Node* n, Node*) { n->setRotation(45); }, {245, 345}, false, true},
        {"scaled to 0, on its anchor", [](Node* n, Node*) { n->setScale(0); }, {200, 300}, false, false},
        {"squashed flat in x", [](Node* n, Node*) { n->setScaleX(0); }, {200, 300}, false, false},
        // With the parent at scale 0 nothing of the node shows anywhere: not at the
        // place its box would have in an unscaled parent either.
        {"parent at scale 0", [](Node*, Node* p) { p->setScale(0); }, {200, 300}, false, false},
        {"parent moved and doubled", [](Node*, Node* p) { p->setPosition(10, 10); p->setScale(2); }, {500, 620},
         true, true},
        {"of no size", [](Node* n, Node*) { n->setContentSize(Size(0, 50)); }, {200, 300}, false, false},
    };
    // Parent and node are made anew, since a change such as scale 0 would otherwise carry over
    // into the following cases.
    for (const Case& c : cases) {
        Node* parent = Node::create();
        Node* node = makeBox(100, 50, Vec2(0.5f, 0.5f), Vec2(200, 300));
        parent->addChild(node);
        c.change(node, parent);
        EXPECT_EQ(node->hitTestContent(c.point), c.content) << c.name;
        EXPECT_EQ(node->hitTestBoundingBox(c.point), c.box) << c.name;
    }

    Node* node = makeBox(100, 50, Vec2(0.5f, 0.5f), Vec2(200, 300));
    // The rectangle is in the node's own space, measured from its lower left corner. The point
    // (120, 300) becomes (-30, 25) there, which is inside a rectangle running from -40 to 100 in
    // x.
    EXPECT_TRUE(node->hitTestRect({120, 300}, Rect(-40, 0, 140, 50))) << "a rectangle reaching left of the content";
    EXPECT_FALSE(node->hitTestContent({120, 300}));
    // A square around a point 5 right of the box meets it from a side of 10 up.
    struct Square {
        float size;
        bool hit;
    };
    // The size is the full side of the square, so half of it counts. From x = 255 a side of 10
    // reaches exactly to the edge at 250, and touching is a hit; a side of 8 stops at 251.
    for (Square q : {Square{20, true}, Square{10, true}, Square{8, false}, Square{0, false}}) {
        EXPECT_EQ(node->hitTestBoundingBoxEx({255, 300}, q.size), q.hit) << "side " << q.size;
    }
    node->setScale(0);
    EXPECT_FALSE(node->hitTestBoundingBoxEx({200, 300}, 20)) << "no area, even with a tolerance";
}

TEST_F(NodeTest, DisplayedOpacityAndColourMultiplyAncestors)
{
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    a->addChild(b);
    b->addChild(c);
    // Values multiply as fractions of 255: 128 * 128 / 255 is about 64.25, shown as 64. The colour
    // does the same per channel, so the blue of 0 on the topmost node wipes out the blue of 255
    // below it. The middle node's colour is left unset and must not tint anything.
    a->setOpacity(128);
    b->setOpacity(255);
    c->setOpacity(128);
    a->setColor(Color3B(255, 128, 0));
    c->setColor(Color3B(128, 255, 255));
    EXPECT_EQ(c->getOpacity(), 128); // hit tests read the node's own value
    EXPECT_EQ(c->getDisplayedOpacity(), 64);
    EXPECT_EQ(c->getDisplayedColor(), Color3B(128, 128, 0));
}

TEST_F(NodeTest, SortKeepsDepthThenOrderOfAdding)
{
    Node* parent = Node::create();
    std::vector<std::pair<std::string, int>> adds = {{"a", 0}, {"b", -1}, {"c", 0}, {"d", 5}, {"e", -1}};
    for (auto& [name, z] : adds) {
        Node* n = Node::create();
        parent->addChild(n, z, name);
    }
    // The children are read after an explicit sort. Depth -1 holds b and e, 0 holds a and c, and 5
    // holds d, which gives "beacd"; a sort that did not keep equals in order could swap b with e.
    parent->sortAllChildren();
    std::string order;
    for (Node* n : parent->getChildren()) order += n->getName();
    EXPECT_EQ(order, "beacd");
    // A new depth keeps the order of adding among equals: "a" came before "d".
    parent->getChildByName("a")->setLocalZOrder(5);
    parent->sortAllChildren();
    order.clear();
    for (Node* n : parent->getChildren()) order += n->getName();
    EXPECT_EQ(order, "becad");
}

TEST_F(NodeTest, LookupByNameAndTag)
{
    Node* parent = Node::create();
    Node* first = Node::create();
    Node* second = Node::create();
    parent->addChild(first, 0, "shuzi");
    first->setTag(3);
    parent->addChild(second, 0, 4);
    // Named after being added, so both children now share a name. The lookup must return the one
    // added first, and must go by names as they are now.
    second->setName("shuzi");
    EXPECT_EQ(parent->getChildByName("shuzi"), first);
    EXPECT_EQ(parent->getChildByTag(4), second);
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
    Node* deep = Node::create();
    second->addChild(deep, 0, "deep");
    // The descendant search goes below the direct children, while getChildByName stops at them.
    EXPECT_EQ(parent->findDescendantByName("deep"), deep);
    EXPECT_EQ(parent->getChildByName("deep"), nullptr);
}

namespace {
// Logs before the base class enters the children and after it has made them leave, so the log
// shows the order of the walk itself. The log pointer is static and used unchecked: a test must
// set it before a Recorder enters or leaves the stage.
struct Recorder : Node {
    static std::vector<std::string>* log;
    static Recorder* make(const std::string& name)
    {
        Recorder* r = createAndInit<Recorder>();
        r->setName(name);
        return r;
    }
    void onEnter() override
    {
        log->push_back("enter " + getName());
        Node::onEnter();
    }
    void onExit() override
    {
        Node::onExit();
        log->push_back("exit " + getName());
    }
};
std::vector<std::string>* Recorder::log = nullptr;
} // namespace

TEST_F(NodeTest, EnterParentFirstLeaveChildrenFirst)
{
    std::vector<std::string> log;
    Recorder::log = &log;
    Scene* scene = Scene::create();
    Recorder* parent = Recorder::make("p");
    Recorder* child = Recorder::make("c");
    parent->addChild(child);
    scene->addChild(parent);
    // The scene enters during this call, without waiting for a frame, so the child is already
    // running on the next line.
    Director::getInstance()->runWithScene(scene);
    EXPECT_TRUE(child->isRunning());
    parent->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"enter p", "enter c", "exit c", "exit p"}));
    // The log is a local of this test, so the static pointer must not outlive it.
    Recorder::log = nullptr;
}

namespace {
// Removes a sibling while leaving the stage: the walk over the children must survive it.
struct SiblingRemover : Node {
    // A plain pointer that does not keep the victim alive; the test has to see that it is still
    // valid when this node leaves.
    Node* victim = nullptr;
    void onExit() override
    {
        // The removal comes before the base call, while the holder is still walking its children.
        // The parent check skips a victim that has already been taken out.
        if (victim != nullptr && victim->getParent() != nullptr) {
            victim->removeFromParent();
        }
        Node::onExit();
    }
};
} // namespace

TEST_F(NodeTest, RemovingSiblingsDuringExitIsSafe)
{
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Node* holder = Node::create();
    // The holder joins a scene that is already running, so its children enter when added and will
    // get onExit when it leaves.
    scene->addChild(holder);
    auto* remover = createAndInit<SiblingRemover>();
    Node* victim = Node::create();
    remover->victim = victim;
    // The order matters: with the remover added before the victim, the exit walk meets it first
    // and loses a child it has yet to visit.
    holder->addChild(remover);
    holder->addChild(victim);
    holder->removeFromParent();
    // The victim is looked at before the next frame, because nothing in this test holds a
    // reference to it.
    EXPECT_EQ(victim->getParent(), nullptr);
    EXPECT_FALSE(victim->isRunning());
    Director::getInstance()->mainLoop(1.0f / 60);
}

TEST_F(NodeTest, PauseStopsSchedulesUntilResumed)
{
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Node* n = Node::create();
    scene->addChild(n);
    int ticks = 0;
    // An interval of 0 means one call per frame, so the counter equals the number of frames in
    // which the schedule ran.
    n->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(ticks, 1);
    n->pause();
    for (int i = 0; i < 5; ++i) Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(ticks, 1);
    n->resume();
    // The five paused frames are not made up for: a single frame after resuming adds one tick, not
    // six.
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(ticks, 2);
}

TEST_F(NodeTest, RemovalWithoutCleanupKeepsSchedulesForReentry)
{
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Node* n = Node::create();
    // Keeps the node alive while it is off the stage, when no parent holds it; the release at the
    // end balances this.
    n->retain();
    scene->addChild(n);
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    n->removeFromParentAndCleanup(false);
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(ticks, 0); // off the stage: paused
    // Entering the stage again resumes the kept schedule without a new call to schedule.
    scene->addChild(n);
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(ticks, 1);
    n->removeFromParent(); // with clean-up: gone for good
    // The same return to the stage as before, but clean-up has dropped the schedule, so there is
    // nothing to resume and the count stays at 1.
    scene->addChild(n);
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(ticks, 1);
    n->release();
}

TEST_F(NodeTest, FrameLoopStopsWhileInBackground)
{
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    // The scene is still running and its schedule is not paused; it is the frame loop that stands
    // still, so calling mainLoop has no effect on the counter until startAnimation.
    Director::getInstance()->stopAnimation();
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(ticks, 0);
    Director::getInstance()->startAnimation();
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(ticks, 1);
}
