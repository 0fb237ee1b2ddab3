// The pop-up layer's full-screen panels: the banner goes while one is up and comes
// back when it goes, but only if it was showing when the panel came.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frame/VexoUiLayer.h"
#include "game/platform/VexoSDKManager.h"
#include "game/state/VexoData.h"
#include "tests/game/GameStage.h"

using namespace game;

namespace {

// Fixture for both banner cases: the recorded Java calls show what the layer asked of the
// platform, the banner flag in VexoData what the game believes.
class UiLayerTest : public game::testing::GameStage {
protected:
    void SetUp() override
    {
        GameStage::SetUp();
        buildRoot();
    }
    // Java calls made from now on.
    std::vector<std::string> callsSince(std::size_t mark) const
    {
        // `mark` is an earlier size of this list, so it can't pass the end: with 5 calls then and
        // 6 now, the result is the sixth alone.
        std::vector<std::string> all = javaMethods();
        return std::vector<std::string>(all.begin() + static_cast<long>(mark), all.end());
    }
};

TEST_F(UiLayerTest, FullScreenPanelHidesAShowingBannerUntilItGoes)
{
    VexoSDKManager::showBanner();
    ASSERT_TRUE(VexoData::getInstance()->getBannerVisible());
    VexoUiLayer* layer = VexoUiLayer::getInstance();
    // The test's own reference keeps the panel alive after the layer lets go, so its parent can
    // still be read.
    lark::RefPtr<lark::Node> panel(lark::Node::create());

    std::size_t mark = javaMethods().size();
    layer->addHideBannerUI(panel.get());
    EXPECT_EQ(panel->getParent(), layer);
    // Comparing the whole list also fails on a repeated or additional call.
    EXPECT_EQ(callsSince(mark), std::vector<std::string>{"hideBanner"});
    EXPECT_FALSE(VexoData::getInstance()->getBannerVisible());

    // Taken again, or the earlier hideBanner would be counted here too.
    mark = javaMethods().size();
    layer->removeHideBannerUI(panel.get());
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_EQ(callsSince(mark), std::vector<std::string>{"showBanner"});
    EXPECT_TRUE(VexoData::getInstance()->getBannerVisible());
}

TEST_F(UiLayerTest, BannerThatWasNotShowingStaysAway)
{
    ASSERT_FALSE(VexoData::getInstance()->getBannerVisible());
    VexoUiLayer* layer = VexoUiLayer::getInstance();
    lark::RefPtr<lark::Node> panel(lark::Node::create());
    // One mark spans both calls, so even a hide undone by a show would fail.
    std::size_t mark = javaMethods().size();
    layer->addHideBannerUI(panel.get());
    layer->removeHideBannerUI(panel.get());
    EXPECT_TRUE(callsSince(mark).empty());
    EXPECT_FALSE(VexoData::getInstance()->getBannerVisible());
}

} // namespace
