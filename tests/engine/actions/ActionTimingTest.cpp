// When timed actions end, in 60 fps frames: single actions, sequences (left-over
// time carried into the next part), spawns, repeats and endless repeats.
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/Actions.h"
#include "tests/engine/actions/StageFixture.h"

using namespace lark;

namespace {

// Checks the exact frame in which timed actions end and callbacks fire. Tests build actions from
// delays, moves and the recording callback, step the stage by 1/60 s frames and compare the
// recorded frame numbers with duration × 60 rounded up. The fixture's `frame` counter is shared by
// the recorder and the stepping, so tables of cases set it back to zero before each case. Time
// left over at the end of one part has to pass into the next, which is what most of the expected
// numbers depend on.
class ActionTiming : public lark::testing::StageFixture {
protected:
    // A callback that writes down the frame it ran in.
    CallFunc* mark(std::vector<int>& log)
    {
        // The frame is read when the callback runs. `log` is captured by reference, so it has to
        // outlive the action and its clones.
        return CallFunc::create([this, &log] { log.push_back(frame); });
    }
};

struct DurationCase {
    float seconds;
    int lastFrame; // the frame that ends it: ceil(seconds × 60), at least 1
};

TEST_F(ActionTiming, IntervalEndsInTheFrameItsTimeArrives)
{
    // 0.31 s is 18.6 frames and so ends in frame 19. Values such as 0.1 and 24.1 have no exact
    // float form, so they show whether rounding in the summed time shifts the end by a frame. A
    // duration of zero still takes one frame.
    const DurationCase cases[] = {
        {0.0f, 1}, {1.0f / 60.0f, 1}, {0.1f, 6}, {0.3f, 18}, {0.31f, 19},
        {0.5f, 30}, {1.0f, 60}, {1.1f, 66}, {24.1f, 1446},
    };
    for (const DurationCase& c : cases) {
        SCOPED_TRACE(c.seconds);
        Node* node = addNode();
        frame = 0;
        node->runAction(MoveTo::create(c.seconds, Vec2(300.0f, 0.0f)));
        // An action that ends in frame 1 has no earlier frame in which it could be seen running.
        if (c.lastFrame > 1) {
            runFrames(c.lastFrame - 1);
            EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "ended a frame early";
            EXPECT_LT(node->getPositionX(), 300.0f);
        }
        runFrames(1);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "ended late";
        EXPECT_EQ(node->getPosition(), Vec2(300.0f, 0.0f));
        node->removeFromParent();
    }
}

TEST_F(ActionTiming, FirstStepCountsItsFrame)
{
    Node* node = addNode();
    node->runAction(MoveBy::create(0.3f, Vec2(180.0f, 0.0f)));
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f); // nothing moves before a frame runs
    runFrames(1);
    // 180 units over 18 frames make 10 a frame. A first step that merely started the clock would
    // leave the node at 0 here and everything after it a frame late.
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3f);
    runFrames(8);
    EXPECT_NEAR(node->getPositionX(), 90.0f, 1e-3f);
}

struct SequenceCase {
    const char* name;
    std::vector<float> delays; // a callback after each delay
    std::vector<int> frames;   // the frames the callbacks run in
};

TEST_F(ActionTiming, SequenceCallbacksFireInTheirFrame)
{
    // A callback fires in the frame its summed delay falls into, rounded up. The ten delays of
    // 0.01 s are 0.6 frames each, so they are due at 0.6, 1.2, 1.8, 2.4, 3.0 and so on, which
    // gives frames 1, 2, 2, 3, 3.
    const SequenceCase cases[] = {
        {"three tenths", {0.1f, 0.1f, 0.1f}, {6, 12, 18}},
        // 1.5 frames each: without carrying the left-over every part would take 2.
        {"half frames", {0.025f, 0.025f, 0.025f, 0.025f}, {2, 3, 5, 6}},
        {"instant first", {0.0f, 0.05f}, {1, 3}},
        {"instants together", {0.3f, 0.0f, 0.0f}, {18, 18, 18}},
        {"only instants", {0.0f, 0.0f}, {1, 1}},
        {"ten short delays", std::vector<float>(10, 0.01f), {1, 2, 2, 3, 3, 4, 5, 5, 6, 6}},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        frame = 0;
        std::vector<int> fired;
        std::vector<FiniteTimeAction*> parts;
        for (float delay : c.delays) {
            parts.push_back(DelayTime::create(delay));
            parts.push_back(mark(fired));
        }
        node->runAction(Sequence::create(parts));
        const int last = runUntilIdle(node);
        EXPECT_EQ(fired, c.frames);
        // The last callback takes no time, so the sequence has to end in the frame that runs it.
        EXPECT_EQ(last, c.frames.back());
        node->removeFromParent();
    }
}

// The first three parts last 0.075 s, or 4.5 frames, so the callbacks after them fire in frame 5.
// Another 0.2 s makes 16.5 frames, hence 17. Rounding up inside the inner sequence or the ease
// would push these numbers later.
TEST_F(ActionTiming, NestedSequencesAndEasesKeepTheClock)
{
    Node* node = addNode();
    std::vector<int> fired;
    node->runAction(Sequence::create(
        Sequence::create(DelayTime::create(0.025f), DelayTime::create(0.025f)),
        EaseBackOut::create(MoveBy::create(0.025f, Vec2(10.0f, 0.0f))), mark(fired),
        Sequence::create({mark(fired), DelayTime::create(0.2f)}), mark(fired)));
    EXPECT_EQ(runUntilIdle(node), 17);
    EXPECT_EQ(fired, (std::vector<int>{5, 5, 17}));
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
}

TEST_F(ActionTiming, SequenceSkipsNullStepsAndRestartsARepeatedStep)
{
    Node* node = addNode();
    auto* hop = MoveBy::create(0.1f, Vec2(10.0f, 0.0f));
    // The null in the middle is skipped and does not end the list: the steps after it run, for 0.3
    // s in total. `hop` appears twice as the same object, and its second turn starts from 10.
    node->runAction(Sequence::create(hop, nullptr, DelayTime::create(0.1f), hop, nullptr));
    EXPECT_EQ(runUntilIdle(node), 18);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20.0f);
}

TEST_F(ActionTiming, OnePartSharedByCompositesOnSeveralNodes)
{
    // Built once and handed to every child, as "each child waits, then scales" code does.
    auto* shrink = ScaleTo::create(0.1f, 0.0f);
    auto* hop = MoveBy::create(0.1f, Vec2(10.0f, 0.0f));
    std::vector<Node*> nodes;
    for (int i = 0; i < 3; ++i) {
        Node* node = addNode();
        // The waits are 0, 3 and 6 frames and the shrink takes 6, so the nodes finish in frames 6,
        // 9 and 12. The runs overlap, so they must not share the progress of the one `shrink`
        // object.
        node->runAction(Sequence::create(DelayTime::create(0.05f * static_cast<float>(i)), EaseBackIn::create(shrink)));
        node->runAction(Spawn::create({hop, hop}));
        nodes.push_back(node);
    }
    runFrames(9); // two have shrunk, the third is half-way and still pulling back
    EXPECT_EQ(nodes[0]->getScale(), 0.0f);
    EXPECT_EQ(nodes[1]->getScale(), 0.0f);
    // Shrinking is a change of −1, so the curve's −0.0876975 at half time makes the node larger
    // than 1.
    EXPECT_NEAR(nodes[2]->getScale(), 1.0876975f, 1e-4f);
    runFrames(9);
    for (Node* node : nodes) {
        EXPECT_EQ(node->getScale(), 0.0f);
        // Two moves of one property together: each sets the value, they do not add up.
        EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTiming, SpawnRunsPartsTogetherAndLastsAsLongAsTheLongest)
{
    Node* node = addNode();
    std::vector<int> fired;
    auto* spawn = Spawn::create({MoveTo::create(0.3f, Vec2(60.0f, 0.0f)), ScaleTo::create(0.5f, 2.0f), mark(fired),
                                 Sequence::create(DelayTime::create(0.2f), mark(fired))});
    // The longest part decides: 0.5 s for the scale against 0.3 s for the move and 0.2 s for the
    // inner sequence.
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.5f);
    node->runAction(spawn);
    runFrames(18);
    EXPECT_EQ(node->getPosition(), Vec2(60.0f, 0.0f));
    EXPECT_LT(node->getScale(), 2.0f);
    // The instant callback runs with the spawn's first step. The one inside the sequence waits 0.2
    // s, which is frame 12.
    EXPECT_EQ(fired, (std::vector<int>{1, 12}));
    runFrames(11);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    runFrames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
}

struct RepeatCase {
    float passSeconds;
    unsigned times;
    std::vector<int> frames; // the frame each pass's callback runs in
};

TEST_F(ActionTiming, RepeatRunsEachPassInItsFrame)
{
    // Passes of 1.5 frames carry their left-over like the parts of a sequence. Passes without
    // length all run in frame 1, and a count of zero runs nothing.
    const RepeatCase cases[] = {
        {0.1f, 3, {6, 12, 18}},
        {0.025f, 4, {2, 3, 5, 6}},
        {0.0f, 3, {1, 1, 1}},
        {0.1f, 1, {6}},
        {0.1f, 0, {}},
    };
    for (const RepeatCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.passSeconds << " x " << c.times);
        Node* node = addNode();
        frame = 0;
        std::vector<int> fired;
        node->runAction(Repeat::create(Sequence::create(DelayTime::create(c.passSeconds), mark(fired)), c.times));
        const int last = runUntilIdle(node);
        EXPECT_EQ(fired, c.frames);
        // A repeat of zero times still takes one frame to be seen as finished.
        EXPECT_EQ(last, c.frames.empty() ? 1 : c.frames.back());
        node->removeFromParent();
    }
}

// Each pass has to start from where the last one ended: 5 + 4 × 10 = 45 and 4 × 1 = 4, after 4 × 3
// frames.
TEST_F(ActionTiming, RepeatOfByActionAddsUpAndEndsExactly)
{
    Node* node = addNode();
    node->setPosition(5.0f, 0.0f);
    node->runAction(Repeat::create(MoveBy::create(0.05f, Vec2(10.0f, 1.0f)), 4));
    EXPECT_EQ(runUntilIdle(node), 12);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(Vec2(45.0f, 4.0f), 1e-4f));
}

TEST_F(ActionTiming, RepeatForeverCarriesLeftOverAndNeverEnds)
{
    Node* node = addNode();
    std::vector<int> fired;
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.025f), mark(fired))));
    runFrames(60);
    // One pass every 1.5 frames: passes end in frames 2, 3, 5, 6, ... 59, 60.
    ASSERT_EQ(fired.size(), 40u);
    EXPECT_EQ(fired[0], 2);
    EXPECT_EQ(fired[1], 3);
    EXPECT_EQ(fired.back(), 60);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTiming, RepeatForeverOfMoveByKeepsGoing)
{
    Node* node = addNode();
    node->runAction(RepeatForever::create(MoveBy::create(0.1f, Vec2(10.0f, 0.0f))));
    runFrames(60);
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3f);
}

// A pass that uses up no time would never let the step finish if passes were repeated while time
// is left, so an endless repeat is held to one such pass a frame. Repeat, with its fixed count,
// runs them together.
TEST_F(ActionTiming, RepeatForeverOfAnInstantPassRunsOncePerFrame)
{
    Node* node = addNode();
    std::vector<int> fired;
    node->runAction(RepeatForever::create(Sequence::create({mark(fired)})));
    runFrames(3);
    EXPECT_EQ(fired, (std::vector<int>{1, 2, 3}));
}

TEST_F(ActionTiming, CloneRunsIndependentlyOfTheOriginal)
{
    Node* first = addNode();
    Node* second = addNode();
    std::vector<int> fired;
    auto* original = Sequence::create(MoveBy::create(0.1f, Vec2(10.0f, 0.0f)), mark(fired));
    first->runAction(original);
    runFrames(3);
    // Cloned half-way through the original's run, the copy must start from the beginning and
    // therefore ends in frame 9, not 6. Both copies of the callback write to the same log.
    second->runAction(original->clone());
    runFrames(3);
    EXPECT_FLOAT_EQ(first->getPositionX(), 10.0f);
    EXPECT_NEAR(second->getPositionX(), 5.0f, 1e-3f);
    runFrames(3);
    EXPECT_FLOAT_EQ(second->getPositionX(), 10.0f);
    EXPECT_EQ(fired, (std::vector<int>{6, 9}));

    // Checks that cloning reaches through three levels of nesting. One outer pass is two turns of
    // 90 degrees in 12 frames, so 24 frames make 360.
    auto* forever = RepeatForever::create(Repeat::create(Spawn::create({RotateBy::create(0.1f, 90.0f)}), 2));
    first->runAction(forever->clone());
    runFrames(24);
    EXPECT_NEAR(first->getRotation(), 360.0f, 1e-3f);
}

TEST_F(ActionTiming, ActionOnANodeOffStageWaitsUntilItEnters)
{
    Node* node = Node::create();
    node->runAction(MoveTo::create(0.1f, Vec2(10.0f, 0.0f)));
    runFrames(10);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
    scene->addChild(node);
    // The result is the fixture's running frame count: 10 frames waited off the stage and 6 for
    // the move. Had the waiting counted, the move would have ended in the first frame on stage.
    EXPECT_EQ(runUntilIdle(node), 16);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
}

} // namespace
