// The frame switches through the scene table the composition root fills: a scene is
// one row (its view, banner, interstitial, entry step, bar and next button), and the
// frame with nothing wired reaches nothing above it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "game/app/GameRoot.h"
#include "game/frame/VexoBgLayer.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoUiLayer.h"
#include "game/platform/VexoSDKManager.h"
#include "tests/game/GameStage.h"

namespace game::testing {
namespace {

constexpr CURRENTSCENE kNewScene = static_cast<CURRENTSCENE>(4); // no scene of the game has it

class SceneTableTest : public GameStage {
protected:
    static VexoScreenManager* screens() { return VexoScreenManager::getInstance(); }
    static VexoButtonLayer* bar() { return VexoButtonLayer::getInstance(); }
    static lark::Node* view() { return VexoMainLayer::getInstance()->getUINode(); }
};

TEST_F(SceneTableTest, ANewSceneIsOneRow)
{
    buildRoot();
    std::vector<std::string> steps;
    VexoSceneTable table = GameRoot::makeSceneTable();
    table.add({.scene = kNewScene,
               .makeView =
                   [&steps] {
                       steps.push_back("view");
                       return static_cast<lark::Node*>(TouchCountingView::create());
                   },
               .showsInterstitial = true,
               .onEnter =
                   [this, &steps] {
                       const std::vector<std::string> calls = javaMethods();
                       steps.push_back("enter after " + calls.at(calls.size() - 2) + ", " + calls.back());
                   },
               .onNext = [&steps] { steps.push_back("next"); },
               .showsMapButton = false,
               .nextButton = NEXT_SHOWN,
               .isStep = true});
    VexoScreenManager::setSceneTable(std::move(table));

    screens()->changeScene(kNewScene, false);
    EXPECT_EQ(steps, (std::vector<std::string>{"enter after showBanner, showInterstitial", "view"}));
    EXPECT_NE(dynamic_cast<TouchCountingView*>(view()), nullptr);
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_TRUE(bar()->getNextButton()->isVisible());
    for (lark::Node* child : bar()->getMenu()->getChildren()) {
        auto* item = dynamic_cast<lark::MenuItemImage*>(child);
        if (item != nullptr && item->getNormalImageFile() == "mainbtn_map.png") {
            EXPECT_FALSE(item->isVisible()) << "no map button here";
        }
    }

    // A step: its next button stays through the start of a switch to it.
    screens()->changeScene(kNewScene, true);
    EXPECT_TRUE(bar()->getNextButton()->isVisible());
    seconds(1.2f);

    // The scene's own exit, not the step panel and the way back to the map.
    steps.clear();
    const lark::Node* before = view();
    bar()->onNext(nullptr);
    seconds(3.0f);
    EXPECT_EQ(steps, (std::vector<std::string>{"next"}));
    EXPECT_EQ(screens()->currentScene, kNewScene);
    EXPECT_EQ(VexoMainLayer::getInstance()->getChildrenCount(), 1u);
    EXPECT_EQ(view(), before);
}

TEST_F(SceneTableTest, TheFrameAloneReachesNothingAboveIt)
{
    // The reset drops the root's wiring with the singletons; nothing installs it again.
    resetGameForNewRun();
    buildRoot();
    lark::Scene* scene = root();
    ASSERT_NE(scene, nullptr);
    auto* strip = dynamic_cast<lark::Sprite*>(scene->getChildByName("banner_bg"));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getScaleY(), 0.0f) << "no banner without the platform";
    EXPECT_EQ(bar()->getMoreGamesButton(), nullptr);

    const std::size_t rootChildren = scene->getChildrenCount();
    screens()->changeScene(SCENE_HOME, false);
    screens()->changeScene(SCENE_SELECT_BOY, true);
    seconds(1.2f);
    EXPECT_EQ(VexoMainLayer::getInstance()->getChildrenCount(), 0u) << "no scene has a view";
    bar()->onCollect(nullptr);
    bar()->onSave(nullptr);
    bar()->onCommon(nullptr);
    bar()->onNext(nullptr);
    seconds(2.6f);
    EXPECT_EQ(screens()->currentScene, SCENE_MAP) << "next still leads back to the map";
    VexoBgLayer::getInstance()->onBackKey();
    VexoSDKManager::onYinSiZhengCe();

    EXPECT_TRUE(javaMethods().empty()) << javaMethods().front();
    EXPECT_EQ(VexoUiLayer::getInstance()->getChildrenCount(), 0u);
    EXPECT_EQ(VexoMainLayer::getInstance()->getChildrenCount(), 0u);
    EXPECT_EQ(scene->getChildrenCount(), rootChildren) << "no exit panel, no policy panel";
}

} // namespace
} // namespace game::testing
