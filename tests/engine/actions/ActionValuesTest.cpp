// What the timed and instant actions do to a node: values at the start, the middle
// and the end, relative by-actions, the shorter way round, jump heights.
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "tests/engine/actions/StageFixture.h"

using namespace lark;

namespace {

// Each case puts a fresh node on the stage, starts an action, steps the clock by a counted number
// of frames and reads the node's property back. Durations are chosen so that frame counts hit
// exact fractions: at 60 fps 0.2 s is 12 frames, so 6 frames are half-way. Float values read in
// mid-flight are compared with a tolerance, because a step of 1/60 s is not exact in a float. The
// fixture resets the director around each case, so no running action carries over.
class ActionValues : public lark::testing::StageFixture {};

// The half-way angle is what tells the two ways round apart, since both end on `to`. It is written
// unwrapped: 350 to 10 passes 360, not 0.
struct RotateCase {
    float from;
    float to;
    float halfway;
};

TEST_F(ActionValues, RotateToTakesTheShorterWayAndEndsOnTheAngle)
{
    // The turn is the difference brought into -180 to 180. 350 to 10 is -340, which becomes +20,
    // so half-way is 360; 720 to 10 is -710, which becomes +10, so half-way is 725. A tie of
    // exactly 180 goes in the positive direction, and equal angles do not move.
    const RotateCase cases[] = {
        {350.0f, 10.0f, 360.0f}, {10.0f, 350.0f, 0.0f},   {0.0f, 90.0f, 45.0f},
        {0.0f, 270.0f, -45.0f},  {-170.0f, 170.0f, -180.0f}, {720.0f, 10.0f, 725.0f},
        {0.0f, 180.0f, 90.0f},   {60.0f, 60.0f, 60.0f},
    };
    for (const RotateCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
        Node* node = addNode();
        node->setRotation(c.from);
        node->runAction(RotateTo::create(0.2f, c.to));
        runFrames(6);
        EXPECT_NEAR(node->getRotation(), c.halfway, 1e-3f);
        runFrames(6);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        // The turn from 350 runs up towards 370, yet the node must read 10 at the end: the last
        // step leaves the angle asked for, not start plus turn.
        EXPECT_FLOAT_EQ(node->getRotation(), c.to);
        node->removeFromParent();
    }
}

TEST_F(ActionValues, RotateByTurnsFromTheStartAngle)
{
    Node* node = addNode();
    node->setRotation(30.0f);
    node->runAction(RotateBy::create(0.1f, -60.0f));
    runUntilIdle(node);
    // 30 - 60 stays -30; it is not wrapped to 330.
    EXPECT_FLOAT_EQ(node->getRotation(), -30.0f);
}

TEST_F(ActionValues, JumpPeaksAtHalfEachHop)
{
    Node* node = addNode();
    node->setPosition(10.0f, 20.0f);
    node->runAction(JumpBy::create(0.5f, Vec2(100.0f, 0.0f), 50.0f, 1));
    runFrames(15);
    // 0.5 s is 30 frames, so frame 15 is the top of the single hop: half of the 100 across gives x
    // = 60, and the full height gives y = 20 + 50.
    EXPECT_TRUE(node->getPosition().fuzzyEquals(Vec2(60.0f, 70.0f), 1e-3f));
    runFrames(15);
    EXPECT_EQ(node->getPosition(), Vec2(110.0f, 20.0f));

    // Two hops to a point: peaks at a quarter and three quarters, ground halfway.
    node->runAction(JumpTo::create(1.0f, Vec2(110.0f, 60.0f), 20.0f, 2));
    runFrames(15);
    // Frame 15 of 60 is the top of the first hop: start height 20, a quarter of the 40 up to the
    // target, and the hop's own 20.
    EXPECT_NEAR(node->getPositionY(), 20.0f + 10.0f + 20.0f, 1e-3f);
    runFrames(15);
    EXPECT_NEAR(node->getPositionY(), 40.0f, 1e-3f);
    runFrames(30);
    EXPECT_EQ(node->getPosition(), Vec2(110.0f, 60.0f));
}

TEST_F(ActionValues, JumpToOwnPositionHopsAndComesBack)
{
    Node* node = addNode();
    node->setPosition(5.0f, 5.0f);
    // The target equals the start, so only the hop moves the node. Frame 45 is the top of the
    // second pass; it reads 55 again only if the first pass came back to 5.
    node->runAction(RepeatForever::create(JumpTo::create(0.5f, node->getPosition(), 50.0f, 1)));
    runFrames(15);
    EXPECT_NEAR(node->getPositionY(), 55.0f, 1e-3f);
    runFrames(15);
    EXPECT_NEAR(node->getPositionY(), 5.0f, 1e-3f);
    runFrames(15);
    EXPECT_NEAR(node->getPositionY(), 55.0f, 1e-3f);
}

TEST_F(ActionValues, ByActionsAreRelativeToTheValueAtStart)
{
    Node* node = addNode();
    node->setPosition(10.0f, 10.0f);
    node->setScale(1.5f, 0.5f);
    auto* moveTo = MoveTo::create(0.1f, Vec2(0.0f, 0.0f));
    // Moved between creating and running: the move still ends on its target.
    node->setPosition(40.0f, -20.0f);
    // Each step has to take its start value when the sequence reaches it. MoveBy then begins at
    // (0, 0), and the second ScaleBy multiplies what the first one left: x is 1.5 * 2 * 2 = 6, y
    // is 0.5 * 2 * 3 = 3.
    node->runAction(Sequence::create(moveTo, MoveBy::create(0.1f, Vec2(5.0f, -5.0f)), ScaleBy::create(0.1f, 2.0f),
                                     ScaleBy::create(0.1f, 2.0f, 3.0f)));
    // Six frames finish the move to (0, 0), and three more are half of the MoveBy.
    runFrames(9);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(Vec2(2.5f, -2.5f), 1e-3f));
    runUntilIdle(node);
    EXPECT_EQ(node->getPosition(), Vec2(5.0f, -5.0f));
    EXPECT_FLOAT_EQ(node->getScaleX(), 6.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3.0f);
}

TEST_F(ActionValues, ScaleToUniformAndPerAxis)
{
    Node* node = addNode();
    // The second step starts from a scale of exactly 0, which no factor could ever leave, so it
    // has to add its way up: half-way to 1.1 and 0.8 is 0.55 and 0.4.
    node->runAction(Sequence::create(ScaleTo::create(0.1f, 0.0f), ScaleTo::create(0.1f, 1.1f, 0.8f)));
    runFrames(6);
    EXPECT_EQ(node->getScaleX(), 0.0f);
    EXPECT_EQ(node->getScaleY(), 0.0f);
    runFrames(3);
    EXPECT_NEAR(node->getScaleX(), 0.55f, 1e-4f);
    EXPECT_NEAR(node->getScaleY(), 0.4f, 1e-4f);
    runFrames(3);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.1f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.8f);
}

struct FadeCase {
    const char* name;
    std::uint8_t from;
    // A lambda without captures converts to this pointer only if the return types match exactly,
    // hence the casts in the table.
    FiniteTimeAction* (*make)();
    std::uint8_t halfway;
    std::uint8_t end;
};

TEST_F(ActionValues, FadesEndOnTheirOpacity)
{
    // FadeIn starts from the opacity the node has: from 1, half-way is (1 + 255) / 2 = 128. The
    // back-out curve is already past its end half-way, so the computed opacity lies above 255 and
    // has to be clamped; squeezed into a byte it would wrap to a small value.
    const FadeCase cases[] = {
        {"to 101", 255, [] { return static_cast<FiniteTimeAction*>(FadeTo::create(0.2f, 101)); }, 178, 101},
        {"to 1", 255, [] { return static_cast<FiniteTimeAction*>(FadeTo::create(0.2f, 1)); }, 128, 1},
        {"out", 200, [] { return static_cast<FiniteTimeAction*>(FadeOut::create(0.2f)); }, 100, 0},
        {"in", 1, [] { return static_cast<FiniteTimeAction*>(FadeIn::create(0.2f)); }, 128, 255},
        {"back-out overshoot held in range", 0,
         [] { return static_cast<FiniteTimeAction*>(EaseBackOut::create(FadeIn::create(0.2f))); }, 255, 255},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        node->setOpacity(c.from);
        node->runAction(c.make());
        runFrames(6);
        EXPECT_EQ(node->getOpacity(), c.halfway);
        runFrames(6);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(node->getOpacity(), c.end);
        node->removeFromParent();
    }
}

TEST_F(ActionValues, TintToEndsOnTheColour)
{
    Node* node = addNode();
    node->setColor(Color3B::gray());
    node->runAction(TintTo::create(0.3f, Color3B::white()));
    // 0.3 s is 18 frames, so this is a third of the way.
    runFrames(6);
    EXPECT_EQ(node->getColor(), Color3B(196, 196, 196)); // 166 + 89 / 3, rounded
    runFrames(12);
    EXPECT_EQ(node->getColor(), Color3B::white());
    node->runAction(TintTo::create(0.1f, 0, 128, 255));
    runFrames(6);
    EXPECT_EQ(node->getColor(), Color3B(0, 128, 255));
}

TEST_F(ActionValues, BlinkTogglesAndRestoresVisibility)
{
    Node* node = addNode();
    node->runAction(Blink::create(1.0f, 5)); // 0.2 s per blink: hidden, then shown
    // Each blink is 12 frames, 6 hidden and 6 shown. Frames 3, 9 and 15 fall in the middle of a
    // half, so being one frame early or late would not change what is read.
    runFrames(3);
    EXPECT_FALSE(node->isVisible());
    runFrames(6);
    EXPECT_TRUE(node->isVisible());
    runFrames(6);
    EXPECT_FALSE(node->isVisible());
    node->stopAllActions();
    EXPECT_TRUE(node->isVisible()); // stopped early: back as it was
    node->runAction(Blink::create(1.0f, 5));
    runUntilIdle(node);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionValues, InstantActionsActInTheFrameTheyAreReached)
{
    Node* node = addNode();
    node->runAction(Sequence::create(Hide::create(), DelayTime::create(0.05f), Show::create(), DelayTime::create(0.05f),
                                     ToggleVisibility::create(), Place::create(Vec2(7.0f, 8.0f))));
    runFrames(1);
    EXPECT_FALSE(node->isVisible());
    // Each delay is 3 frames. Show runs in frame 3, where the first delay ends; the toggle and the
    // Place both run in frame 6, where the second ends.
    runFrames(2);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2::zero());
    runFrames(3);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(7.0f, 8.0f));
}

} // namespace
