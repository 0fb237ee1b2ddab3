// The step completion panel: where each balloon starts and which picture it shows,
// the late four waiting, every balloon gone by the longest flight, the cheer, and the
// panel holding back every touch, the button bar's included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/state/StepEndView.h"
#include "tests/game/GameStage.h"

namespace game::testing {
namespace {

// Checks the balloons and the full panel separately, stepping time frame by frame. The first test
// adds balloons to a bare node in a scene of its own and compares their heights at chosen moments.
// The second builds the whole root, opens the panel over the button bar and sends touches through
// the dispatcher, with a last-in-line listener counting what gets past.
class StepEndViewTest : public GameStage {
protected:
    // Collects the direct sprite children in child order, as pointers that own nothing. The test's
    // index arithmetic depends on that order.
    static std::vector<lark::Sprite*> balloonsOf(lark::Node* parent)
    {
        std::vector<lark::Sprite*> balloons;
        for (lark::Node* child : parent->getChildren()) {
            if (auto* sprite = dynamic_cast<lark::Sprite*>(child)) {
                balloons.push_back(sprite);
            }
        }
        return balloons;
    }
};

TEST_F(StepEndViewTest, BalloonsRiseInFourColumnsAndLeave)
{
    lark::RefPtr<lark::Node> parent(lark::Node::create());
    lark::Director::getInstance()->runWithScene(lark::Scene::create());
    lark::Director::getInstance()->getRunningScene()->addChild(parent.get());
    StepEndView::addBalloons(parent.get());
    std::vector<lark::Sprite*> balloons = balloonsOf(parent.get());
    ASSERT_EQ(balloons.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(::testing::Message() << "balloon " << i);
        // Columns 1 to 4 are filled twice: balloon 5 gives 5 % 4 + 1 = 2, so it shows qiu2.png at
        // x = 153.6 * 2 = 307.2.
        const int k = i % 4 + 1;
        lark::Sprite* b = balloons[static_cast<std::size_t>(i)];
        EXPECT_EQ(b->getFileName(), "common/qiu" + std::to_string(k) + ".png");
        EXPECT_FLOAT_EQ(b->getScale(), 2.0f);
        EXPECT_FLOAT_EQ(b->getPositionX(), 768.0f / 5.0f * static_cast<float>(k));
        // The top edge just below the window's bottom edge.
        EXPECT_FLOAT_EQ(b->getPositionY(), -b->getContentSize().height);
    }

    std::vector<float> startY;
    for (lark::Sprite* b : balloons) {
        // The parent lets go of balloons that have flown, so this extra reference keeps each
        // pointer valid until the matching release at the end.
        b->retain();
        startY.push_back(b->getPositionY());
    }
    // 47 frames of 1/60 s are about 0.783 s, one frame short of the 0.8 s wait, so the first four
    // have moved and the last four have not.
    frames(47);
    for (int i = 0; i < 8; ++i) {
        const bool late = i >= 4;
        EXPECT_EQ(balloons[static_cast<std::size_t>(i)]->getPositionY() == startY[static_cast<std::size_t>(i)], late)
            << "balloon " << i << (late ? " waits 0.8 s" : " rises at once");
    }
    // The slowest draw is 2.9 s, after the 0.8 s wait.
    seconds(3.7f - 47.0f / 60.0f);
    // The line above brings the total to 3.7 s, or 222 frames; one more frame leaves a margin for
    // the last removal.
    frames(1);
    EXPECT_TRUE(balloonsOf(parent.get()).empty());
    for (lark::Sprite* b : balloons) {
        b->release();
    }
}

TEST_F(StepEndViewTest, PanelCheersAndHoldsBackEveryTouch)
{
    buildRoot();
    VexoScreenManager::getInstance()->currentScene = SCENE_DANGAO;
    VexoButtonLayer::getInstance()->changeScene();
    seconds(0.5f);
    // Forgets the sounds made while the root was built, so the exact comparison below sees the
    // panel's alone.
    lark::AudioEngine::getInstance().reset();
    VexoMainLayer::getInstance()->addChild(StepEndView::create());
    EXPECT_EQ(soundCalls(), (std::vector<std::string>{"playEffect hecai.mp3"}));

    int probe = 0;
    lark::RefPtr<lark::EventListenerTouchOneByOne> listener(lark::EventListenerTouchOneByOne::create());
    listener->onTouchBegan = [&probe](lark::Touch*, lark::Event*) {
        ++probe;
        // Refusing the touch keeps this listener a pure counter.
        return false;
    };
    lark::EventDispatcher* dispatcher = lark::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(listener.get(), 1);

    lark::Menu* menu = VexoButtonLayer::getInstance()->getMenu();
    const lark::Vec2 gear = menu->getPosition();
    for (lark::Vec2 p : {gear, lark::Vec2(400, 500)}) {
        dispatcher->handleTouchDown(0, p);
        frames(1);
        dispatcher->handleTouchUp(0, p);
        frames(1);
    }
    seconds(0.5f);
    EXPECT_EQ(probe, 0);
    bool unfolded = false;
    for (lark::Node* child : menu->getChildren()) {
        auto* item = dynamic_cast<lark::MenuItemImage*>(child);
        // The null test comes first because not every child need be an image item.
        unfolded |= item != nullptr && item->getNormalImageFile() == "mainbtn_set_off.png" && item->isVisible();
    }
    EXPECT_FALSE(unfolded) << "the gear under the panel was not pressed";
    // The callback refers to the local probe, so it must leave the dispatcher before the test
    // returns.
    dispatcher->removeEventListener(listener.get());
}

} // namespace
} // namespace game::testing
