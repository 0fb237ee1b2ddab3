// Touch order, swallowing, claims and listener changes during delivery; the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/events/EventDispatcher.h"

using namespace lark;

namespace {

// Feeds touches and keys straight into the dispatcher and compares what the listeners recorded, in
// order, with an expected list. The fixture puts an empty running scene in place, and recorder()
// makes listeners that append to the shared list heard. A touch down is offered along the delivery
// order, and what onTouchBegan returns decides who gets the moves and the end of that touch id. No
// listener here looks at the location before it claims, so the coordinates do not affect who hears
// what.
class TouchDispatchTest : public ::testing::Test {
public:
    void SetUp() override
    {
        Director::getInstance()->reset();
        scene = Scene::create();
        // The switch takes effect at once, without a frame. It has to come before a test adds
        // nodes, because listeners on nodes outside the running scene are not served.
        Director::getInstance()->runWithScene(scene);
        dispatcher = Director::getInstance()->getEventDispatcher();
    }
    // Resets while heard still exists, since the recorders keep a plain pointer to this fixture.
    void TearDown() override { Director::getInstance()->reset(); }

    // A listener that records "<name>:<phase>" and claims when told to.
    EventListenerTouchOneByOne* recorder(const std::string& name, bool claim, bool swallow)
    {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The name and the claim are captured by value because the listener is called long after
        // recorder() has returned.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            heard.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { heard.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { heard.push_back(name + ":ended"); };
        // Recorded even though no test expects it, so that an unwanted cancel shows up as an extra
        // entry.
        l->onTouchCancelled = [this, name](Touch*, Event*) { heard.push_back(name + ":cancelled"); };
        return l;
    }
    Node* addNode(Node* parent, int z = 0)
    {
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    }

    Scene* scene = nullptr;
    EventDispatcher* dispatcher = nullptr;
    // Shared by the recorders of a test and only ever appended to by them, so a test that compares
    // more than once clears it in between.
    std::vector<std::string> heard;
};

} // namespace

TEST_F(TouchDispatchTest, FixedNegativeThenSceneGraphTopFirstThenFixedPositive)
{
    Node* below = addNode(scene, 0);
    Node* above = addNode(scene, 1);
    // This node is a child of below, and its listener records as "belowChild".
    Node* aboveChild = addNode(below, 0); // drawn after its parent, before "above"
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("below", false, false), below);
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("above", false, false), above);
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("belowChild", false, false), aboveChild);
    dispatcher->addEventListenerWithFixedPriority(recorder("p1", false, false), 1);
    // Registered out of order, and after "p1", so that the expected list can only come from
    // sorting by number: -10, -4, -3, -2, -1.
    for (int priority : {-1, -10, -3, -4, -2}) {
        dispatcher->addEventListenerWithFixedPriority(recorder("f" + std::to_string(priority), false, false),
                                                      priority);
    }
    dispatcher->handleTouchDown(0, {10, 10});
    // The scene draws below, then its child, then above. Touches go the other way, from what is
    // drawn last to what is drawn first, with negative priorities ahead of the scene and positive
    // ones behind it. Nobody claims or swallows, so the one touch reaches all nine.
    EXPECT_EQ(heard, (std::vector<std::string>{"f-10:began", "f-4:began", "f-3:began", "f-2:began",
                                               "f-1:began", "above:began", "belowChild:began",
                                               "below:began", "p1:began"}));
}

TEST_F(TouchDispatchTest, SwallowingClaimHidesTheTouchFromLaterListeners)
{
    Node* a = addNode(scene, 1);
    Node* b = addNode(scene, 0);
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("a", true, true), a);
    // b is willing to claim, so its silence can only come from a swallowing the touch. Having
    // missed the down, it gets no move or end either.
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("b", true, false), b);
    dispatcher->handleTouchDown(0, {1, 1});
    dispatcher->handleTouchMove(0, {2, 2});
    dispatcher->handleTouchUp(0, {3, 3});
    EXPECT_EQ(heard, (std::vector<std::string>{"a:began", "a:moved", "a:ended"}));
}

TEST_F(TouchDispatchTest, ClaimWithoutSwallowSharesAndOnlyClaimersGetTheRest)
{
    Node* a = addNode(scene, 2);
    Node* b = addNode(scene, 1);
    Node* c = addNode(scene, 0);
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("a", true, false), a);
    // b refuses and does not swallow: it hears the down, c below it still gets its turn, and only
    // a and c hear the end.
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("b", false, false), b);
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("c", true, false), c);
    dispatcher->handleTouchDown(0, {1, 1});
    dispatcher->handleTouchUp(0, {1, 1});
    EXPECT_EQ(heard, (std::vector<std::string>{"a:began", "b:began", "c:began", "a:ended", "c:ended"}));
}

TEST_F(TouchDispatchTest, DisabledHiddenOrPausedListenersHearNoTouchDown)
{
    Node* paused = addNode(scene);
    Node* offStage = Node::create();
    // No parent holds this node, so the test holds it itself until the release at the end.
    offStage->retain();
    // The three listeners that must stay silent would claim and swallow. If one of them heard the
    // touch, it would add its own entry and also hide the touch from "last", which comes after
    // them at priority 5.
    auto* disabled = recorder("disabled", true, true);
    disabled->setEnabled(false);
    dispatcher->addEventListenerWithFixedPriority(disabled, -1);
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("paused", true, true), paused);
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("offStage", true, true), offStage);
    dispatcher->addEventListenerWithFixedPriority(recorder("last", true, true), 5);
    // Paused only after its listener was registered, so the dispatcher has to respect the node's
    // state at the time of the touch.
    paused->pause();
    dispatcher->handleTouchDown(0, {0, 0});
    EXPECT_EQ(heard, (std::vector<std::string>{"last:began"}));
    offStage->release();
}

TEST_F(TouchDispatchTest, ListenerRemovedDuringDeliveryHearsNothingMore)
{
    Node* a = addNode(scene, 1);
    Node* b = addNode(scene, 0);
    auto* victim = recorder("b", true, false);
    dispatcher->addEventListenerWithSceneGraphPriority(victim, b);
    auto* remover = EventListenerTouchOneByOne::create();
    remover->onTouchBegan = [&](Touch*, Event*) {
        heard.push_back("a:began");
        // The removal happens while the same touch is still being handed round. b lies below a and
        // would be next, so the dispatcher must drop a listener it was about to call.
        dispatcher->removeEventListener(victim);
        // Refusing the touch keeps a claim from being the reason for b's silence.
        return false;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(remover, a);
    dispatcher->handleTouchDown(0, {0, 0});
    EXPECT_EQ(heard, (std::vector<std::string>{"a:began"}));
}

TEST_F(TouchDispatchTest, ListenerAddedDuringDeliveryHearsTheNextTouch)
{
    Node* a = addNode(scene);
    auto* adder = EventListenerTouchOneByOne::create();
    bool added = false;
    adder->onTouchBegan = [&](Touch*, Event*) {
        heard.push_back("adder:began");
        // Without this flag the second touch would register another "late" listener.
        if (!added) {
            added = true;
            // Priority 1 comes after the scene's listeners, so the new one would still lie ahead
            // in the current round. It must be left out of that round all the same and hear only
            // the second touch.
            dispatcher->addEventListenerWithFixedPriority(recorder("late", false, false), 1);
        }
        return false;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(adder, a);
    dispatcher->handleTouchDown(0, {0, 0});
    // Ends the first touch before id 0 is used again. Nobody claimed it, so nothing is recorded
    // here.
    dispatcher->handleTouchUp(0, {0, 0});
    dispatcher->handleTouchDown(0, {0, 0});
    EXPECT_EQ(heard, (std::vector<std::string>{"adder:began", "adder:began", "late:began"}));
}

TEST_F(TouchDispatchTest, NodeRemovedByItsOwnHandlerIsSafeAndSilent)
{
    Node* n = addNode(scene);
    auto* l = EventListenerTouchOneByOne::create();
    // The claim is what brings the end to this listener. It records nothing itself, so a wrong
    // claim by the second touch would show up as "moved".
    l->onTouchBegan = [&](Touch*, Event*) { return true; };
    l->onTouchEnded = [&](Touch*, Event*) {
        heard.push_back("ended");
        n->removeFromParent(); // frees the node and its listener mid-delivery
    };
    l->onTouchMoved = [&](Touch*, Event*) { heard.push_back("moved"); };
    dispatcher->addEventListenerWithSceneGraphPriority(l, n);
    dispatcher->handleTouchDown(0, {0, 0});
    dispatcher->handleTouchUp(0, {0, 0});
    dispatcher->handleTouchDown(0, {0, 0});
    dispatcher->handleTouchMove(0, {1, 1});
    EXPECT_EQ(heard, (std::vector<std::string>{"ended"}));
    // The listener left the dispatcher together with its node, without being removed by name.
    EXPECT_EQ(dispatcher->getListenerCount(), 0u);
}

TEST_F(TouchDispatchTest, ClaimIsPerTouchId)
{
    Node* a = addNode(scene);
    auto* l = EventListenerTouchOneByOne::create();
    int downs = 0;
    std::vector<int> endedIds;
    // The first down makes downs 1 and is claimed; the second makes it 2 and is refused.
    l->onTouchBegan = [&](Touch*, Event*) { return ++downs == 1; }; // claims only the first finger
    l->onTouchEnded = [&](Touch* t, Event*) { endedIds.push_back(t->getId()); };
    dispatcher->addEventListenerWithSceneGraphPriority(l, a);
    dispatcher->handleTouchDown(0, {0, 0});
    dispatcher->handleTouchDown(1, {5, 5});
    // The unclaimed finger is lifted first, while the claimed one is still down. If claims were
    // kept per listener and not per id, 1 would turn up in the list.
    dispatcher->handleTouchUp(1, {5, 5});
    dispatcher->handleTouchUp(0, {0, 0});
    EXPECT_EQ(endedIds, (std::vector<int>{0}));
}

TEST_F(TouchDispatchTest, MoveCarriesPreviousAndStartLocations)
{
    Node* a = addNode(scene);
    auto* l = EventListenerTouchOneByOne::create();
    std::vector<Vec2> seen;
    l->onTouchBegan = [&](Touch*, Event*) { return true; };
    // Each move adds three entries, so the second move fills places 3 to 5.
    l->onTouchMoved = [&](Touch* t, Event*) {
        seen.push_back(t->getStartLocation());
        seen.push_back(t->getPreviousLocation());
        seen.push_back(t->getLocation());
    };
    dispatcher->addEventListenerWithSceneGraphPriority(l, a);
    dispatcher->handleTouchDown(0, {1, 1});
    dispatcher->handleTouchMove(0, {2, 3});
    dispatcher->handleTouchMove(0, {4, 6});
    // Stops the test here if a move went missing, as the lines below read fixed places.
    ASSERT_EQ(seen.size(), 6u);
    // The start stays at the first down, (1, 1), while the previous location advances to where the
    // first move ended, (2, 3).
    EXPECT_EQ(seen[3], Vec2(1, 1));
    EXPECT_EQ(seen[4], Vec2(2, 3));
    EXPECT_EQ(seen[5], Vec2(4, 6));
}

TEST_F(TouchDispatchTest, BackKeyReleaseReachesKeyboardListener)
{
    Node* a = addNode(scene);
    auto* keys = EventListenerKeyboard::create();
    std::vector<std::string> events;
    keys->onKeyPressed = [&](KeyCode code, Event*) { events.push_back("down " + std::to_string(int(code))); };
    keys->onKeyReleased = [&](KeyCode code, Event*) { events.push_back("up " + std::to_string(int(code))); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, a);
    dispatcher->handleKey(KeyCode::Back, true);
    dispatcher->handleKey(KeyCode::Back, false);
    // The callbacks write the code as a number, so this fixes the value of KeyCode::Back at 6 as
    // well as the order of press and release.
    EXPECT_EQ(events, (std::vector<std::string>{"down 6", "up 6"}));
    // Both names share one value, so a listener that checks for either of them gets the same key.
    EXPECT_EQ(KeyCode::Escape, KeyCode::Back);
}

// [SECTION] the kept delivery order

TEST_F(TouchDispatchTest, EveryChangeOfDrawOrderOrListenersReachesTheNextTouch)
{
    // a, b, c at depths 0, 1, 2 hear c, b, a; after the first touch each change
    // must show in the next one.
    struct Case {
        const char* name;
        // A plain function pointer takes only lambdas without captures, so whatever a change needs
        // is passed in. The fixture comes along for its recorder().
        void (*change)(Scene* scene, Node* a, Node* b, Node* c, EventDispatcher* d, TouchDispatchTest* t);
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"a raised above all", [](Scene*, Node* a, Node*, Node*, EventDispatcher*, TouchDispatchTest*) {
             // The depths become b 1, c 2, a 5. Touches run from the top down: a, c, b.
             a->setLocalZOrder(5);
         }, {"a:began", "c:began", "b:began"}},
        {"b reordered to the top", [](Scene* s, Node*, Node* b, Node*, EventDispatcher*, TouchDispatchTest*) {
             // The depths become a 0, c 2, b 3, heard as b, c, a.
             s->reorderChild(b, 3);
         }, {"b:began", "c:began", "a:began"}},
        {"c moved into a", [](Scene*, Node* a, Node*, Node* c, EventDispatcher*, TouchDispatchTest*) {
             // Holds c while it has no parent. Removing it without clean-up keeps its listener,
             // which is why "c" is still heard from its new place.
             RefPtr<Node> keep(c);
             c->removeFromParentAndCleanup(false);
             // Now a draws, then its child c, then b at depth 1. In reverse that is b, c, a.
             a->addChild(c);
         }, {"b:began", "c:began", "a:began"}},
        {"c moved below a's own drawing", [](Scene*, Node* a, Node*, Node* c, EventDispatcher*, TouchDispatchTest*) {
             RefPtr<Node> keep(c);
             c->removeFromParentAndCleanup(false);
             // A child of negative depth is drawn before its own parent, so the drawing order is
             // c, a, b and c hears last.
             a->addChild(c, -1);
         }, {"b:began", "a:began", "c:began"}},
        {"c removed", [](Scene*, Node*, Node*, Node* c, EventDispatcher*, TouchDispatchTest*) {
             c->removeFromParent();
         }, {"b:began", "a:began"}},
        {"a new node on top", [](Scene* s, Node*, Node*, Node*, EventDispatcher* d, TouchDispatchTest* t) {
             Node* top = Node::create();
             s->addChild(top, 9);
             d->addEventListenerWithSceneGraphPriority(t->recorder("top", false, false), top);
         }, {"top:began", "c:began", "b:began", "a:began"}},
        {"a second listener on b", [](Scene*, Node*, Node* b, Node*, EventDispatcher* d, TouchDispatchTest* t) {
             // Two listeners on one node: the one registered later is heard first.
             d->addEventListenerWithSceneGraphPriority(t->recorder("b2", false, false), b);
         }, {"c:began", "b2:began", "b:began", "a:began"}},
        {"b's listeners removed", [](Scene*, Node*, Node* b, Node*, EventDispatcher* d, TouchDispatchTest*) {
             // The node stays in the tree and only its listeners go.
             d->removeEventListenersForTarget(b);
         }, {"c:began", "a:began"}},
    };
    for (const Case& c : cases) {
        Node* na = addNode(scene, 0);
        Node* nb = addNode(scene, 1);
        Node* nc = addNode(scene, 2);
        dispatcher->addEventListenerWithSceneGraphPriority(recorder("a", false, false), na);
        dispatcher->addEventListenerWithSceneGraphPriority(recorder("b", false, false), nb);
        dispatcher->addEventListenerWithSceneGraphPriority(recorder("c", false, false), nc);
        // This touch makes the dispatcher settle on an order before the change, so that the second
        // one shows whether the order was brought up to date. The recorders refuse the touch, so
        // lifting it adds no entries.
        dispatcher->handleTouchDown(0, {0, 0});
        dispatcher->handleTouchUp(0, {0, 0});
        // An assertion that ends the test, because the rows are worked out from this starting
        // order and would mean nothing without it.
        ASSERT_EQ(heard, (std::vector<std::string>{"c:began", "b:began", "a:began"})) << c.name;
        heard.clear();

        c.change(scene, na, nb, nc, dispatcher, this);
        dispatcher->handleTouchDown(0, {0, 0});
        dispatcher->handleTouchUp(0, {0, 0});
        EXPECT_EQ(heard, c.heard) << c.name;
        heard.clear();
        // Empties the scene and the dispatcher so that the next row starts with its own three
        // nodes and listeners only.
        scene->removeAllChildren();
        dispatcher->removeAllEventListeners();
    }
}

TEST_F(TouchDispatchTest, MovesAndEndsGoOnlyToClaimsStillHeld)
{
    // a claims without swallowing, b refuses, c claims. During the drag: d joins on
    // top, and a is taken out and registered again (a claim does not survive that).
    Node* a = addNode(scene, 3);
    Node* b = addNode(scene, 2);
    Node* c = addNode(scene, 1);
    auto* la = recorder("a", true, false);
    dispatcher->addEventListenerWithSceneGraphPriority(la, a);
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("b", false, false), b);
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("c", true, false), c);
    dispatcher->handleTouchDown(0, {0, 0});
    dispatcher->handleTouchMove(0, {1, 1});
    Node* d = addNode(scene, 9);
    // d would claim and swallow, but it never had the down of touch 0, so the moves pass it by and
    // still reach a and c.
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("d", true, true), d);
    dispatcher->handleTouchMove(0, {2, 2});
    // Keeps the listener alive between its removal and its second registration.
    RefPtr<EventListener> keep(la);
    dispatcher->removeEventListener(la);
    dispatcher->addEventListenerWithSceneGraphPriority(la, a);
    dispatcher->handleTouchMove(0, {3, 3});
    dispatcher->handleTouchUp(0, {4, 4});
    // Three downs, then a and c for each of the first two moves. After a is registered again only
    // c is left for the third move and the end, which makes nine entries.
    EXPECT_EQ(heard, (std::vector<std::string>{"a:began", "b:began", "c:began", "a:moved", "c:moved", "a:moved",
                                               "c:moved", "c:moved", "c:ended"}));
    EXPECT_TRUE(la->getClaimedTouches().empty());
}

TEST_F(TouchDispatchTest, ATouchLiftedDuringItsOwnDownGoesNoFurther)
{
    Node* top = addNode(scene, 1);
    Node* below = addNode(scene, 0);
    auto* lifter = EventListenerTouchOneByOne::create();
    lifter->onTouchBegan = [&](Touch*, Event*) {
        heard.push_back("lifter:began");
        // Lifts the touch from inside its own down, before the claim returned below can be noted.
        // The dispatcher must see on return that the touch is over and drop both the claim and the
        // rest of the round.
        dispatcher->handleTouchUp(0, {0, 0});
        return true;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(lifter, top);
    auto* other = recorder("below", true, false);
    dispatcher->addEventListenerWithSceneGraphPriority(other, below);
    dispatcher->handleTouchDown(0, {0, 0});
    // A move for a touch that is already up must reach nobody.
    dispatcher->handleTouchMove(0, {1, 1});
    EXPECT_EQ(heard, (std::vector<std::string>{"lifter:began"}));
    EXPECT_FALSE(dispatcher->isTouchDown(0));
    EXPECT_TRUE(lifter->getClaimedTouches().empty()) << "no claim on a touch that is up";
}

// [SECTION] listeners that belong to a node

TEST_F(TouchDispatchTest, ANodesOwnListenerHearsOnlyOnTheStageAndOnceHoweverOftenItEnters)
{
    struct Path {
        const char* name;
        void (*leaveAndReturn)(Scene* scene, Node* node);
    };
    const Path paths[] = {
        {"removed with clean-up", [](Scene* s, Node* n) {
             RefPtr<Node> keep(n);
             // Clean-up takes the listeners out of the dispatcher but not from the node, which
             // registers them again on its return.
             n->removeFromParent();
             s->addChild(n);
         }},
        {"removed without clean-up", [](Scene* s, Node* n) {
             RefPtr<Node> keep(n);
             n->removeFromParentAndCleanup(false);
             s->addChild(n);
         }},
        {"entered three times", [](Scene* s, Node* n) {
             RefPtr<Node> keep(n);
             for (int i = 0; i < 3; ++i) {
                 // Clean-up is on, off and on again for i = 0, 1, 2, so the two ways of leaving
                 // are mixed in one path.
                 n->removeFromParentAndCleanup(i % 2 == 0);
                 s->addChild(n);
             }
         }},
        {"carried along to a new scene", [](Scene*, Node* n) {
             RefPtr<Node> keep(n);
             // Taken out before the switch, so that the node is not part of the old scene when
             // that is replaced.
             n->removeFromParentAndCleanup(false);
             Scene* next = Scene::create();
             Director::getInstance()->runWithScene(next);
             next->addChild(n);
         }},
    };
    for (const Path& path : paths) {
        Node* node = Node::create();
        // Both listeners are given to the node while it is off the stage. It keeps them and
        // registers them when it enters, so the count goes from 0 to 2.
        node->addEventListener(recorder("sg", true, false));
        node->addEventListenerWithFixedPriority(recorder("fixed", false, false), -1);
        EXPECT_EQ(dispatcher->getListenerCount(), 0u) << path.name << ": off the stage, not registered";
        scene->addChild(node);
        EXPECT_EQ(dispatcher->getListenerCount(), 2u) << path.name;

        RefPtr<Node> keep(node);
        node->removeFromParentAndCleanup(false);
        EXPECT_EQ(dispatcher->getListenerCount(), 0u) << path.name;
        dispatcher->handleTouchDown(0, {0, 0});
        dispatcher->handleTouchUp(0, {0, 0});
        EXPECT_TRUE(heard.empty()) << path.name << ": nothing heard off the stage";
        scene->addChild(node);

        // Asks the Director for the scene, and so do the lines below, because a path may replace
        // the running one.
        path.leaveAndReturn(Director::getInstance()->getRunningScene(), node);
        EXPECT_EQ(dispatcher->getListenerCount(), 2u) << path.name;
        dispatcher->handleTouchDown(0, {0, 0});
        dispatcher->handleTouchUp(0, {0, 0});
        // One entry per listener and phase: a second registration left over from an earlier entry
        // would show as a repeated name. Only "sg" claims, so only it hears the end.
        EXPECT_EQ(heard, (std::vector<std::string>{"fixed:began", "sg:began", "sg:ended"})) << path.name;
        heard.clear();
        // Lets go first, so that the last count is taken without the test holding the node.
        keep.reset();
        Director::getInstance()->getRunningScene()->removeAllChildren();
        EXPECT_EQ(dispatcher->getListenerCount(), 0u) << path.name << ": gone with the node";
        // A path that switches scenes leaves the member pointing at the old one, where a node
        // added next would not be on the stage.
        scene = Director::getInstance()->getRunningScene();
    }
}

TEST_F(TouchDispatchTest, ANodeLeavingTheStageMidDragTakesItsClaimAlong)
{
    Node* node = addNode(scene);
    auto* listener = recorder("own", true, true);
    // The node is already on the stage, so the listener is registered at once and hears the touch
    // below.
    node->addEventListener(listener);
    dispatcher->handleTouchDown(0, {0, 0});
    RefPtr<Node> keep(node);
    // Leaving ends the claim on touch 0. Coming back registers the listener afresh but does not
    // restore the claim, so the move and the end stay silent and only the new touch 1 is heard.
    node->removeFromParentAndCleanup(false);
    scene->addChild(node);
    dispatcher->handleTouchMove(0, {1, 1});
    dispatcher->handleTouchUp(0, {1, 1});
    dispatcher->handleTouchDown(1, {0, 0});
    EXPECT_EQ(heard, (std::vector<std::string>{"own:began", "own:began"}));

    node->removeEventListener(listener);
    dispatcher->handleTouchDown(2, {0, 0});
    EXPECT_EQ(heard.size(), 2u) << "removed from the node, the listener is gone";
    keep.reset();
}
