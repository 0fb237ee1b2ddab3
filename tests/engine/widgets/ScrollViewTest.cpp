// Scroll view: offset limits, dragging past the threshold, clamping and bounce-back,
// coasting, timed scrolls in frames, which touches it claims, a touch heard twice,
// zoom, delegates that pull the view out, and the clip of its drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/nodes/LayerColor.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/PixelFixtures.h"
#include "tests/engine/widgets/ScrollFixtures.h"

using namespace lark;
using namespace lark::scrolltest;

namespace {

using Direction = ScrollView::Direction;

// Counts the two delegate callbacks and can run a test's own hook on each scroll. The counter goes
// up before the hook runs, so a hook that checks `scrolled == 2` acts inside the second
// notification, not after it.
struct CountingDelegate : ScrollViewDelegate {
    void scrollViewDidScroll(ScrollView* view) override
    {
        ++scrolled;
        // Calling an empty std::function throws, and most tests here set no hook. Nothing follows
        // the hook call, because a hook may destroy the view that is notifying.
        if (onScroll) {
            onScroll(view);
        }
    }
    void scrollViewDidZoom(ScrollView*) override { ++zoomed; }

    int scrolled = 0;
    int zoomed = 0;
    std::function<void(ScrollView*)> onScroll;
};

// Tells the test when it is gone.
struct WatchedScrollView : ScrollView {
    // Writes through the pointer unchecked, so `destroyed` has to be set before the view can die,
    // and the bool has to outlive the view.
    ~WatchedScrollView() override { *destroyed = true; }
    bool* destroyed = nullptr;
};

class ScrollViewTest : public StageTest {
protected:
    // Builds a view and puts it on the running scene. The pointer returned is a plain one: a test
    // that takes the view off the stage and goes on using it has to hold its own reference.
    ScrollView* addView(Size view, Size content, Direction direction, bool bounce)
    {
        ScrollView* v = ScrollView::create(view);
        v->setContentSize(content);
        v->setDirection(direction);
        v->setBounceable(bounce);
        scene->addChild(v);
        return v;
    }
};

} // namespace

// [SECTION] limits -------------------------------------------------------------------

TEST_F(ScrollViewTest, LimitsFollowViewContentAndScaleAndShortContentRestsAtItsStart)
{
    const struct {
        const char* name;
        Size view, content;
        float scale;
        // The lower limit is the view size minus the scaled content size: 200 - 500 = -300 for the
        // tall page, 200 - 500 × 2 = -800 for the zoomed one. It turns positive when the content
        // is smaller than the view, such as 200 - 80 = 120.
        Vec2 min;
        Vec2 probe[3];
        // Entry by entry the answer to `probe`. For content smaller than the view the answer is
        // one fixed place whatever the probe, but a different one per axis: the positive minimum
        // (120) vertically, and 0 horizontally.
        Vec2 clamped[3];
    } cases[] = {
        {"tall page", {100, 200}, {100, 500}, 1, {0, -300},
         {{0, 50}, {0, -400}, {0, -120}}, {{0, 0}, {0, -300}, {0, -120}}},
        {"wide strip", {200, 100}, {600, 100}, 1, {-400, 0},
         {{-500, 0}, {30, 0}, {-399, 5}}, {{-400, 0}, {0, 0}, {-399, 0}}},
        // Shorter than the view: the top of the content stays at the top of the view.
        {"short page", {100, 200}, {100, 80}, 1, {0, 120},
         {{0, 0}, {0, -50}, {0, 500}}, {{0, 120}, {0, 120}, {0, 120}}},
        // Narrower than the view: the left edge stays at the left.
        {"narrow strip", {200, 100}, {50, 100}, 1, {150, 0},
         {{150, 0}, {-20, 0}, {90, 0}}, {{0, 0}, {0, 0}, {0, 0}}},
        {"zoomed page", {100, 200}, {100, 500}, 2, {-100, -800},
         {{-150, -900}, {-50, -799}, {1, 1}}, {{-100, -800}, {-50, -799}, {0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollView* view = addView(c.view, c.content, Direction::Both, false);
        // The scale goes straight onto the container here, not through setZoomScale, so the limits
        // have to be worked out from the container's scale at the time they are asked for.
        view->getContainer()->setScale(c.scale);
        EXPECT_EQ(view->minContainerOffset(), c.min);
        // The upper limit is zero in all the cases, even where the minimum is 120 or 150. With
        // short content the minimum therefore lies above the maximum, and a plain two-sided clamp
        // would have no valid range.
        EXPECT_EQ(view->maxContainerOffset(), Vec2::zero());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(view->clampOffset(c.probe[i]), c.clamped[i]) << "probe " << i;
            // With bounce off, setting an offset gives the same result as clampOffset(). The
            // probes are absolute offsets, so one probe has no effect on the next.
            view->setContentOffset(c.probe[i]);
            EXPECT_EQ(view->getContentOffset(), c.clamped[i]) << "set without bounce, probe " << i;
        }
        view->removeFromParent();
    }
}

TEST_F(ScrollViewTest, MinimumOffsetShowsTheTopOfAPageAndTheEndOfAStrip)
{
    ScrollView* page = addView({100, 200}, {100, 500}, Direction::Vertical, false);
    page->setPosition(10, 20);
    page->setContentOffset(page->minContainerOffset());
    // The view's bottom is at y 20 and the offset is 200 - 500 = -300, so the content's top edge
    // lands at 20 - 300 + 500 = 220, which is the top edge of the view.
    EXPECT_FLOAT_EQ(page->getContainer()->convertToWorldSpace(Vec2(0, 500)).y, 220.0f);

    ScrollView* strip = addView({200, 100}, {600, 100}, Direction::Horizontal, false);
    strip->setContentOffset(strip->minContainerOffset());
    // The same sum along x for a view at the origin: 200 - 600 = -400, and -400 + 600 = 200, the
    // right edge of the view.
    EXPECT_FLOAT_EQ(strip->getContainer()->convertToWorldSpace(Vec2(600, 0)).x, 200.0f);
}

// [SECTION] dragging -----------------------------------------------------------------

TEST_F(ScrollViewTest, ContentFollowsTheFingerAlongItsAxesOncePastTheThreshold)
{
    // The threshold is 10 world points and has to be exceeded, not just reached. A view with one
    // axis measures travel along that axis alone, so 30 points sideways do not count in a vertical
    // view. With both axes the straight distance counts: (6, 8) is exactly 10 and stays a tap, (9,
    // 9) is about 12.7 and scrolls.
    const struct {
        Direction direction;
        float viewScale;
        Vec2 travel; // world points
        int steps;
        Vec2 change; // of the offset, in the view's space
    } cases[] = {
        {Direction::Vertical, 1, {0, 10}, 1, {0, 0}}, // exactly the threshold: still a tap
        {Direction::Vertical, 1, {0, 11}, 1, {0, 11}},
        {Direction::Vertical, 1, {0, -11}, 1, {0, -11}},
        {Direction::Vertical, 1, {30, 0}, 1, {0, 0}}, // sideways does not count
        {Direction::Vertical, 1, {30, 40}, 1, {0, 40}},
        {Direction::Vertical, 1, {0, -100}, 10, {0, -100}}, // the first steps are caught up
        {Direction::Horizontal, 1, {-11, 0}, 1, {-11, 0}},
        {Direction::Horizontal, 1, {0, 60}, 4, {0, 0}},
        {Direction::Both, 1, {6, 8}, 1, {0, 0}}, // 10 points the slant way
        {Direction::Both, 1, {9, 9}, 1, {9, 9}},
        // The threshold is on the screen; the offset is in the view's own points.
        {Direction::Vertical, 0.5f, {0, 10}, 1, {0, 0}},
        {Direction::Vertical, 0.5f, {0, 16}, 1, {0, 32}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "travel " << c.travel.x << "," << c.travel.y << " scale "
                                          << c.viewScale << " steps " << c.steps);
        ScrollView* view = addView({200, 200}, {1000, 1000}, c.direction, false);
        view->setScale(c.viewScale);
        // Halfway between the limits, which run from 200 - 1000 = -800 to 0. The longest travel in
        // the table is 100 points, so no case runs into the clamp and the change seen is the
        // finger's alone.
        view->setContentOffset({-400, -400});
        const Vec2 start(50, 50);
        Finger finger(start);
        ASSERT_TRUE(finger.down(view));
        EXPECT_TRUE(view->isDragging());
        // In the ten-step case a step is 10 points, so the first one only reaches the threshold
        // and moves nothing. The second stands 20 points from the start and brings the content the
        // whole 20, which is why the total is -100 and not -90.
        finger.drag(view, start + c.travel, c.steps);
        // Read before the finger lifts, because a release can start the content coasting and
        // change the offset. At half scale, 16 screen points make 16 / 0.5 = 32 points in the
        // view.
        EXPECT_EQ(view->getContentOffset(), Vec2(-400, -400) + c.change);
        // The moved flag and the offset go together in this table: below the threshold, or off the
        // view's axis, the touch still counts as a possible tap.
        EXPECT_EQ(view->isTouchMoved(), c.change != Vec2::zero());
        finger.up(view);
        EXPECT_FALSE(view->isDragging());
        view->removeFromParent();
    }
}

TEST_F(ScrollViewTest, WithoutBounceADragPastALimitStopsThereAndTheWayBackMovesAtOnce)
{
    ScrollView* view = addView({100, 200}, {100, 500}, Direction::Vertical, false);
    CountingDelegate delegate;
    view->setDelegate(&delegate);

    // At the bottom end (offset 0): pushing the content further up does nothing.
    Finger finger({50, 50});
    ASSERT_TRUE(finger.down(view));
    // 150 points in moves of 10. The offset is at its upper limit from the start, so it stays the
    // same and the delegate hears nothing: a notification goes with a changed offset, not with a
    // finger move.
    finger.drag(view, {50, 200}, 15);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(delegate.scrolled, 0);
    // The finger is 150 points past where the content stopped, yet the first 10 points back
    // already move it. Excess travel is dropped and not stored, so three moves give -10, -20, -30
    // and three notifications.
    finger.drag(view, {50, 170}, 3);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -30));
    EXPECT_EQ(delegate.scrolled, 3);
    // From 170 down to -600 is 770 points, which would lead to -800. The lower limit of 200 - 500
    // = -300 stops it.
    finger.drag(view, {50, -600}, 20);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -300));
    finger.up(view);
    // Two seconds of frames, checked one by one, so that a short slip past the limit that came
    // back by itself would show as well.
    for (int frame = 0; frame < 120; ++frame) {
        runFrames(1);
        ASSERT_EQ(view->getContentOffset(), Vec2(0, -300));
    }
}

TEST_F(ScrollViewTest, WithBounceTheContentGoesPastTheLimitAndSpringsBackInNineFrames)
{
    ScrollView* view = addView({100, 200}, {100, 500}, Direction::Vertical, true);
    Finger finger({50, 50});
    ASSERT_TRUE(finger.down(view));
    // The offset starts at 0, the upper limit, so all 60 points lie beyond it. The steps of 3
    // points plus the last quarter point add up to 60.25: past the limit the content follows the
    // finger one to one, without resistance.
    finger.drag(view, {50, 110}, 20);
    finger.move(view, {50, 110.25f}); // a finger at rest: nothing left to coast on
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 60.25f);
    finger.up(view);
    // The frame counts below rest on this duration. If the constant changes, the test stops here
    // and not at a puzzling offset later.
    ASSERT_EQ(framesFor(ScrollView::kAnimationDuration), 9);
    // One frame short of the end the content is still out and the view still reports scrolling.
    // The ninth frame has to land on exactly 0, without a remainder from the interpolation.
    runFrames(8);
    EXPECT_GT(view->getContentOffset().y, 0.0f);
    EXPECT_TRUE(view->isScrolling());
    runFrames(1);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_FALSE(view->isScrolling());
}

// [SECTION] coasting -----------------------------------------------------------------

TEST_F(ScrollViewTest, ReleasedContentCoastsSlowingEveryFrameUntilItStops)
{
    ScrollView* view = addView({100, 200}, {100, 1200}, Direction::Vertical, false);
    // This is the lower limit, 200 - 1200 = -1000. The drag takes the content to -920 and leaves
    // 920 points ahead, so it is slowing that ends the coast and not the upper limit.
    view->setContentOffset({0, -1000});
    Finger finger({50, 20});
    ASSERT_TRUE(finger.down(view));
    finger.drag(view, {50, 100}, 4); // last move: 20 points
    const float released = view->getContentOffset().y;
    finger.up(view);

    std::vector<float> steps;
    float last = released;
    // The frame cap turns a coast that fails to end into a failed assertion below instead of a
    // test that hangs.
    for (int frame = 0; frame < 300 && view->isScrolling(); ++frame) {
        runFrames(1);
        steps.push_back(view->getContentOffset().y - last);
        last = view->getContentOffset().y;
    }
    ASSERT_FALSE(view->isScrolling()) << "still coasting after 300 frames";
    ASSERT_GE(steps.size(), 3u);
    // The first frame carries the full length of the last finger move. Slowing is applied after a
    // step, so it shows from the second frame on.
    EXPECT_FLOAT_EQ(steps[0], 20.0f);
    for (std::size_t i = 1; i < steps.size(); ++i) {
        EXPECT_NEAR(steps[i], steps[i - 1] * ScrollView::kDecelerationRate, 1e-3) << "frame " << i;
    }
    // The last step is the first whose speed, once slowed, falls below the stop speed.
    EXPECT_GE(steps.back(), ScrollView::kStopSpeed - 1e-3f);
    EXPECT_LT(steps.back(), ScrollView::kStopSpeed / ScrollView::kDecelerationRate + 1e-3f);
    // The view has reported that it stopped; a few more frames make sure that nothing keeps
    // pushing the content.
    runFrames(10);
    EXPECT_EQ(view->getContentOffset().y, last);
}

TEST_F(ScrollViewTest, CoastingStopsAtALimitWithoutBounceAndComesBackToItWithBounce)
{
    for (bool bounce : {false, true}) {
        SCOPED_TRACE(bounce ? "bounce" : "no bounce");
        ScrollView* view = addView({100, 200}, {100, 500}, Direction::Vertical, bounce);
        view->setContentOffset({0, -60});
        Finger finger({50, 20});
        ASSERT_TRUE(finger.down(view));
        finger.drag(view, {50, 60}, 2); // 20 points a move, towards the limit at 0
        finger.up(view);
        // The drag ends at -60 + 40 = -20 with a speed of 20 points a frame. The first coasting
        // frame therefore about reaches the limit, and the next would carry the content past it.
        float furthest = view->getContentOffset().y;
        for (int frame = 0; frame < 300 && view->isScrolling(); ++frame) {
            runFrames(1);
            // Kept frame by frame, because both variants end at 0 and the final offset cannot tell
            // a bounce from a plain stop.
            furthest = std::max(furthest, view->getContentOffset().y);
            if (!bounce) {
                ASSERT_LE(view->getContentOffset().y, 0.0f) << "frame " << frame;
            }
        }
        ASSERT_FALSE(view->isScrolling());
        EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
        if (bounce) {
            EXPECT_GT(furthest, 0.0f) << "a bounce overshoots";
        }
        view->removeFromParent();
    }
}

// [SECTION] timed scrolls ------------------------------------------------------------

TEST_F(ScrollViewTest, TimedScrollArrivesInTheFrameItsDurationEnds)
{
    // The last row takes the animated form of setContentOffset, which has no duration argument and
    // uses the view's own: 9 frames.
    const struct {
        float duration; // < 0: setContentOffset(..., true)
        int frames;
    } cases[] = {{0.5f, 30}, {1.0f, 60}, {-1.0f, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration);
        ScrollView* view = addView({100, 200}, {100, 1000}, Direction::Vertical, false);
        view->setContentOffset({0, -800});
        const Vec2 target(0, -200);
        if (c.duration < 0) {
            view->setContentOffset(target, true);
        } else {
            view->setContentOffsetInDuration(target, c.duration);
        }
        // Integer division, so 9 frames give 4 here and the expected place is -800 + 600 × 4 / 9,
        // about -533.3.
        runFrames(c.frames / 2);
        // Linear: half the frames, close to half the way (9 frames: 4 of 9).
        EXPECT_NEAR(view->getContentOffset().y, -800 + 600.0f * float(c.frames / 2) / float(c.frames), 0.05f);
        // Brings the total to one frame less than the duration: for 9 frames, 9 - 4 - 1 = 4 more
        // after the first 4. The offset rises from -800 to -200, so being early means being below
        // the target.
        runFrames(c.frames - c.frames / 2 - 1);
        EXPECT_LT(view->getContentOffset().y, target.y) << "one frame early";
        EXPECT_TRUE(view->isScrolling());
        runFrames(1);
        EXPECT_EQ(view->getContentOffset(), target);
        EXPECT_FALSE(view->isScrolling());
        view->removeFromParent();
    }
}

TEST_F(ScrollViewTest, TimedScrollJumpsWithNoDurationStopsAtTheLimitAndStopsWhenTouched)
{
    ScrollView* view = addView({100, 200}, {100, 1000}, Direction::Vertical, false);
    // Zero duration sets the offset within the call; no frame has to run, and the view does not
    // report scrolling.
    view->setContentOffsetInDuration({0, -500}, 0.0f);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -500));
    EXPECT_FALSE(view->isScrolling());

    view->setContentOffsetInDuration({0, -5000}, 0.5f); // past the limit, no bounce
    runFrames(30);
    // The target of -5000 ends at the limit, 200 - 1000 = -800.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -800));

    view->setContentOffsetInDuration({0, 0}, 0.5f);
    // Ten of 30 frames, so the content is caught about a third of the way from -800 to 0.
    runFrames(10);
    const Vec2 caught = view->getContentOffset();
    Finger finger({50, 100});
    ASSERT_TRUE(finger.down(view));
    EXPECT_FALSE(view->isScrolling());
    // Longer than the 20 frames the scroll had left, so a scroll that was merely paused by the
    // touch would show up as movement.
    runFrames(30);
    EXPECT_EQ(view->getContentOffset(), caught);
}

// [SECTION] claiming touches ---------------------------------------------------------

TEST_F(ScrollViewTest, ItsOwnListenerClaimsOnlyTouchesOnTheVisibleViewRectangle)
{
    // The view covers x 100 to 200 and y 200 to 250, and its edges belong to it: both corner
    // points are claimed. Scaled by 0.5 it shrinks towards its bottom-left corner to x 100 to 150
    // and y 200 to 225. Claimed and heard below are opposites except in the case that does not
    // swallow, where both listeners get the touch.
    const struct {
        const char* name;
        float scale;
        Vec2 point;
        bool parentVisible;
        bool swallow;
        bool touchEnabled;
        bool claimed;
        bool belowHears;
    } cases[] = {
        {"inside", 1, {150, 225}, true, true, true, true, false},
        {"bottom-left corner", 1, {100, 200}, true, true, true, true, false},
        {"top-right corner", 1, {200, 250}, true, true, true, true, false},
        {"left of it", 1, {99, 225}, true, true, true, false, true},
        {"above it", 1, {150, 251}, true, true, true, false, true},
        {"parent hidden", 1, {150, 225}, false, true, true, false, true},
        {"not swallowing", 1, {150, 225}, true, false, true, true, true},
        {"listener off", 1, {150, 225}, true, true, false, false, true},
        {"half size, inside", 0.5f, {149, 224}, true, true, true, true, false},
        {"half size, outside", 0.5f, {151, 210}, true, true, true, false, true},
    };
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* below = Node::create();
        // The lower z order puts this node behind the view, so its listener comes after the view's
        // in scene graph order and hears just what the view lets through.
        scene->addChild(below, -1);
        int belowHeard = 0;
        auto* belowListener = EventListenerTouchOneByOne::create();
        belowListener->onTouchBegan = [&](Touch*, Event*) {
            ++belowHeard;
            return true;
        };
        dispatcher->addEventListenerWithSceneGraphPriority(belowListener, below);

        Node* parent = Node::create();
        parent->setVisible(c.parentVisible);
        scene->addChild(parent);
        ScrollView* view = ScrollView::create({100, 50});
        view->setPosition(100, 200);
        view->setScale(c.scale);
        view->setSwallowTouches(c.swallow);
        view->setTouchEnabled(c.touchEnabled);
        parent->addChild(view);

        dispatcher->handleTouchDown(0, c.point);
        EXPECT_EQ(view->isDragging(), c.claimed);
        EXPECT_EQ(belowHeard, c.belowHears ? 1 : 0);
        // Ends the gesture, so that touch id 0 is free for the next case.
        dispatcher->handleTouchUp(0, c.point);
        // Turning touch off silences the view's listener but not its handlers; an owner that
        // passes touches in directly still gets a claim.
        if (!c.touchEnabled) {
            Finger byHand(c.point);
            EXPECT_TRUE(byHand.down(view)) << "handlers still work for an owner";
            byHand.up(view);
        }
        parent->removeFromParent();
        below->removeFromParent();
    }
}

TEST_F(ScrollViewTest, ATouchHandedInByItsOwnerAndHeardByItsOwnListenerCountsOnce)
{
    // The owner passes every touch down by hand without swallowing, before the view's
    // own listener hears it (-4) or after (+1).
    for (int ownerPriority : {-4, 1}) {
        SCOPED_TRACE(ownerPriority);
        ScrollView* view = addView({100, 200}, {100, 1000}, Direction::Vertical, false);
        // If the view swallowed the touch, the owner at priority +1 would not hear it and the
        // second half of the test would check nothing.
        view->setSwallowTouches(false);
        view->setContentOffset({0, -500});
        bool ownerClaim = false;
        auto* owner = EventListenerTouchOneByOne::create();
        owner->onTouchBegan = [&](Touch* t, Event* e) {
            // The owner claims the touch when the view does. At -4 this call comes first and the
            // view's own listener then meets a touch already taken; at +1 it is the other way
            // round. Both calls have to answer true.
            ownerClaim = view->onTouchBegan(t, e);
            return ownerClaim;
        };
        owner->onTouchMoved = [view](Touch* t, Event* e) { view->onTouchMoved(t, e); };
        owner->onTouchEnded = [view](Touch* t, Event* e) { view->onTouchEnded(t, e); };
        EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
        dispatcher->addEventListenerWithFixedPriority(owner, ownerPriority);

        dispatcher->handleTouchDown(0, {50, 20});
        EXPECT_TRUE(ownerClaim) << "the view claims the touch for its owner as well";
        for (int i = 1; i <= 10; ++i) {
            dispatcher->handleTouchMove(0, {50, 20 + 10.0f * float(i)});
        }
        // Ten moves of 10 points reach the view twice over, but the offset goes from -500 to -400:
        // the content moves 100 points, not 200.
        EXPECT_EQ(view->getContentOffset(), Vec2(0, -400));
        dispatcher->handleTouchUp(0, {50, 120});
        EXPECT_FALSE(view->isDragging());
        // The listener's callbacks hold the raw view pointer and a reference to `ownerClaim`, so
        // it has to leave the dispatcher before either of them goes.
        dispatcher->removeEventListener(owner);
        view->removeFromParent();
    }
}

TEST_F(ScrollViewTest, OneFingerAtATimeAndLeavingTheStageLetsGoOfIt)
{
    ScrollView* view = addView({100, 200}, {100, 1000}, Direction::Vertical, false);
    // Keeps the view alive while it is off the stage: removal drops the scene's reference, and the
    // view is added again afterwards.
    RefPtr<ScrollView> held(view);
    Finger first({50, 50}, 1);
    Finger second({60, 60}, 2);
    ASSERT_TRUE(first.down(view));
    EXPECT_FALSE(second.down(view));
    second.drag(view, {60, 160}, 5);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0)) << "an unclaimed finger moves nothing";

    view->removeFromParentAndCleanup(false);
    EXPECT_FALSE(view->isDragging());
    scene->addChild(view);
    first.drag(view, {50, 150}, 5);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0)) << "the old finger was let go";
    // The second finger was refused while the first was held. Its claim now shows that leaving the
    // stage freed the view for another touch.
    EXPECT_TRUE(second.down(view));
}

// [SECTION] zoom and delegates -------------------------------------------------------

TEST_F(ScrollViewTest, ZoomKeepsThePointAtTheCentreAndTellsTheDelegateOnce)
{
    ScrollView* view = addView({100, 100}, {400, 400}, Direction::Both, false);
    CountingDelegate delegate;
    view->setDelegate(&delegate);
    view->setContentOffset({-100, -100});
    // Setting the start offset has already notified the delegate, so the count restarts to cover
    // the zoom alone.
    delegate.scrolled = 0;
    // (50, 50) of the view shows (150, 150) of the content; at zoom 2 that is (300, 300).
    view->setZoomScale(2.0f);
    // The content point under the centre is at 300 after zooming, so the offset has to be 50 - 300
    // = -250 to keep it at 50. The lower limit follows the zoom too: 100 - 400 × 2 = -700.
    EXPECT_EQ(view->getContentOffset(), Vec2(-250, -250));
    EXPECT_EQ(view->minContainerOffset(), Vec2(-700, -700));
    EXPECT_EQ(delegate.zoomed, 1);
    EXPECT_EQ(delegate.scrolled, 1);
    // Setting the zoom it already has is not a change and sends no second notification.
    view->setZoomScale(2.0f);
    EXPECT_EQ(delegate.zoomed, 1);
    // Zooming out near a corner: without bounce the content stays within its limits.
    view->setContentOffset({0, 0});
    // At zoom 2 the centre shows content point 25, which zoom 0.5 puts at 12.5. Keeping it centred
    // would need an offset of 50 - 12.5 = 37.5, past the upper limit, so the offset stays at 0.
    view->setZoomScale(0.5f);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, ADelegateThatPullsTheViewOutMidScrollEndsItCleanly)
{
    for (const char* when : {"timed scroll", "finger drag", "coasting"}) {
        SCOPED_TRACE(when);
        bool destroyed = false;
        // Built by hand because ScrollView::create() returns the base type, which could not report
        // its destruction. The steps create() would hide are then the test's: init, and handing
        // the first reference to the pool.
        auto* view = new WatchedScrollView();
        view->destroyed = &destroyed;
        ASSERT_TRUE(view->initWithViewSize({100, 200}));
        view->autorelease();
        view->setContentSize({100, 1000});
        view->setDirection(Direction::Vertical);
        scene->addChild(view);
        CountingDelegate delegate;
        delegate.onScroll = [&](ScrollView* v) {
            if (delegate.scrolled == 2) {
                // The scene holds the last reference, so this call destroys the view while it is
                // still inside its own scroll step. The second notification is used so that one
                // ordinary step comes before it.
                v->removeFromParent();
            }
        };
        view->setDelegate(&delegate);
        runFrames(1); // the pool lets go: the scene holds the only reference

        Finger finger({50, 20});
        if (std::string(when) == "timed scroll") {
            view->setContentOffsetInDuration({0, -500}, 0.5f);
            // Two frames of the timed scroll change the offset twice, and the second change
            // triggers the removal.
            runFrames(2);
        } else if (std::string(when) == "finger drag") {
            ASSERT_TRUE(finger.down(view));
            finger.drag(view, {50, -40}, 2); // the second move is the last the view hears
        } else {
            view->setContentOffset({0, -400});
            // The jump to -400 has counted as one notification. Reset, the drag gives the first
            // and the coasting frame the second, so the removal falls into coasting and not into
            // the drag.
            delegate.scrolled = 0;
            ASSERT_TRUE(finger.down(view));
            finger.drag(view, {50, 60}, 1);
            finger.up(view);
            runFrames(1);
        }
        EXPECT_TRUE(destroyed);
        EXPECT_EQ(delegate.scrolled, 2);
        // Long enough for the rest of the timed scroll, so that anything still scheduled for the
        // destroyed view would have its turn.
        runFrames(30);
        EXPECT_EQ(delegate.scrolled, 2);
    }
}

// [SECTION] clipping -----------------------------------------------------------------

TEST_F(ScrollViewTest, DrawsItsContentOnlyInsideTheViewRectangle)
{
    using namespace lark::pixeltest;
    RefPtr<Node> root(Node::create());
    ScrollView* view = ScrollView::create({12, 10});
    view->setPosition(8, 4);
    view->setContentSize({40, 40});
    view->getContainer()->addChild(LayerColor::create(kRed, 40, 40));
    // Places the content at world (3, -1) to (43, 39), beyond the view on all four sides, so each
    // edge of the red box drawn is an edge of the clip.
    view->setContentOffset({-5, -5});
    root->addChild(view);
    Renderer target(32, 32);

    // World (8, 4)-(20, 14); the target's rows run from the top.
    target.renderScene(root.get(), kBlack);
    // Rows count from the top of a target 32 high, so world y 4 to 14 becomes rows 32 - 14 = 18 to
    // 32 - 4 = 28.
    expectTarget(target, boxOver(8, 18, 20, 28, kRed, kBlack));
    // The clip set for the content has to be taken off again, or it would cut whatever is drawn
    // after the view.
    EXPECT_EQ(target.getClipDepth(), 0u);

    // Scrolled so that the content's corner shows inside the view.
    view->setContentOffset({4, 3});
    target.renderScene(root.get(), kBlack);
    // The content's corner is at world (8 + 4, 4 + 3) = (12, 7). What shows is x 12 to 20 and y 7
    // to 14, which is rows 18 to 25.
    expectTarget(target, boxOver(12, 18, 20, 25, kRed, kBlack));

    view->setContentOffset({-5, -5});
    view->setClippingToBounds(false);
    target.renderScene(root.get(), kBlack);
    // Without the clip the content from (3, -1) to (43, 39) is cut by the target alone: columns 3
    // to 32 and all 32 rows.
    expectTarget(target, boxOver(3, 0, 32, 32, kRed, kBlack));
}
