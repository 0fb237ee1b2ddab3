// The home screen's rate button and customer-service button, and the
// customer-service panel: which touches each claims, the Java call, the panel
// popping in over everything and going again by its close button only.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/VexoBgLayer.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoReaderManager.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoUiLayer.h"
#include "game/publisher/KeFuBtnView.h"
#include "game/publisher/KeFuView.h"
#include "game/publisher/RateUsView.h"
#include "tests/game/GameStage.h"

using namespace game;
using lark::Node;
using lark::Vec2;
using Below = game::testing::TouchCountingView;

namespace {

// Each test places the button it needs on the main layer, while one counting view lies on the
// background layer. A touch that nothing above claims shows up as a rise in that view's count.
class SupportButtonsTest : public game::testing::GameStage {
protected:
    void SetUp() override
    {
        GameStage::SetUp();
        buildRoot();
        // The home screen's button bar is hidden and takes no touches.
        VexoScreenManager::getInstance()->currentScene = SCENE_HOME;
        // changeScene takes no argument, so the current scene has to be set before this call.
        VexoButtonLayer::getInstance()->changeScene();
        below = Below::create();
        VexoBgLayer::getInstance()->addChild(below);
    }

    // A button view on the main layer, where the home screen would hold it.
    template <typename T>
    static T* place()
    {
        // Works for any view type with a static create() whose result the main layer accepts.
        T* view = T::create();
        VexoMainLayer::getInstance()->addUINode(view);
        return view;
    }
    // Goes through the parent because a node's position is given in its parent's space.
    static Vec2 centreOf(Node* node)
    {
        EXPECT_NE(node, nullptr);
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    // Looks by type among the UI layer's direct children; a panel that is closing is still listed
    // until it has left the layer.
    static std::vector<KeFuView*> panels()
    {
        std::vector<KeFuView*> found;
        for (Node* child : VexoUiLayer::getInstance()->getChildren()) {
            if (auto* panel = dynamic_cast<KeFuView*>(child)) {
                found.push_back(panel);
            }
        }
        return found;
    }

    // Made anew in every SetUp, so its count starts afresh with each test.
    Below* below = nullptr;
};

// [SECTION] the rate button

TEST_F(SupportButtonsTest, RateButtonWearsItsWordedPictureAndKeepsAnimating)
{
    RateUsView* rateUs = place<RateUsView>();
    auto* badge = rateUs->getUINode()->getChildByName<lark::Sprite>(RateUsView::kButtonName);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getFileName(), RateUsView::kButtonPicture);
    // At 60 frames a second the timeline lasts 2 s, so a single play would be over by now and its
    // action no longer found under the tag.
    seconds(3.0f); // past the end of the 120-frame timeline
    EXPECT_NE(rateUs->getUINode()->getActionByTag(VexoReaderManager::kTimelineTag), nullptr) << "it loops";
}

TEST_F(SupportButtonsTest, RateButtonTakesOnlyTouchesThatStartOnIt)
{
    RateUsView* rateUs = place<RateUsView>();
    Node* badge = rateUs->getUINode()->getChildByName(RateUsView::kButtonName);
    const Vec2 on = centreOf(badge);
    const Vec2 off(600.0f, 600.0f);
    // The last two numbers are how much each counter should rise in that row, not its total.
    const struct {
        const char* what;
        Vec2 down, up;
        int rates, belowDowns;
    } cases[] = {
        {"a tap on the badge", on, on, 1, 0},
        {"down on the badge, lifted elsewhere", on, off, 1, 0},
        {"down elsewhere: the view below has it", off, on, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both counters run on through the rows, so each row measures from its own start. The Java
        // count, for example, goes 1, 2, 2 over the three.
        const int rates = javaCount("onCommon");
        const int downs = below->downs;
        touch(c.down, c.up);
        EXPECT_EQ(javaCount("onCommon") - rates, c.rates);
        EXPECT_EQ(below->downs - downs, c.belowDowns);
    }
}

// [SECTION] the customer-service button and panel

TEST_F(SupportButtonsTest, SupportButtonOpensThePanelWhereverTheFingerIsLifted)
{
    KeFuBtnView* button = place<KeFuBtnView>();
    const Vec2 kefu = centreOf(button->getUINode()->getChildByName(KeFuBtnView::kButtonName));

    // The touch belongs to the view it went down on: the one below counts it, and lifting over the
    // button changes nothing.
    touch(Vec2(600.0f, 600.0f), kefu);
    EXPECT_TRUE(panels().empty()) << "a touch that starts elsewhere opens nothing";
    EXPECT_EQ(below->downs, 1);

    lark::EventDispatcher* events = lark::Director::getInstance()->getEventDispatcher();
    // Sent straight to the dispatcher, so no frame runs between the lift and the checks, and the
    // panel is still seen at scale 0.
    events->handleTouchDown(0, kefu);
    events->handleTouchUp(0, {600.0f, 600.0f});
    // Must be an ASSERT: front() on an empty vector is undefined.
    ASSERT_EQ(panels().size(), 1u);
    KeFuView* panel = panels().front();
    EXPECT_EQ(panel->getLocalZOrder(), VexoBaseView::kPanelDepth);
    EXPECT_FLOAT_EQ(panel->getUINode()->getScaleX(), 0.0f) << "it pops in";
    EXPECT_NE(panel->getChildByName("grayLayer"), nullptr);
    seconds(0.5f);
    EXPECT_FLOAT_EQ(panel->getUINode()->getScaleX(), 1.0f);
    // Still the 1 from the first touch, so the one that opened the panel never reached the view
    // below.
    EXPECT_EQ(below->downs, 1);
}

TEST_F(SupportButtonsTest, PanelShieldsTheScreenUntilItsCloseIsTapped)
{
    KeFuBtnView* button = place<KeFuBtnView>();
    const Vec2 kefu = centreOf(button->getUINode()->getChildByName(KeFuBtnView::kButtonName));
    tap(kefu);
    // Longer than the 0.5 s after which the panel is known to stand at full scale, so the points
    // taken from it below are final.
    seconds(0.6f);
    ASSERT_EQ(panels().size(), 1u);
    KeFuView* panel = panels().front();
    // Keeps the panel alive past its removal, so its parent can be checked at the end.
    lark::RefPtr<KeFuView> held(panel);
    Node* close = panel->getUINode()->getChildByName(KeFuView::kCloseName);
    ASSERT_NE(close, nullptr);

    // Three places the panel must cover: the button that opened it, a screen corner and its own
    // card.
    tap(kefu);
    tap({5.0f, 5.0f});
    tap(centreOf(panel->getUINode()) + Vec2(0.0f, 100.0f)); // on the card, not on close
    EXPECT_EQ(panels().size(), 1u) << "the button under the panel cannot open a second one";
    EXPECT_EQ(below->downs, 0);
    EXPECT_FALSE(panel->getIsClose());

    // Two quick taps on close: the panel goes once.
    tap(centreOf(close));
    // The centre is worked out afresh, so this tap follows the close button wherever the first one
    // has left it.
    tap(centreOf(close));
    EXPECT_TRUE(panel->getIsClose());
    seconds(0.5f);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_TRUE(panels().empty());

    // The same point that opened nothing while the panel was up now opens a new one, so the shield
    // went with the panel.
    tap(kefu);
    EXPECT_EQ(panels().size(), 1u) << "the button works again once the panel is gone";
}

} // namespace
