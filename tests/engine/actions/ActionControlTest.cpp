// Stopping actions by tag and all at once, from outside and from inside their own
// callbacks; starting actions from callbacks; removing the running node; pausing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Assert.h"
#include "tests/engine/actions/StageFixture.h"

using namespace lark;

namespace {

// Checks what happens to node actions when something stops, starts, removes or pauses them during
// a run. A test puts nodes on the stage, gives them actions, steps frames of 1/60 s and compares
// positions, action counts and flags set by callbacks. Delays fix the frame a callback runs in, so
// 0.1 s means frame 6. Tracked counts its live instances in a static, which lets a test see that a
// node was freed without touching its pointer. The tests share that count, so those that use it
// set it to zero first.
struct Tracked : Node {
    static int alive;
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
    static Tracked* create() { return createAndInit<Tracked>(); }
};
int Tracked::alive = 0;

class ActionControl : public lark::testing::StageFixture {
protected:
    // Hands back the pointer it was given, so an action can be created, tagged and passed to
    // runAction in one expression.
    Action* tagged(Action* action, int tag)
    {
        action->setTag(tag);
        return action;
    }
};

TEST_F(ActionControl, StopByTagStopsOnlyThatAction)
{
    // Two of the three actions share tag 1. The move comes first, so it is the one a stop by tag
    // has to pick, and the rotation must survive it.
    Node* node = addNode();
    node->runAction(tagged(MoveBy::create(0.5f, Vec2(30.0f, 0.0f)), 1));
    node->runAction(tagged(ScaleTo::create(0.5f, 2.0f), 2));
    node->runAction(tagged(RotateBy::create(0.5f, 30.0f), 1));
    runFrames(15);
    EXPECT_EQ(node->getActionByTag(2)->getTag(), 2);
    node->stopActionByTag(1); // the first with the tag
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    runFrames(15);
    // The move was stopped after 15 of its 30 frames and stays at half of 30, while the scale and
    // the rotation reach their ends in frame 30.
    EXPECT_FLOAT_EQ(node->getPositionX(), 15.0f);
    EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
    EXPECT_FLOAT_EQ(node->getRotation(), 30.0f);
    EXPECT_EQ(node->getActionByTag(1), nullptr);

    node->runAction(tagged(MoveBy::create(0.5f, Vec2(30.0f, 0.0f)), 7));
    node->runAction(tagged(DelayTime::create(0.5f), 8));
    node->runAction(tagged(RotateBy::create(0.5f, 30.0f), 7));
    // Unlike stopActionByTag, this takes both actions with tag 7, the move and the rotation, and
    // leaves the delay with tag 8.
    node->stopAllActionsByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_NE(node->getActionByTag(8), nullptr);
}

// What a callback in the middle of a sequence does to the node running it.
struct CallbackCase {
    const char* name;
    void (*effect)(Node* node);
    // True when the step after the callback, in the same sequence, is still reached.
    bool laterPartRuns;
    std::size_t actionsLeft; // after the callback's frame
};

TEST_F(ActionControl, CallbackMayStopOrStartActionsOfItsOwnNode)
{
    // The count takes in the sequence (tag 5), the long delay (tag 6) and whatever the callback
    // starts. "starts one" leaves those two and the new move, so 3; "stops all and starts one"
    // leaves just the new move, so 1.
    const CallbackCase cases[] = {
        {"stops all", [](Node* n) { n->stopAllActions(); }, false, 0},
        {"stops itself by tag", [](Node* n) { n->stopActionByTag(5); }, false, 1},
        {"stops the other", [](Node* n) { n->stopActionByTag(6); }, true, 1},
        {"starts one", [](Node* n) { n->runAction(MoveBy::create(0.1f, Vec2(1.0f, 0.0f))); }, true, 3},
        {"stops all and starts one",
         [](Node* n) {
             n->stopAllActions();
             n->runAction(MoveBy::create(0.1f, Vec2(1.0f, 0.0f)));
         },
         false, 1},
        {"removes the node", [](Node* n) { n->removeFromParent(); }, false, 0},
    };
    for (const CallbackCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        RefPtr<Node> keep(node); // "removes the node" would free it otherwise
        bool later = false;
        // The effect runs in frame 6, followed at once by the step that sets `later`. The closing
        // 1 s delay keeps an undisturbed sequence running past that frame, so it still counts as
        // an action.
        node->runAction(tagged(Sequence::create(DelayTime::create(0.1f), CallFuncN::create(c.effect),
                                                CallFunc::create([&later] { later = true; }), DelayTime::create(1.0f)),
                               5));
        node->runAction(tagged(DelayTime::create(2.0f), 6));
        runFrames(6);
        EXPECT_EQ(later, c.laterPartRuns);
        EXPECT_EQ(node->getNumberOfRunningActions(), c.actionsLeft);
        // More frames after the disturbance let a started move run its 0.1 s and would show a
        // stopped sequence coming back to life.
        runFrames(6);
        node->removeFromParent();
        // `keep` still holds the node here, so its actions can be cleared even where the callback
        // had already taken it out of the scene.
        node->stopAllActions();
    }
}

// The callback starts a move in three situations: on the node whose sequence is being stepped, on
// a node that had no actions, and on a node that already has a list. The result must not depend on
// which of these it is.
TEST_F(ActionControl, ActionStartedByACallbackStepsFromTheNextFrame)
{
    Node* runner = addNode();
    Node* other = addNode();
    Node* late = addNode();
    runner->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
        runner->runAction(MoveBy::create(0.1f, Vec2(60.0f, 0.0f)));
        // `late` already runs something, so its list is walked after this callback.
        late->runAction(MoveBy::create(0.1f, Vec2(60.0f, 0.0f)));
        other->runAction(MoveBy::create(0.1f, Vec2(60.0f, 0.0f)));
    })));
    late->runAction(DelayTime::create(5.0f));
    // Frame 6 runs the callback. A move that was stepped in that same frame would already stand at
    // 10 instead of 0.
    runFrames(6);
    for (Node* node : {runner, other, late}) {
        EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
    }
    // Six frames of 60 units make 10 a frame, so after frame 7 the three nodes stand at 10, and
    // after frame 12 at 60.
    runFrames(1);
    for (Node* node : {runner, other, late}) {
        EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3f);
    }
    runFrames(5);
    for (Node* node : {runner, other, late}) {
        EXPECT_FLOAT_EQ(node->getPositionX(), 60.0f);
    }
}

// The three timed parts last 0.3 + 0.5 + 0.3 = 1.1 s, which is 66 frames. RemoveSelf takes no time
// and so runs in frame 66, where the fade ends.
TEST_F(ActionControl, RemoveSelfTakesTheNodeOutAndStopsTheRest)
{
    Tracked::alive = 0;
    Tracked* star = Tracked::create();
    scene->addChild(star);
    bool after = false;
    star->runAction(Sequence::create(ScaleTo::create(0.3f, 1.0f), RotateTo::create(0.5f, 20.0f), FadeTo::create(0.3f, 0),
                                     RemoveSelf::create(), CallFunc::create([&] { after = true; })));
    // This action never ends by itself, so it has to go with the node when the node is removed.
    star->runAction(RepeatForever::create(RotateBy::create(0.1f, 1.0f)));
    runFrames(65);
    EXPECT_EQ(star->getParent(), scene);
    EXPECT_EQ(Tracked::alive, 1);
    runFrames(1); // 1.1 s
    // `star` dangles from here on, so the checks use the live count and the scene's child count
    // instead of the pointer.
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_FALSE(after);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// With false, RemoveSelf takes the node out of the scene but leaves its actions in place. They
// wait while the node is off the stage and go on once it is added again.
TEST_F(ActionControl, RemoveSelfWithoutCleanupKeepsTheActionsPaused)
{
    Node* node = addNode();
    // Removal drops the scene's hold on the node, and the test goes on using it afterwards.
    RefPtr<Node> keep(node);
    bool after = false;
    node->runAction(Sequence::create(RemoveSelf::create(false), CallFunc::create([&] { after = true; })));
    node->runAction(MoveBy::create(0.1f, Vec2(10.0f, 0.0f)));
    runFrames(3);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_TRUE(after); // the rest of the sequence ran in the same step
    // The sequence is finished, so the one left is the move. It has not advanced at all, not even
    // in frame 1, in which the node was removed.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
    scene->addChild(node);
    runFrames(6);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
}

// Both callbacks are due in frame 3. The killer's action is started first and takes its turn
// first, so the victim is freed in the middle of a frame in which its own callback was still to
// come.
TEST_F(ActionControl, CallbackRemovingAnotherRunningNodeIsSafe)
{
    Tracked::alive = 0;
    Tracked* victim = Tracked::create();
    scene->addChild(victim);
    Node* killer = addNode();
    killer->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] { victim->removeFromParent(); })));
    bool victimLater = false;
    victim->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] { victimLater = true; })));
    runFrames(3);
    EXPECT_FALSE(victimLater);
    EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(ActionControl, CallbackGuardedByAnotherNodeRunsOnlyWhileThatNodeLives)
{
    // The callback runs on the runner's action and acts on `other`, which the runner
    // does not hold: freed in between, it is not touched.
    struct Case {
        const char* name;
        // Runs after the sequence is started and before its callback is due. The scene is passed
        // by reference so that a case can replace the one the fixture uses.
        void (*inBetween)(Node* other, Node* runner, Scene*& scene);
        // Also the number of Tracked nodes expected alive at the end: 1 when `other` is kept and
        // the callback reaches it, 0 when it is gone.
        int calls;
    };
    const Case cases[] = {
        {"other kept", [](Node*, Node*, Scene*&) {}, 1},
        {"other removed", [](Node* other, Node*, Scene*&) { other->removeFromParent(); }, 0},
        {"other freed by a scene switch",
         [](Node*, Node* runner, Scene*& scene) {
             // The runner goes along to the new scene, as a lasting layer would.
             RefPtr<Node> keep(runner);
             // Passing false keeps the runner's pending sequence, which still has to reach its
             // guarded callback in the new scene.
             runner->removeFromParentAndCleanup(false);
             scene = Scene::create();
             Director::getInstance()->runWithScene(scene);
             scene->addChild(runner);
         },
         0},
    };
    for (const Case& c : cases) {
        Tracked::alive = 0;
        Node* runner = addNode();
        Tracked* other = Tracked::create();
        scene->addChild(other);
        runFrames(1);
        int calls = 0;
        // whileAlive ties the callback to `other`. Once that node is freed the step does nothing,
        // yet the sequence still finishes.
        runner->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create(whileAlive(other, [&calls, other] {
                                               ++calls;
                                               other->setPosition(3.0f, 4.0f);
                                           }))));
        c.inBetween(other, runner, scene);
        runFrames(6);
        EXPECT_EQ(calls, c.calls) << c.name;
        EXPECT_EQ(runner->getNumberOfRunningActions(), 0u) << c.name << ": the sequence ran to its end";
        EXPECT_EQ(Tracked::alive, c.calls) << c.name;
        runner->removeFromParent();
        // Frees `other` where it was kept, so that no Tracked node outlives its case and upsets
        // the count of the next one.
        scene->removeAllChildren();
    }
}

// The runner's sequence acts on `other` throughout. Place comes after RemoveSelf has taken `other`
// out of the scene, so the node must be held by the actions until the sequence ends. All of it
// fits into frame 6.
TEST_F(ActionControl, TargetedActionRunsOnTheOtherNodeAndHoldsIt)
{
    Tracked::alive = 0;
    Node* runner = addNode();
    Tracked* other = Tracked::create();
    scene->addChild(other);
    runner->runAction(Sequence::create(TargetedAction::create(other, MoveTo::create(0.1f, Vec2(5.0f, 5.0f))),
                                       TargetedAction::create(other, RemoveSelf::create()),
                                       TargetedAction::create(other, Place::create(Vec2(1.0f, 1.0f)))));
    runFrames(6);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(runner->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(Tracked::alive, 0); // the finished action let go of it
}

// The move covers 1 unit a frame for 12 frames. The 30 paused frames must not count, so after
// resuming it needs exactly 6 more.
TEST_F(ActionControl, PauseHoldsActionsAndResumeContinues)
{
    Node* node = addNode();
    node->runAction(MoveBy::create(0.2f, Vec2(12.0f, 0.0f)));
    runFrames(6);
    node->pause();
    runFrames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 6.0f);
    node->resume();
    runFrames(5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    runFrames(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 12.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // Paused while it had no actions: a new action waits too.
    node->pause();
    node->runAction(MoveBy::create(0.1f, Vec2(6.0f, 0.0f)));
    runFrames(10);
    EXPECT_FLOAT_EQ(node->getPositionX(), 12.0f);
    node->resume();
    runFrames(6);
    EXPECT_FLOAT_EQ(node->getPositionX(), 18.0f);
}

TEST_F(ActionControl, OneActionRunOnTwoNodesIsAProgrammerError)
{
    std::vector<std::string> asserts;
    // Replaces the assert handler with one that records messages. It captures `asserts` by
    // reference, so the previous handler has to be put back before the vector goes out of scope.
    AssertHandler previous = setAssertHandler(
        [&](const char*, const char* message, const char*, int) { asserts.emplace_back(message); });
    Node* first = addNode();
    Node* second = addNode();
    auto* move = MoveTo::create(0.1f, Vec2(10.0f, 0.0f));
    first->runAction(move);
    second->runAction(move);
    setAssertHandler(previous);
    EXPECT_EQ(asserts.size(), 1u);
    // Each node still gets a move of its own.
    runFrames(6);
    EXPECT_FLOAT_EQ(first->getPositionX(), 10.0f);
    EXPECT_FLOAT_EQ(second->getPositionX(), 10.0f);
}

TEST_F(ActionControl, FinishedActionCanRunAgain)
{
    Node* node = addNode();
    // Held here because the node lets go of an action when it finishes, and the same object is run
    // again. The second run starts from where the node then is, so it goes from 10 to 20.
    RefPtr<Action> move(MoveBy::create(0.1f, Vec2(10.0f, 0.0f)));
    node->runAction(move.get());
    runUntilIdle(node);
    node->runAction(move.get());
    runUntilIdle(node);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20.0f);
}

} // namespace
