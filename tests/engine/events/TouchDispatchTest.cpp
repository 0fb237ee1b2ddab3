// Touch order, swallowing, claims and listener changes during delivery; the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/events/EventDispatcher.h"

using namespace lark;

namespace {

class TouchDispatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Director::getInstance()->reset();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        dispatcher = Director::getInstance()->getEventDispatcher();
    }
    void TearDown() override { Director::getInstance()->reset(); }

    // A listener that records "<name>:<phase>" and claims when told to.
    EventListenerTouchOneByOne* recorder(const std::string& name, bool claim, bool swallow)
    {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            heard.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { heard.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { heard.push_back(name + ":ended"); };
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
    std::vector<std::string> heard;
};

} // namespace

TEST_F(TouchDispatchTest, FixedNegativeThenSceneGraphTopFirstThenFixedPositive)
{
    Node* below = addNode(scene, 0);
    Node* above = addNode(scene, 1);
    Node* aboveChild = addNode(below, 0); // drawn after its parent, before "above"
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("below", false, false), below);
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("above", false, false), above);
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("belowChild", false, false), aboveChild);
    dispatcher->addEventListenerWithFixedPriority(recorder("p1", false, false), 1);
    for (int priority : {-1, -10, -3, -4, -2}) {
        dispatcher->addEventListenerWithFixedPriority(recorder("f" + std::to_string(priority), false, false),
                                                      priority);
    }
    dispatcher->handleTouchDown(0, {10, 10});
    EXPECT_EQ(heard, (std::vector<std::string>{"f-10:began", "f-4:began", "f-3:began", "f-2:began",
                                               "f-1:began", "above:began", "belowChild:began",
                                               "below:began", "p1:began"}));
}

TEST_F(TouchDispatchTest, SwallowingClaimHidesTheTouchFromLaterListeners)
{
    Node* a = addNode(scene, 1);
    Node* b = addNode(scene, 0);
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("a", true, true), a);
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
    offStage->retain();
    auto* disabled = recorder("disabled", true, true);
    disabled->setEnabled(false);
    dispatcher->addEventListenerWithFixedPriority(disabled, -1);
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("paused", true, true), paused);
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("offStage", true, true), offStage);
    dispatcher->addEventListenerWithFixedPriority(recorder("last", true, true), 5);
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
        dispatcher->removeEventListener(victim);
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
        if (!added) {
            added = true;
            dispatcher->addEventListenerWithFixedPriority(recorder("late", false, false), 1);
        }
        return false;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(adder, a);
    dispatcher->handleTouchDown(0, {0, 0});
    dispatcher->handleTouchUp(0, {0, 0});
    dispatcher->handleTouchDown(0, {0, 0});
    EXPECT_EQ(heard, (std::vector<std::string>{"adder:began", "adder:began", "late:began"}));
}

TEST_F(TouchDispatchTest, NodeRemovedByItsOwnHandlerIsSafeAndSilent)
{
    Node* n = addNode(scene);
    auto* l = EventListenerTouchOneByOne::create();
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
    EXPECT_EQ(dispatcher->getListenerCount(), 0u);
}

TEST_F(TouchDispatchTest, ClaimIsPerTouchId)
{
    Node* a = addNode(scene);
    auto* l = EventListenerTouchOneByOne::create();
    int downs = 0;
    std::vector<int> endedIds;
    l->onTouchBegan = [&](Touch*, Event*) { return ++downs == 1; }; // claims only the first finger
    l->onTouchEnded = [&](Touch* t, Event*) { endedIds.push_back(t->getId()); };
    dispatcher->addEventListenerWithSceneGraphPriority(l, a);
    dispatcher->handleTouchDown(0, {0, 0});
    dispatcher->handleTouchDown(1, {5, 5});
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
    l->onTouchMoved = [&](Touch* t, Event*) {
        seen.push_back(t->getStartLocation());
        seen.push_back(t->getPreviousLocation());
        seen.push_back(t->getLocation());
    };
    dispatcher->addEventListenerWithSceneGraphPriority(l, a);
    dispatcher->handleTouchDown(0, {1, 1});
    dispatcher->handleTouchMove(0, {2, 3});
    dispatcher->handleTouchMove(0, {4, 6});
    ASSERT_EQ(seen.size(), 6u);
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
    EXPECT_EQ(events, (std::vector<std::string>{"down 6", "up 6"}));
    EXPECT_EQ(KeyCode::Escape, KeyCode::Back);
}
