// Easing curves at their ends and at points whose values are known in closed form,
// and an eased action's values inside a run.
#include <gtest/gtest.h>

#include <functional>

#include "engine/actions/Actions.h"
#include "tests/engine/actions/StageFixture.h"

using namespace lark;

namespace {

// Tests the easing functions as plain numbers, then through actions that use them on a node. The
// curve tests call the functions directly at chosen points and at both ends. The action tests wrap
// a move or scale in an ease, step 1/60 s frames to a point where the curve's value is known, and
// compare the node with start + change × curve value. They also cover curves that leave the range
// 0 to 1, and cloning.
struct CurveCase {
    const char* name;
    std::function<float(float)> curve;
    float t;
    float expected;
};

TEST(Easing, CurvesMatchKnownValues)
{
    // The elastic value for period 0.6 at 0.5 comes from a decay of 2^-5 and a sine phase of 7π/6,
    // so 1 − 0.03125 × 0.5 = 0.984375. With period 0.3 the sine is positive and gives 1.015625, so
    // this point tells the two periods apart. "out rate 2" is the square root, which turns 0.25
    // into 0.5.
    const CurveCase cases[] = {
        // back: t²((s+1)t − s) with s = 1.70158, and its mirror
        {"backIn 0.5", easing::backIn, 0.5f, -0.0876975f},
        {"backOut 0.5", easing::backOut, 0.5f, 1.0876975f},
        {"backIn 0.8", easing::backIn, 0.8f, 0.2941978f},
        {"backInOut 0.25", easing::backInOut, 0.25f, -0.0996818f},
        {"backInOut 0.5", easing::backInOut, 0.5f, 0.5f},
        // elastic-out, p = 0.3: the sine's phase is π/6 at 0.1 and 2π + 5π/6 at 0.5
        {"elasticOut 0.1", [](float t) { return easing::elasticOut(t, 0.3f); }, 0.1f, 1.25f},
        {"elasticOut 0.5", [](float t) { return easing::elasticOut(t, 0.3f); }, 0.5f, 1.015625f},
        {"elasticOut p0.6 0.5", [](float t) { return easing::elasticOut(t, 0.6f); }, 0.5f, 0.984375f},
        {"elasticIn 0.5", [](float t) { return easing::elasticIn(t, 0.3f); }, 0.5f, -0.015625f},
        {"sineIn 0.5", easing::sineIn, 0.5f, 0.2928932f},
        {"sineOut 0.5", easing::sineOut, 0.5f, 0.7071068f},
        {"sineInOut 0.25", easing::sineInOut, 0.25f, 0.1464466f},
        {"sineInOut 0.5", easing::sineInOut, 0.5f, 0.5f},
        {"in rate 2", [](float t) { return easing::quadraticPowerIn(t, 2.0f); }, 0.5f, 0.25f},
        {"out rate 2", [](float t) { return easing::quadraticPowerOut(t, 2.0f); }, 0.25f, 0.5f},
        {"inOut rate 2 early", [](float t) { return easing::quadraticPowerInOut(t, 2.0f); }, 0.25f, 0.125f},
        {"inOut rate 2 late", [](float t) { return easing::quadraticPowerInOut(t, 2.0f); }, 0.75f, 0.875f},
    };
    for (const CurveCase& c : cases) {
        EXPECT_NEAR(c.curve(c.t), c.expected, 2e-6f) << c.name;
    }
}

// The ends are compared for equality because an action's last step has to land on its target. The
// bare elastic-out formula would miss: at 1 it leaves a rest of 2^-10 × 0.5, about 0.0005.
TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOneExactly)
{
    const std::pair<const char*, std::function<float(float)>> curves[] = {
        {"backIn", easing::backIn},
        {"backOut", easing::backOut},
        {"backInOut", easing::backInOut},
        {"elasticIn", [](float t) { return easing::elasticIn(t, 0.3f); }},
        {"elasticOut", [](float t) { return easing::elasticOut(t, 0.3f); }},
        {"elasticOut p0.6", [](float t) { return easing::elasticOut(t, 0.6f); }},
        {"sineIn", easing::sineIn},
        {"sineOut", easing::sineOut},
        {"sineInOut", easing::sineInOut},
        {"in", [](float t) { return easing::quadraticPowerIn(t, 3.0f); }},
        {"out", [](float t) { return easing::quadraticPowerOut(t, 3.0f); }},
        {"inOut", [](float t) { return easing::quadraticPowerInOut(t, 3.0f); }},
    };
    for (const auto& [name, curve] : curves) {
        EXPECT_EQ(curve(0.0f), 0.0f) << name;
        EXPECT_EQ(curve(1.0f), 1.0f) << name;
        // Just inside the ends the curves are continuous with them.
        EXPECT_NEAR(curve(1e-6f), 0.0f, 1.1e-2f) << name; // t^(1/3) is steep at 0
        // The tolerance comes from "out" with rate 3, which turns 1e-6 into its cube root, 0.01.
        // Near one it also covers the small rest of the elastic curves.
        EXPECT_NEAR(curve(1.0f - 1e-6f), 1.0f, 1.1e-2f) << name;
    }
}

class EasedAction : public lark::testing::StageFixture {};

TEST_F(EasedAction, BackOutOvershootsThenLandsOnTheTarget)
{
    Node* node = addNode();
    node->runAction(EaseBackOut::create(ScaleTo::create(0.3f, 2.0f)));
    // 0.3 s is 18 frames, so frame 9 is t = 0.5. The scale goes from 1 to 2, a change of 1, and so
    // shows the curve's overshoot directly.
    runFrames(9);
    EXPECT_NEAR(node->getScale(), 1.0f + 1.0876975f, 1e-4f);
    runFrames(6); // t = 5/6, past the target on the way back
    EXPECT_GT(node->getScale(), 2.0f);
    runFrames(3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Exact on purpose: the overshoot must leave no rounding rest in the final scale.
    EXPECT_EQ(node->getScale(), 2.0f);
}

TEST_F(EasedAction, BackInPullsBackFirst)
{
    Node* node = addNode();
    node->runAction(EaseBackIn::create(MoveBy::create(0.3f, Vec2(100.0f, 0.0f))));
    runFrames(9);
    // The curve is −0.0876975 at half time, and times 100 that is −8.76975. The inner move has to
    // accept progress below zero and go backwards from its start.
    EXPECT_NEAR(node->getPositionX(), -8.76975f, 1e-3f);
    runFrames(9);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
}

TEST_F(EasedAction, ElasticOutWithPeriodEndsOnTheTarget)
{
    Node* node = addNode();
    node->setPosition(-200.0f, 0.0f);
    node->runAction(EaseElasticOut::create(MoveTo::create(3.0f, Vec2(200.0f, 0.0f)), 0.6f));
    runFrames(90); // t = 0.5
    // The way from −200 to 200 is 400, so this is 193.75, just short of the target after an
    // earlier overshoot.
    EXPECT_NEAR(node->getPositionX(), -200.0f + 400.0f * 0.984375f, 1e-2f);
    runFrames(89);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    runFrames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(node->getPositionX(), 200.0f);
}

// Back-in is negative until t = 1.70158 / 2.70158, about 0.63, which is frame 11 of 18. The inner
// progress then passes zero a second time, and the instant parts at the start must not fire again
// there.
TEST_F(EasedAction, PullBackNeverRunsAnInstantPartTwice)
{
    Node* node = addNode();
    int calls = 0;
    auto count = [&calls] { return CallFunc::create([&calls] { ++calls; }); };
    node->runAction(EaseBackIn::create(Spawn::create({count(), MoveBy::create(0.3f, Vec2(10.0f, 0.0f))})));
    node->runAction(EaseBackIn::create(Sequence::create(count(), RotateBy::create(0.3f, 90.0f), count())));
    runFrames(1);
    // The spawn's callback and the first one of the sequence fire in frame 1. The sequence's
    // closing callback has to wait for the end and brings the count to 3.
    EXPECT_EQ(calls, 2);
    runUntilIdle(node);
    EXPECT_EQ(calls, 3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
    EXPECT_FLOAT_EQ(node->getRotation(), 90.0f);
}

TEST_F(EasedAction, CloneKeepsCurveAndParameter)
{
    auto* original = EaseElasticOut::create(MoveBy::create(0.5f, Vec2(10.0f, 0.0f)), 0.6f);
    auto* copy = original->clone();
    EXPECT_NE(copy, original);
    // The clone needs an inner action of its own, since running a shared one from two eases would
    // mix up its state.
    EXPECT_NE(copy->getInnerAction(), original->getInnerAction());
    EXPECT_FLOAT_EQ(copy->getPeriod(), 0.6f);
    // This value belongs to period 0.6, which shows that the copied period is used by the curve as
    // well as stored.
    EXPECT_FLOAT_EQ(copy->ease(0.5f), 0.984375f);
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.5f);
}

} // namespace
