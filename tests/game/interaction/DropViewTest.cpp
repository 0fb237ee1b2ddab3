// The drag copy of a dragging view: the hidden object and its same-tag shadows, the
// copy at the screen's small scale following the finger, the 0.3 s flight back that
// ends with the object shown and the drop node cleared, the guard against a second
// finger for as long as the copy exists, and a scene switch mid-drag or mid-flight.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/SettingsStore.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/interaction/VexoDropView.h"
#include "tests/game/GameStage.h"

using game::DROP_NODE_HIDE;
using game::DROP_NODE_SHOW;
using game::VexoDropView;
using game::VexoEffectLayer;

namespace {

// A stage of one tool (tag 7) with two shadows of its own and one of another tool;
// a touch on the tool drags it, the default end flies it back.
class DragStage : public VexoDropView {
public:
    static DragStage* create() { return lark::createAndInit<DragStage>(); }

    void onRun() override
    {
        tool = lark::Sprite::create("common/xingxing.png");
        tool->setTag(7);
        tool->setPosition({540, 1170});
        tool->setScale(2.5f);
        addChild(tool);
        for (int tag : {7, 7, 8}) {
            lark::Node* shadow = lark::Sprite::create("common/xingxing.png");
            shadow->setName(kShadowName);
            shadow->setTag(tag);
            addChild(shadow);
        }
    }
    bool onTouchBegan(lark::Touch* touch, lark::Event*) override
    {
        if (!getIsClickNode(tool, touch->getLocation())) {
            return false;
        }
        ++downs;
        setDropNode(tool);
        onDropBegin(touch, "", false);
        return true;
    }
    void onTouchMoved(lark::Touch* touch, lark::Event*) override { onDropMove(touch); }
    void onTouchEnded(lark::Touch* touch, lark::Event*) override { onDropEnd(touch); }

    lark::Sprite* tool = nullptr;
    int downs = 0;
};

class DropViewTest : public game::testing::GameStage {
protected:
    void SetUp() override
    {
        GameStage::SetUp();
        lark::Director::getInstance()->setWinSize({1080, 2340});
        buildRootOnMap();
        stage = DragStage::create();
        game::VexoMainLayer::getInstance()->addUINode(stage);
    }

    static lark::EventDispatcher* dispatcher() { return lark::Director::getInstance()->getEventDispatcher(); }
    static lark::Node* copy() { return VexoEffectLayer::getInstance()->getChildByName(VexoEffectLayer::kDropViewName); }
    lark::Vec2 toolPoint() const { return stage->tool->convertToWorldSpaceAR({0, 0}); }
    std::vector<bool> shadowsShown() const
    {
        std::vector<bool> shown;
        for (lark::Node* child : stage->getChildren()) {
            if (child->getName() == VexoDropView::kShadowName) {
                shown.push_back(child->isVisible());
            }
        }
        return shown;
    }

    DragStage* stage = nullptr;
};

TEST_F(DropViewTest, TheCopyFollowsTheFingerAndFliesBackForThreeTenthsOfASecond)
{
    const lark::Vec2 start = toolPoint();
    dispatcher()->handleTouchDown(0, start);
    ASSERT_NE(copy(), nullptr);
    EXPECT_FALSE(stage->tool->isVisible());
    EXPECT_EQ(shadowsShown(), (std::vector<bool>{false, false, true})) << "a shadow of another tag stays";
    EXPECT_EQ(copy()->getLocalZOrder(), VexoDropView::kDropViewDepth);
    const float small = game::VexoScreenManager::getScreenSmallScale(768, 1024);
    EXPECT_FLOAT_EQ(copy()->getScaleX(), small) << "the copy is drawn at the small scale, not the tool's 2.5";
    EXPECT_EQ(copy()->getPosition(), start);

    dispatcher()->handleTouchMove(0, start + lark::Vec2(200, -150));
    EXPECT_EQ(copy()->getPosition(), start + lark::Vec2(200, -150));
    dispatcher()->handleTouchUp(0, start + lark::Vec2(200, -150));

    frames(17);
    ASSERT_NE(copy(), nullptr) << "still flying after 17 frames";
    EXPECT_FALSE(stage->tool->isVisible());
    EXPECT_EQ(stage->getDropNode(), stage->tool) << "a subclass may still read the drop node during the flight";
    frames(2);
    EXPECT_EQ(copy(), nullptr);
    EXPECT_EQ(stage->getDropingView(), nullptr);
    EXPECT_EQ(stage->getDropNode(), nullptr);
    EXPECT_TRUE(stage->tool->isVisible());
    EXPECT_EQ(shadowsShown(), (std::vector<bool>{true, true, true}));
}

TEST_F(DropViewTest, HideModeKeepsTheObjectHiddenAndLeavesItsShadowsAlone)
{
    dispatcher()->handleTouchDown(0, toolPoint());
    stage->onRemoveDropView(DROP_NODE_HIDE);
    seconds(0.5f);
    EXPECT_EQ(copy(), nullptr);
    EXPECT_FALSE(stage->tool->isVisible());
    EXPECT_EQ(shadowsShown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(stage->getDropNode(), nullptr);
    stage->onRemoveDropView(DROP_NODE_SHOW); // no copy: nothing happens
    EXPECT_FALSE(stage->tool->isVisible());
}

TEST_F(DropViewTest, ASecondFingerIsSwallowedWhileTheCopyExistsTheFlightIncluded)
{
    const lark::Vec2 at = toolPoint();
    dispatcher()->handleTouchDown(0, at);
    dispatcher()->handleTouchDown(1, at);
    EXPECT_EQ(stage->downs, 1) << "during the drag";
    dispatcher()->handleTouchUp(1, at);
    dispatcher()->handleTouchUp(0, at);
    frames(10);
    dispatcher()->handleTouchDown(2, at);
    EXPECT_EQ(stage->downs, 1) << "during the flight";
    dispatcher()->handleTouchUp(2, at);
    frames(10);
    dispatcher()->handleTouchDown(3, at);
    EXPECT_EQ(stage->downs, 2) << "with the copy gone a new drag starts";
    dispatcher()->handleTouchUp(3, at);
}

TEST_F(DropViewTest, ASceneSwitchMidDragOrMidFlightLeavesNoCopyAndNothingDangling)
{
    for (bool midFlight : {false, true}) {
        SCOPED_TRACE(midFlight ? "mid-flight" : "mid-drag");
        if (stage == nullptr) {
            stage = DragStage::create();
            game::VexoMainLayer::getInstance()->addUINode(stage);
        }
        const lark::Vec2 at = toolPoint();
        dispatcher()->handleTouchDown(0, at);
        ASSERT_NE(copy(), nullptr);
        if (midFlight) {
            dispatcher()->handleTouchUp(0, at);
            frames(5);
        }
        // To the trophy shelf: entering the map again and again would bring up the
        // rating prompt, which takes every touch.
        game::VexoScreenManager::getInstance()->changeScene(game::SCENE_TROPHY, false);
        stage = nullptr; // freed with the old scene
        frames(40);
        EXPECT_EQ(copy(), nullptr);
        dispatcher()->handleTouchMove(0, at + lark::Vec2(30, 30));
        dispatcher()->handleTouchUp(0, at);
        frames(30);
        EXPECT_EQ(copy(), nullptr);
        // The effect layer swallows nothing any more: a probe laid over every layer,
        // whatever the new scene shows, drags at once.
        DragStage* probe = DragStage::create();
        root()->addChild(probe);
        const lark::Vec2 probePoint = probe->tool->convertToWorldSpaceAR({0, 0});
        dispatcher()->handleTouchDown(1, probePoint);
        EXPECT_EQ(probe->downs, 1);
        dispatcher()->handleTouchUp(1, probePoint);
        frames(30);
        probe->removeFromParent();
    }
}

TEST_F(DropViewTest, AViewFreedMidDragTakesItsCopyAlong)
{
    dispatcher()->handleTouchDown(0, toolPoint());
    ASSERT_NE(copy(), nullptr);
    stage->removeFromParent();
    frames(1);
    EXPECT_EQ(copy(), nullptr);
    dispatcher()->handleTouchUp(0, {0, 0});
    frames(30);
}

} // namespace
