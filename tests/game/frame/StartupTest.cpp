// Start-up: the hook, the layer stack on the root scene, the banner placeholders,
// the consent and logo paths, background and foreground, and the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/SettingsStore.h"
#include "game/app/GameApplication.h"
#include "game/frame/LoadingView.h"
#include "game/frame/LogoView.h"
#include "game/frame/VexoBgLayer.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoUiLayer.h"
#include "game/platform/VexoSDKManager.h"
#include "game/publisher/TuiChuView.h"
#include "game/publisher/YinSiView.h"
#include "game/scenes/HomeView.h"
#include "tests/game/GameStage.h"

using namespace game;

namespace {

// Cases that run the real launch on the game stage and then read the scene id, the main layer's
// view, the root's children and the recorded Java calls. Time moves only through the stage's
// frames and seconds helpers, which lets a case stop one frame before a switch.
class StartupTest : public game::testing::GameStage {
protected:
    // The hook has to run first, because it makes the application that getInstance then returns.
    // The launch result is handed back so that a case can assert on it before touching the scene.
    bool launch()
    {
        lark_game_main();
        return lark::Application::getInstance()->applicationDidFinishLaunching();
    }
    // Scene id and view are separate checks: the id changes at the switch, while the view may
    // follow later, as on the way from logo to home.
    static CURRENTSCENE scene() { return VexoScreenManager::getInstance()->currentScene; }
    static lark::Node* view() { return VexoMainLayer::getInstance()->getUINode(); }
};

TEST_F(StartupTest, HookMakesTheApplicationAndLogsUnderMain)
{
    // Emptied first, so that the count below covers just the two hook calls of this case.
    lark::Logger::getInstance().clear();
    lark_game_main();
    lark::Application* first = lark::Application::getInstance();
    EXPECT_NE(dynamic_cast<GameApplication*>(first), nullptr);
    lark_game_main();
    EXPECT_NE(lark::Application::getInstance(), nullptr);
    std::vector<lark::LogLine> lines = lark::Logger::getInstance().lines();
    // rfind with position 0 matches only at the start of the text, so a line with "main: " further
    // in is not counted.
    long mainLines = std::count_if(lines.begin(), lines.end(),
                                   [](const lark::LogLine& l) { return l.text.rfind("main: ", 0) == 0; });
    EXPECT_EQ(mainLines, 2);
}

TEST_F(StartupTest, LaunchBuildsTheLayerStackAndHiddenBannerStrip)
{
    // A path added before the launch shows that the launch appends its own folders and keeps what
    // was there.
    lark::FileUtils::getInstance().addSearchPath("before");
    ASSERT_TRUE(launch());
    lark::Director* director = lark::Director::getInstance();
    EXPECT_FLOAT_EQ(static_cast<float>(director->getAnimationInterval()), 0.016666668f);
    EXPECT_FALSE(director->isDisplayStats());

    const std::vector<std::string>& paths = lark::FileUtils::getInstance().getSearchPaths();
    // Guards the end() - 4 below, which would be invalid on a shorter list.
    ASSERT_GE(paths.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(paths.end() - 4, paths.end()),
              (std::vector<std::string>{"before", "common", "sound", "particle"}));

    lark::Scene* scene = root();
    ASSERT_NE(scene, nullptr);
    // Sorted first, so the indexes below are the drawing order. With every local z order at 0,
    // that order rests on the order in which the children were added.
    scene->sortAllChildren();
    const std::vector<lark::Node*>& children = scene->getChildren();
    ASSERT_EQ(children.size(), 7u);
    EXPECT_EQ(children[0], VexoBgLayer::getInstance());
    EXPECT_EQ(children[1], VexoMainLayer::getInstance());
    EXPECT_EQ(children[2], VexoButtonLayer::getInstance());
    EXPECT_EQ(children[3], VexoUiLayer::getInstance());
    EXPECT_EQ(children[4], VexoEffectLayer::getInstance());
    EXPECT_EQ(children[5]->getName(), "banner_bg");
    EXPECT_EQ(children[6]->getName(), "__ads");
    for (lark::Node* child : children) {
        EXPECT_EQ(child->getLocalZOrder(), 0) << child->getName();
    }

    EXPECT_FALSE(children[5]->isVisible());
    EXPECT_FALSE(children[6]->isVisible());
    EXPECT_EQ(dynamic_cast<lark::Sprite*>(children[6])->getFileName(), "ads.png");
}

TEST_F(StartupTest, BannerStripFollowsTheBannerHeightAtLaunch)
{
    struct Case {
        float cutOut;
        float height; // the Java side's 50, the 15 margin, the cut-out
    };
    // The height is 50 + 15 + cut-out: 65 without one and 95 with a cut-out of 30.
    for (Case c : {Case{0, 65}, Case{30, 95}}) {
        SCOPED_TRACE(::testing::Message() << "cut-out " << c.cutOut);
        // Both rows launch within one test, so the game and the director are reset before each.
        game::resetGameForNewRun();
        lark::Director::getInstance()->reset();
        // The safe area starts at the bottom and stops short of the top by the cut-out, 994 of
        // 1024 in the second row. It is set before the launch because the strip gets its height
        // there.
        lark::Director::getInstance()->setSafeAreaRect({0, 0, 768, 1024 - c.cutOut});
        ASSERT_TRUE(launch());
        lark::Node* strip = root()->getChildByName("banner_bg");
        lark::Node* marker = root()->getChildByName("__ads");
        ASSERT_NE(strip, nullptr);
        ASSERT_NE(marker, nullptr);
        lark::Rect box = strip->getWorldBoundingBox();
        EXPECT_FLOAT_EQ(box.size.width, 768.0f) << "as wide as the window";
        EXPECT_FLOAT_EQ(box.size.height, c.height) << "as tall as the banner";
        EXPECT_FLOAT_EQ(box.getMaxY(), 1024.0f);
        EXPECT_FLOAT_EQ(marker->getWorldBoundingBox().getMinY(), 1024.0f - c.height) << "right below the strip";
        // Half of the 768 window width, so the marker is centred.
        EXPECT_FLOAT_EQ(marker->getPositionX(), 384.0f);
    }
}

TEST_F(StartupTest, WithoutConsentThePanelComesFirst)
{
    ASSERT_TRUE(launch());
    EXPECT_NE(dynamic_cast<YinSiView*>(view()), nullptr);
    EXPECT_EQ(scene(), SCENE_NONE);
    // Far longer than the half second the logo stays up, so a logo timer started by mistake would
    // have shown itself by now.
    seconds(3.0f);
    EXPECT_EQ(scene(), SCENE_NONE) << "no logo until the panel switches";
    EXPECT_NE(dynamic_cast<YinSiView*>(view()), nullptr);
    std::vector<std::string> calls = javaMethods();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "showSplash"), 0) << "no splash before consent";
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "onAllInit"), 0);
}

TEST_F(StartupTest, WithConsentTheLogoAtOnceThenHomeThroughLoading)
{
    // Stored before the launch, which chooses between the consent panel and the logo by this key.
    lark::SettingsStore::getInstance().setBoolForKey("yinsi_agree", true);
    ASSERT_TRUE(launch());
    EXPECT_EQ(scene(), SCENE_LOGO);
    EXPECT_NE(dynamic_cast<LogoView*>(view()), nullptr);
    std::vector<std::string> calls = javaMethods();
    auto splash = std::find(calls.begin(), calls.end(), "showSplash");
    ASSERT_NE(splash, calls.end());
    // Compares everything from the splash to the end of the record, so an extra call after
    // onAllInit fails the case as well as a wrong order.
    EXPECT_EQ(std::vector<std::string>(splash, calls.end()),
              (std::vector<std::string>{"showSplash", "hideBanner", "onAllInit"}))
        << "the splash first, then the logo switch";
    EXPECT_EQ(countChildrenOfType<LoadingView>(VexoEffectLayer::getInstance()), 0) << "no loading screen";

    // At 60 frames a second the logo's 0.5 s is 30 frames: 29 leave it up and the next one
    // switches.
    frames(29);
    EXPECT_EQ(scene(), SCENE_LOGO);
    frames(1);
    EXPECT_EQ(scene(), SCENE_HOME) << "0.5 s";
    EXPECT_EQ(countChildrenOfType<LoadingView>(VexoEffectLayer::getInstance()), 1);
    // The scene id is already home while the loading screen is up; this gives the loading time to
    // finish before the view is checked.
    seconds(1.1f);
    EXPECT_NE(dynamic_cast<HomeView*>(view()), nullptr);
}

TEST_F(StartupTest, BackgroundStopsTheFrameLoop)
{
    lark::SettingsStore::getInstance().setBoolForKey("yinsi_agree", true);
    ASSERT_TRUE(launch());
    // 20 frames before the pause and 9 after make 29, so the logo is still up; the 30th switches.
    // Had the 5 seconds in the background counted, the scene would have changed long before.
    frames(20);
    lark::Application::getInstance()->applicationDidEnterBackground();
    EXPECT_FALSE(lark::Director::getInstance()->isAnimating());
    seconds(5.0f);
    EXPECT_EQ(scene(), SCENE_LOGO) << "no time passes in the background";
    lark::Application::getInstance()->applicationWillEnterForeground();
    frames(9);
    EXPECT_EQ(scene(), SCENE_LOGO);
    frames(1);
    EXPECT_EQ(scene(), SCENE_HOME) << "the logo's half second resumes where it was";
}

TEST_F(StartupTest, BackKeyOpensOneExitPanelAtATime)
{
    ASSERT_TRUE(launch());
    lark::EventDispatcher* keys = lark::Director::getInstance()->getEventDispatcher();
    // Counts anew at each call, so every check sees the root's children as they are then.
    auto panels = [] { return countChildrenOfType<TuiChuView>(root()); };

    keys->handleKey(lark::KeyCode::Back, true);
    EXPECT_EQ(panels(), 0) << "the press is ignored";
    // The release is what opens the panel, so each later try also ends with one.
    keys->handleKey(lark::KeyCode::Back, false);
    ASSERT_EQ(panels(), 1);
    lark::Node* panel = root()->getChildByName("tuichu_view");
    ASSERT_NE(panel, nullptr);
    // The last child is drawn last among equal z orders, which puts the panel on top.
    EXPECT_EQ(root()->getChildren().back(), panel) << "above every layer and the placeholders";

    keys->handleKey(lark::KeyCode::Back, true);
    keys->handleKey(lark::KeyCode::Back, false);
    EXPECT_EQ(panels(), 1);

    keys->handleKey(lark::KeyCode::Enter, false);
    EXPECT_EQ(panels(), 1);

    // Taking the panel off the root is enough to allow a new one. The old pointer is not used
    // after this, since the root may have been its last owner.
    panel->removeFromParent();
    keys->handleKey(lark::KeyCode::Back, false);
    EXPECT_EQ(panels(), 1) << "a new one once the first has gone";
}

} // namespace
