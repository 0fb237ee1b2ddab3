// The first-launch consent panel on the main layer: its build (sound, dialog popped in
// at the window centre, button bar hidden), the touches it ignores during the pop-in,
// and what agree, disagree and the policy link do.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/services/SettingsStore.h"
#include "game/frame/LogoView.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/publisher/YinSiView.h"
#include "game/publisher/YinSiZhengCeKuangView.h"
#include "tests/game/GameStage.h"

using game::YinSiView;

namespace {

// Each test drives the panel through the real dispatcher: open() builds it, frames() moves time
// on, centreOf() finds a button, tapAtOnce() presses it. Results are read from the settings store,
// the recorded Java and sound calls, and the node tree.
class YinSiViewTest : public game::testing::GameStage {
protected:
    // Half a second at 60 frames a second; the buttons answer once this many frames have run.
    static constexpr int kPopInFrames = 30;

    // The consent path of the launch: the root scene, then the panel as the main view.
    YinSiView* open()
    {
        buildRoot();
        auto* panel = YinSiView::create();
        game::VexoMainLayer::getInstance()->addUINode(panel);
        return panel;
    }

    static lark::Node* dialog(YinSiView* panel)
    {
        return panel->getUINode() != nullptr ? panel->getUINode()->getChildByName("di") : nullptr;
    }

    // Call this only after the dialog has grown: at scale 0 its children's world boxes shrink to a
    // single point. A missing child is reported with EXPECT, since a gtest ASSERT cannot be used
    // in a function that returns a value.
    static lark::Vec2 centreOf(YinSiView* panel, const char* name)
    {
        lark::Node* node = dialog(panel)->getChildByName(name);
        EXPECT_NE(node, nullptr) << name;
        if (node == nullptr) {
            return {};
        }
        lark::Rect box = node->getWorldBoundingBox();
        return {box.getMidX(), box.getMidY()};
    }

    // Down and up in the same frame.
    static void tapAtOnce(lark::Vec2 p)
    {
        // With no frame in between, several taps can be sent at one and the same moment of an
        // animation.
        lark::EventDispatcher* d = lark::Director::getInstance()->getEventDispatcher();
        d->handleTouchDown(0, p);
        d->handleTouchUp(0, p);
    }

    // A missing key and a stored false both read as false here; hasKey() tells them apart.
    static bool consentStored() { return lark::SettingsStore::getInstance().getBoolForKey("yinsi_agree", false); }

    static game::CURRENTSCENE scene() { return game::VexoScreenManager::getInstance()->currentScene; }
};

TEST_F(YinSiViewTest, DialogPopsInAtTheWindowCentreAndTheButtonBarHides)
{
    const lark::Size windows[] = {{768, 1024}, {1080, 2340}, {1536, 1536}};
    for (lark::Size win : windows) {
        SCOPED_TRACE(::testing::Message() << win.width << "x" << win.height);
        // gtest has already run SetUp once, so each window first tears that stage down. The last
        // SetUp of the loop is paired with gtest's own TearDown.
        TearDown();
        SetUp();
        // Set before open(), so that the root and the panel are built at this size; 1080x2340 puts
        // the dialog at (540, 1170).
        lark::Director::getInstance()->setWinSize(win);
        YinSiView* panel = open();
        lark::Node* di = dialog(panel);
        ASSERT_NE(di, nullptr);
        // The position is in the parent's space, so the parent converts it; the dialog's own scale
        // of 0 plays no part.
        const lark::Vec2 world = di->getParent()->convertToWorldSpace(di->getPosition());
        EXPECT_NEAR(world.x, win.width * 0.5f, 1e-3f);
        EXPECT_NEAR(world.y, win.height * 0.5f, 1e-3f);
        EXPECT_FLOAT_EQ(di->getScale(), 0.0f);
        EXPECT_FALSE(game::VexoButtonLayer::getInstance()->isVisible());
        frames(kPopInFrames);
        EXPECT_FLOAT_EQ(di->getScale(), 1.0f);
        const std::vector<std::string> sounds = soundCalls();
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), "playEffect yinsizhengce_res/tanchukuang.mp3"),
                  sounds.end());
    }
}

TEST_F(YinSiViewTest, TouchesDuringThePopInAreTakenAndIgnored)
{
    YinSiView* panel = open();
    int below = 0;
    // Stands in for whatever lies under the panel and counts each touch that gets through to it.
    auto* listener = lark::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&below](lark::Touch*, lark::Event*) {
        ++below;
        return true;
    };
    lark::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    frames(kPopInFrames - 1); // the dialog is at full size already, still popping
    for (const char* name : {"agree", "disagree", "yinsi_lianjie"}) {
        tapAtOnce(centreOf(panel, name));
    }
    // The 30th frame ends the pop-in. The checks come after it, so a tap that was merely held back
    // until then would show up too.
    frames(1);
    EXPECT_FALSE(consentStored());
    // Counts are never negative, so a sum of 0 means neither call was made.
    EXPECT_EQ(javaCount("showSplash") + javaCount("onExit"), 0);
    EXPECT_EQ(countChildrenOfType<game::YinSiZhengCeKuangView>(root()), 0);

    tapAtOnce(lark::Vec2(5, 5)); // ready now, but off every button
    EXPECT_EQ(below, 0) << "nothing below the panel is touched while it is up";
    EXPECT_EQ(dialog(panel)->getParent()->getParent(), panel);
}

TEST_F(YinSiViewTest, AgreeStoresTheConsentAsksForTheSplashAndShowsTheLogoAfterAFifthOfASecond)
{
    YinSiView* panel = open();
    // Holds a reference, so the panel can still be asked for its parent after the switch has
    // removed it.
    lark::RefPtr<YinSiView> watch(panel);
    frames(kPopInFrames);
    const lark::Vec2 agree = centreOf(panel, "agree");
    tapAtOnce(agree);
    tapAtOnce(agree); // a second tap in the same frame asks nothing more
    EXPECT_TRUE(consentStored());
    const std::vector<std::string> sounds = soundCalls();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "playEffect yinsizhengce_res/tanjinkuang.mp3"), sounds.end());

    frames(1);
    EXPECT_FALSE(dialog(panel)->isVisible());
    EXPECT_EQ(javaCount("showSplash"), 1);
    // 1 + 10 = 11 frames, about 0.183 s after the tap; the next frame is the 12th, 12 / 60 = 0.2
    // s.
    frames(10);
    EXPECT_EQ(scene(), game::SCENE_NONE) << "one frame before 0.2 s";
    EXPECT_EQ(panel->getParent(), game::VexoMainLayer::getInstance());
    frames(1);
    EXPECT_EQ(scene(), game::SCENE_LOGO);
    EXPECT_EQ(panel->getParent(), nullptr) << "the switch takes the panel away";
    EXPECT_NE(dynamic_cast<game::LogoView*>(game::VexoMainLayer::getInstance()->getUINode()), nullptr);
    EXPECT_FALSE(game::VexoButtonLayer::getInstance()->isVisible());
    // Still one after two taps and the scene switch.
    EXPECT_EQ(javaCount("showSplash"), 1);
    EXPECT_EQ(javaCount("onAllInit"), 1);
}

TEST_F(YinSiViewTest, DisagreeEndsTheAppAndStoresNothing)
{
    YinSiView* panel = open();
    frames(kPopInFrames);
    tapAtOnce(centreOf(panel, "disagree"));
    EXPECT_EQ(javaCount("onExit"), 1);
    // Half a second, well past the 0.2 s that agree takes, so a delayed reaction would be seen.
    frames(30);
    EXPECT_FALSE(consentStored());
    EXPECT_FALSE(lark::SettingsStore::getInstance().hasKey("yinsi_agree"));
    EXPECT_EQ(panel->getParent(), game::VexoMainLayer::getInstance()) << "the Java side ends the app, not the panel";
    EXPECT_EQ(javaCount("showSplash"), 0);
}

TEST_F(YinSiViewTest, PolicyLinkOpensThePolicyPanelAboveEverything)
{
    YinSiView* panel = open();
    frames(kPopInFrames);
    tapAtOnce(centreOf(panel, "yinsi_lianjie"));
    // Puts the children in drawing order, so that back() is the topmost one.
    root()->sortAllChildren();
    EXPECT_NE(dynamic_cast<game::YinSiZhengCeKuangView*>(root()->getChildren().back()), nullptr);
    EXPECT_FALSE(consentStored());
    EXPECT_EQ(javaCount("onExit") + javaCount("showSplash"), 0);
    EXPECT_TRUE(dialog(panel)->isVisible());
}

} // namespace
