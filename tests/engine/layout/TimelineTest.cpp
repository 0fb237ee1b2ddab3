// Layout timelines: a one-shot run ends at its last frame (90 frames in 1.5 s), a
// looping one wraps and never ends, keys interpolate linearly (visibility steps),
// name paths with tags pick their node, and nodes removed mid-play stay safe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"

using namespace lark;

namespace {

// Drives timelines through the director's main loop in steps of a sixtieth of a second, so the
// number of steps played is also the frame reached, and compares the nodes with values worked out
// by hand. The fixture builds a running scene that holds root, which holds a node named "gear".
// Timelines run as actions on root and find their targets by path from there. The director and the
// logger are shared by the whole process, so each test begins with both cleared.
constexpr float kFrame = 1.0f / 60.0f;

class TimelineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The director is reset before the log is cleared, so anything logged while the old scene
        // goes away is not counted by tests that check the number of lines.
        Director::getInstance()->reset();
        Logger::getInstance().clear();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        root = Node::create();
        scene->addChild(root);
        child = Node::create();
        child->setName("gear");
        root->addChild(child);
    }
    void TearDown() override { Director::getInstance()->reset(); }

    static void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            Director::getInstance()->mainLoop(kFrame);
        }
    }

    // Borrowed pointers: the tree keeps these nodes alive, so a test that detaches one and still
    // reads it must take a RefPtr first.
    Scene* scene = nullptr;
    Node* root = nullptr;
    Node* child = nullptr;
};

// Each key is a frame followed by its values: {30, 4, -2} is x 4 and y -2 at frame 30, while {10,
// 90} carries a single value.
TimelineTrack track(const std::string& target, TimelineProperty property, std::vector<TimelineKey> keys)
{
    TimelineTrack t;
    t.target = target;
    t.property = property;
    t.keys = std::move(keys);
    return t;
}

// Moves gear one unit per frame, so its x reads as the playhead: 89 steps from the start give x =
// 89.
Timeline* moveGear(int duration)
{
    return Timeline::create({track("gear", TimelineProperty::Position, {{0, 0, 0}, {duration, float(duration), 0}})});
}

} // namespace

TEST_F(TimelineTest, OneShotOfNinetyFramesEndsAfterOnePointFiveSeconds)
{
    Timeline* timeline = moveGear(90);
    // No length was passed to create, so the 90 comes from the last key.
    ASSERT_EQ(timeline->getDuration(), 90);
    timeline->setTag(1101);
    root->runAction(timeline);
    frames(89);
    ASSERT_EQ(root->getActionByTag(1101), timeline);
    EXPECT_FALSE(timeline->isDone());
    EXPECT_NEAR(child->getPositionX(), 89.0f, 1e-3f);
    frames(1); // 90 frames: 1.5 s
    // Looked up by tag, not through the pointer: the node drops a finished action, and the test
    // holds no reference that would keep it alive.
    EXPECT_EQ(root->getActionByTag(1101), nullptr);
    EXPECT_FLOAT_EQ(child->getPositionX(), 90.0f); // ends exactly on its last key
}

TEST_F(TimelineTest, LoopingWrapsToTheStartFrameAndNeverEnds)
{
    Timeline* timeline = moveGear(90);
    timeline->setTag(7);
    timeline->gotoFrameAndPlay(0, true);
    root->runAction(timeline);
    frames(100);
    // A round is 90 frames, not 91, so 100 steps leave 10. The tolerance is wider than in the
    // one-shot test because of the rounding that many float steps add up.
    EXPECT_NEAR(child->getPositionX(), 10.0f, 1e-2f);
    EXPECT_EQ(timeline->getCurrentFrame(), 10);
    // 3600 steps are exactly 40 rounds of 90.
    frames(60 * 60); // a minute more
    EXPECT_EQ(root->getActionByTag(7), timeline);
    EXPECT_FALSE(timeline->isDone());

    // A loop from a later frame comes back to that frame, not to 0.
    Timeline* fromMiddle = moveGear(90);
    fromMiddle->gotoFrameAndPlay(60, true);
    // Stops the first loop, which would otherwise go on writing gear's position alongside the new
    // one.
    root->stopAllActions();
    root->runAction(fromMiddle);
    EXPECT_FLOAT_EQ(child->getPositionX(), 60.0f); // shown at once, before the first step
    frames(40);                                     // 30 frames to the end, then 10 more
    EXPECT_NEAR(child->getPositionX(), 70.0f, 1e-2f);
}

TEST_F(TimelineTest, PlayingFromAFrameShortensTheOneShot)
{
    Timeline* timeline = moveGear(90);
    timeline->setTag(3);
    root->runAction(timeline);
    timeline->gotoFrameAndPlay(45, false); // after running it, as layouts are started
    EXPECT_FLOAT_EQ(child->getPositionX(), 45.0f);
    // 45 + 44 = 89, one frame short of the end; the next step reaches 90 and the node drops the
    // action.
    frames(44);
    EXPECT_EQ(root->getActionByTag(3), timeline);
    frames(1);
    EXPECT_EQ(root->getActionByTag(3), nullptr);
}

TEST_F(TimelineTest, KeysInterpolateLinearlyAndVisibilitySteps)
{
    struct Case {
        const char* what;
        TimelineTrack track;
        // Serves both as the number of steps to play and as the frame to jump to.
        int frame;
        std::function<void(const Node&)> check;
    };
    const Case cases[] = {
        {"position halfway", track("gear", TimelineProperty::Position, {{0, 0, 0}, {90, 90, 180}}), 45,
         [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(45, 90)); }},
        {"position before the first key holds it", track("gear", TimelineProperty::Position, {{30, 5, 6}, {60, 7, 8}}),
         10, [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(5, 6)); }},
        {"scale a third of the way", track("gear", TimelineProperty::Scale, {{0, 1, 1}, {30, 4, -2}}), 10,
         [](const Node& n) {
             // A third of the way: x is 1 + (4 - 1) / 3 = 2, y is 1 + (-2 - 1) / 3 = 0.
             EXPECT_FLOAT_EQ(n.getScaleX(), 2.0f);
             EXPECT_FLOAT_EQ(n.getScaleY(), 0.0f);
         }},
        {"rotation in the second segment", track("gear", TimelineProperty::Rotation, {{0, 0}, {10, 90}, {20, 0}}), 15,
         [](const Node& n) { EXPECT_FLOAT_EQ(n.getRotation(), 45.0f); }},
        {"opacity rounds to the nearest step", track("gear", TimelineProperty::Opacity, {{0, 255}, {60, 0}}), 30,
         [](const Node& n) { EXPECT_EQ(n.getOpacity(), 128); }},
        {"visibility one frame before its key", track("gear", TimelineProperty::Visible, {{0, 0}, {10, 1}}), 9,
         [](const Node& n) { EXPECT_FALSE(n.isVisible()); }},
        {"visibility on its key", track("gear", TimelineProperty::Visible, {{0, 0}, {10, 1}}), 10,
         [](const Node& n) { EXPECT_TRUE(n.isVisible()); }},
        {"keys given out of order", track("gear", TimelineProperty::Rotation, {{20, 200}, {0, 0}}), 5,
         [](const Node& n) { EXPECT_FLOAT_EQ(n.getRotation(), 50.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        root->stopAllActions();
        // gear is shared by the cases. Starting visible, it can only be hidden at frame 9 if the
        // key at frame 0 is really applied.
        child->setVisible(true);
        // The length is given because some keys end early: with the last key at 10 as the end, the
        // visibility case would finish on its tenth step and the action would be gone before it is
        // read.
        Timeline* timeline = Timeline::create({c.track}, 90);
        root->runAction(timeline);
        frames(c.frame); // played, not jumped to
        EXPECT_EQ(timeline->getCurrentFrame(), c.frame);
        c.check(*child);
        // Jumping there gives the same picture.
        timeline->gotoFrameAndPause(0);
        // Going to frame 0 first moves the value away, for example opacity back to 255, so this
        // jump has to write it anew, and without a main loop step.
        timeline->gotoFrameAndPause(c.frame);
        c.check(*child);
    }
}

TEST_F(TimelineTest, PathsWithTagsPickTheirNodeAndMissingOnesAreSkipped)
{
    Node* group = Node::create();
    group->setName("step");
    root->addChild(group);
    Node* shadows[3];
    // Tag 1 is added first, which is what makes it the match for the path without a tag.
    for (int tag = 1; tag <= 2; ++tag) {
        shadows[tag] = Node::create();
        shadows[tag]->setName("yingzi");
        shadows[tag]->setTag(tag);
        group->addChild(shadows[tag]);
    }
    Timeline* timeline = Timeline::create({
        track("step/yingzi#2", TimelineProperty::Rotation, {{0, 30}}),
        track("step/yingzi", TimelineProperty::Opacity, {{0, 10}}),
        track("step/nothing#4", TimelineProperty::Rotation, {{0, 99}}),
        track("", TimelineProperty::Scale, {{0, 3, 3}}),
    });
    // Running the timeline finds the targets and applies frame 0 at once, so the checks below need
    // no step.
    root->runAction(timeline);
    EXPECT_FLOAT_EQ(shadows[2]->getRotation(), 30.0f);
    EXPECT_FLOAT_EQ(shadows[1]->getRotation(), 0.0f);
    EXPECT_EQ(shadows[1]->getOpacity(), 10); // without a tag the first of the name
    EXPECT_EQ(shadows[2]->getOpacity(), 255);
    EXPECT_FLOAT_EQ(root->getScale(), 3.0f); // "" is the node the timeline runs on
    const auto lines = Logger::getInstance().lines();
    // The missing target costs one log line and the tracks around it still apply.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find("step/nothing#4"), std::string::npos);
}

TEST_F(TimelineTest, NodeRemovedMidPlayIsNotTouchedAfterItDied)
{
    RefPtr<Timeline> timeline(moveGear(90));
    root->runAction(timeline.get());
    frames(10);
    // Taken before the removal, so the node can still be read whatever the timeline does with it.
    RefPtr<Node> watcher(child);
    child->removeFromParent();
    frames(10); // the timeline still holds the node: it moves on, off the stage
    EXPECT_NEAR(watcher->getPositionX(), 20.0f, 1e-2f);
    root->stopAllActions(); // the timeline lets go of it
    // Only the watcher is left. The timeline object itself is still held here, so it is stopping
    // that releases the node, not the timeline's destruction.
    EXPECT_EQ(watcher->getReferenceCount(), 1u);
}

TEST_F(TimelineTest, ClonesPlayOnTheirOwn)
{
    Node* other = Node::create();
    scene->addChild(other);
    Node* otherGear = Node::create();
    otherGear->setName("gear");
    other->addChild(otherGear);

    Timeline* timeline = moveGear(90);
    timeline->gotoFrameAndPlay(0, true);
    root->runAction(timeline);
    frames(30);
    // The clone is taken at frame 30 yet starts from 0 and finds the "gear" below its own node, so
    // 30 more steps give 60 here and 30 there.
    other->runAction(timeline->clone());
    frames(30);
    EXPECT_NEAR(child->getPositionX(), 60.0f, 1e-2f);
    EXPECT_NEAR(otherGear->getPositionX(), 30.0f, 1e-2f);
}

TEST_F(TimelineTest, LoadedFromALayoutWithBadKeysLeftOut)
{
    Logger::getInstance().clear();
    RefPtr<Timeline> timeline(LayoutLoader::createTimelineFromString(R"({
        "root": {"children": [{"name": "gear"}]},
        "timeline": {
          "duration": 120,
          "tracks": [
            {"target": "gear",
             "position": [{"frame": 0, "value": [0, 0]}, {"frame": 60, "value": [60, 30]}],
             "opacity": [{"frame": 0, "value": 255}, {"frame": -5, "value": 0}],
             "visible": [{"frame": 0, "value": "yes"}]}
          ]}})",
                                                                       "t.csb"));
    ASSERT_TRUE(timeline);
    EXPECT_EQ(timeline->getDuration(), 120);
    // One target entry gives a track per property; position and opacity remain, opacity with its
    // one good key.
    ASSERT_EQ(timeline->getTracks().size(), 2u); // the visibility track lost its only key
    // One line for each key left out: the negative frame and the visibility value that is a
    // string.
    EXPECT_EQ(Logger::getInstance().lines().size(), 2u);

    // The tracks hold names, not nodes, so a timeline loaded from text can run on the fixture's
    // tree, which has a "gear" of its own.
    root->runAction(timeline.get());
    frames(30);
    EXPECT_NEAR(child->getPositionX(), 30.0f, 1e-2f);
    EXPECT_NEAR(child->getPositionY(), 15.0f, 1e-2f);

    // No duration given: the last key ends it. No timeline at all: empty, length 0.
    RefPtr<Timeline> implied(LayoutLoader::createTimelineFromString(
        R"({"root": {}, "timeline": {"tracks": [{"target": "", "rotation": [{"frame": 75, "value": 1}]}]}})", "i.csb"));
    ASSERT_TRUE(implied);
    EXPECT_EQ(implied->getDuration(), 75);
    RefPtr<Timeline> none(LayoutLoader::createTimelineFromString(R"({"root": {}})", "n.csb"));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->getDuration(), 0);
    EXPECT_TRUE(none->getTracks().empty());
}
