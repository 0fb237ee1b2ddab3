// Scheduled callbacks of nodes: first firing, interval, repeat count and delay in
// 60 fps frames; changes made from inside callbacks; pause and resume.
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Scheduler.h"
#include "tests/engine/actions/StageFixture.h"

using namespace lark;

namespace {

class NodeSchedule : public lark::testing::StageFixture {
protected:
    // Returns a callback that notes the number of the frame it fires in. It keeps a reference to
    // the log, so the log must live as long as the schedule can still fire.
    std::function<void(float)> mark(std::vector<int>& log)
    {
        return [this, &log](float) { log.push_back(frame); };
    }
};

// repeat counts the firings after the first one: 2 fires three times, 0 once.
struct TimerCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    int frames;
    std::vector<int> fired;
};

TEST_F(NodeSchedule, TimersFireInTheirFrames)
{
    const unsigned forever = Node::kRepeatForever;
    // At 60 fps 0.05 s is 3 frames, 0.1 s is 6 and 0.5 s is 30. With a delay the first firing
    // comes as the delay ends, so 0.5 s and then 0.1 s give 30 and 36. A 1.5-frame beat is due at
    // 1.5, 3, 4.5 and 6, and fires in the next whole frame: 2, 3, 5, 6.
    const TimerCase cases[] = {
        {"every 0.05 s", 0.05f, forever, 0.0f, 12, {3, 6, 9, 12}},
        {"every frame", 0.0f, forever, 0.0f, 4, {1, 2, 3, 4}},
        {"three times every 0.1 s", 0.1f, 2, 0.0f, 40, {6, 12, 18}},
        {"once after 0.5 s", 0.0f, 0, 0.5f, 40, {30}},
        {"twice after a delay", 0.1f, 1, 0.5f, 60, {30, 36}},
        // Time past the delay counts towards the first interval: an even 1.5-frame beat.
        {"half frames after a delay", 0.025f, 3, 0.025f, 20, {2, 3, 5, 6}},
        {"every 0.016 s, faster than frames", 0.016f, forever, 0.0f, 3, {1, 2, 3}},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        // The counter runs on from case to case, while the expected frames are counted from the
        // moment of scheduling.
        frame = 0;
        std::vector<int> fired;
        node->schedule(mark(fired), c.interval, c.repeat, c.delay, "tick");
        runFrames(c.frames);
        EXPECT_EQ(fired, c.fired);
        // Also ends the node's schedules. A timer that repeats for ever would otherwise fire
        // during the next case and write to a log that no longer exists.
        node->removeFromParent();
    }
}

TEST_F(NodeSchedule, ScheduleOnceHelper)
{
    Node* node = addNode();
    std::vector<int> fired;
    node->scheduleOnce(mark(fired), 0.5f, "once");
    runFrames(29);
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(node->isScheduled("once"));
    // Runs up to frame 60, where a second 0.5 s would end, to show that the timer fired once and
    // then removed itself.
    runFrames(31);
    EXPECT_EQ(fired, std::vector<int>{30});
    EXPECT_FALSE(node->isScheduled("once"));
}

TEST_F(NodeSchedule, TimerSetFromACallbackCountsFromThatFrame)
{
    Node* node = addNode();
    std::vector<int> fired;
    // From an action's callback (actions run before timers in the frame) ...
    node->runAction(Sequence::create(DelayTime::create(0.1f),
                                     CallFunc::create([&] { node->scheduleOnce(mark(fired), 0.5f, "from action"); })));
    // ... and from a timer's own callback.
    node->scheduleOnce([&](float) { node->scheduleOnce(mark(fired), 0.1f, "from timer"); }, 0.1f, "outer");
    // Both outer waits end in frame 6. The timers set there count from that frame without using
    // its time again: 6 + 6 = 12 and 6 + 30 = 36, although timers run after actions within a
    // frame.
    runFrames(60);
    EXPECT_EQ(fired, (std::vector<int>{12, 36}));
}

TEST_F(NodeSchedule, UnscheduleInsideCallbacks)
{
    Node* node = addNode();
    int own = 0;
    node->schedule([&](float) {
        if (++own == 3) {
            node->unschedule("own");
        }
    }, 0.0f, "own");
    // "first" runs before "second" in the frame and removes it: it must not fire again.
    int second = 0;
    node->schedule([&](float) { node->unschedule("second"); }, 0.1f, "first");
    // Both timers are due in frame 6, and the one scheduled earlier runs first. So "second" is
    // removed in the very frame it is due, and its count stays 0.
    node->schedule([&](float) { ++second; }, 0.1f, "second");
    runFrames(20);
    EXPECT_EQ(own, 3);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(node->isScheduled("own"));

    // Unschedule and schedule the same key again from inside: the new one takes over.
    std::vector<int> fired;
    node->schedule([&](float) {
        // The lambda goes on using its captures after removing its own schedule, so the scheduler
        // has to keep a running callback alive until it returns. It starts at frame 20, fires at
        // 26, and the new timer fires at 26 + 3 = 29.
        node->unschedule("again");
        node->scheduleOnce(mark(fired), 0.05f, "again");
    }, 0.1f, "again");
    runFrames(12);
    EXPECT_EQ(fired, std::vector<int>{29});
}

TEST_F(NodeSchedule, SchedulingAKeyAgainOnlyChangesTheInterval)
{
    Node* node = addNode();
    std::vector<int> fired;
    std::vector<int> other;
    node->schedule(mark(fired), 0.1f, "tick");
    // The key is taken, so this call leaves the first callback in place and drops its own; only
    // the new interval of 3 frames takes effect.
    node->schedule(mark(other), 0.05f, "tick");
    runFrames(12);
    EXPECT_TRUE(other.empty());
    EXPECT_EQ(fired, (std::vector<int>{3, 6, 9, 12}));
}

// Counts the per-frame updates and sums their time steps, so a test can check both how often
// update ran and how much time it was given.
struct Counter : Node {
    int updates = 0;
    float time = 0.0f;
    void update(float dt) override
    {
        ++updates;
        time += dt;
    }
    static Counter* create() { return createAndInit<Counter>(); }
};

TEST_F(NodeSchedule, PerFrameUpdateEveryFrameUntilUnscheduled)
{
    Counter* counter = Counter::create();
    scene->addChild(counter);
    counter->scheduleUpdate();
    runFrames(30);
    EXPECT_EQ(counter->updates, 30);
    EXPECT_NEAR(counter->time, 0.5f, 1e-5f);
    counter->unscheduleUpdate();
    runFrames(5);
    EXPECT_EQ(counter->updates, 30);
}

TEST_F(NodeSchedule, PauseHoldsSchedulesAndActionsTogether)
{
    Counter* node = Counter::create();
    scene->addChild(node);
    std::vector<int> fired;
    node->schedule(mark(fired), 0.1f, "tick");
    node->scheduleUpdate();
    node->runAction(MoveBy::create(0.2f, Vec2(12.0f, 0.0f)));
    runFrames(3);
    // Three frames in, the tick is half way and the move has gone 3 of its 12 units, one per
    // frame. The 20 paused frames still advance the frame counter, so the tick comes at 3 + 20 + 3
    // = 26.
    node->pause();
    runFrames(20);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(node->updates, 3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 3.0f);
    node->resume();
    runFrames(3); // the 0.1 s tick had 3 frames to go
    EXPECT_EQ(fired, std::vector<int>{26});
    EXPECT_EQ(node->updates, 6);
    EXPECT_FLOAT_EQ(node->getPositionX(), 6.0f);

    // Off the stage everything waits; back on, it goes on where it was.
    RefPtr<Node> keep(node);
    // Passing false keeps the schedules and actions, which a plain removeFromParent would end. The
    // RefPtr above keeps the node alive without a parent. It leaves at frame 26, returns at 56,
    // and ticks 6 frames later at 62.
    node->removeFromParentAndCleanup(false);
    runFrames(30);
    EXPECT_EQ(fired, std::vector<int>{26});
    scene->addChild(node);
    runFrames(6);
    EXPECT_EQ(fired, (std::vector<int>{26, 62}));
    EXPECT_FLOAT_EQ(node->getPositionX(), 12.0f);
}

TEST_F(NodeSchedule, ScheduleOnANodeOffStageWaitsUntilItEnters)
{
    RefPtr<Node> node(Node::create());
    std::vector<int> fired;
    node->scheduleOnce(mark(fired), 0.1f, "once");
    runFrames(20);
    EXPECT_TRUE(fired.empty());
    // The 20 frames spent off stage don't count towards the delay: 0.1 s starts here, so the timer
    // fires at 20 + 6 = 26.
    scene->addChild(node.get());
    runFrames(6);
    EXPECT_EQ(fired, std::vector<int>{26});
}

TEST_F(NodeSchedule, CleanupStopsSchedules)
{
    Node* node = addNode();
    RefPtr<Node> keep(node);
    int count = 0;
    node->schedule([&](float) { ++count; }, 0.0f, "tick");
    runFrames(2);
    node->removeFromParent();
    // Back on the stage the node stays silent, because removal with cleanup deleted the schedule
    // and didn't merely hold it. The count stays at the two frames before.
    scene->addChild(node);
    runFrames(2);
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(node->isScheduled("tick"));
}

} // namespace
