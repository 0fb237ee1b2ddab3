// The rating prompt: the count of map entries (every third one, until the player
// has agreed to rate), its three buttons with the Java call and the stored key, the
// shield it puts over the screen, and the prompt coming through the real scene
// switch with the loading screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/services/SettingsStore.h"
#include "game/app/GameApplication.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoUiLayer.h"
#include "game/publisher/PingFenManager.h"
#include "game/publisher/PingFenView.h"
#include "tests/game/GameStage.h"

using namespace game;
using lark::Node;
using lark::Vec2;
using Below = game::testing::TouchCountingView;

namespace {

// The fixture keeps no state of its own: its helpers are static and read the live singletons, so
// each one reports the layer and the store as they stand at the moment of the call.
class RatingPromptTest : public game::testing::GameStage {
protected:
    void SetUp() override
    {
        GameStage::SetUp();
        buildRoot();
    }

    // Drives the entry counter directly, without a scene switch; true means this entry put a
    // prompt up.
    static bool enterMap() { return PingFenManager::getInstance()->check_add_pingfen(); }
    // Picks prompts by type among the direct children of the UI layer, so other panels there are
    // skipped. A prompt that is still shrinking counts until it has left the layer.
    static std::vector<PingFenView*> prompts()
    {
        std::vector<PingFenView*> found;
        for (Node* child : VexoUiLayer::getInstance()->getChildren()) {
            if (auto* prompt = dynamic_cast<PingFenView*>(child)) {
                found.push_back(prompt);
            }
        }
        return found;
    }
    // Uses EXPECT because a gtest ASSERT cannot return from a function that has a result. A wrong
    // count is therefore recorded without ending the test, and callers must check for null
    // themselves.
    static PingFenView* onlyPrompt()
    {
        std::vector<PingFenView*> found = prompts();
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? nullptr : found.front();
    }
    // A node's position is given in its parent's space, so the conversion goes through the parent.
    // The result holds for the card's scale at the time of the call.
    static Vec2 buttonCentre(PingFenView* prompt, const char* name)
    {
        Node* button = prompt->getUINode()->getChildByName("bg")->getChildByName(name);
        EXPECT_NE(button, nullptr) << name;
        return button->getParent()->convertToWorldSpace(button->getPosition());
    }
    static bool rated() { return lark::SettingsStore::getInstance().getBoolForKey(PingFenManager::kRatedKey, false); }
    // Tells a key that was never stored from one stored as false; the reader above gives false for
    // both.
    static bool ratedKeyWritten() { return lark::SettingsStore::getInstance().hasKey(PingFenManager::kRatedKey); }
};

TEST_F(RatingPromptTest, PromptComesOnEveryThirdMapEntry)
{
    std::vector<bool> shown;
    for (int entry = 1; entry <= 9; ++entry) {
        shown.push_back(enterMap());
    }
    // The extra parentheses keep the commas of the list from splitting the macro's arguments.
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true, false, false, true, false, false, true}));
    // Entries 3, 6 and 9 each added one, so a prompt that is still open does not hold up the
    // count.
    EXPECT_EQ(prompts().size(), 3u) << "nobody closed them";
    EXPECT_FALSE(ratedKeyWritten());
}

TEST_F(RatingPromptTest, ConfirmSendsThePlayerToRateAndIsRememberedForGood)
{
    enterMap();
    enterMap();
    ASSERT_TRUE(enterMap());
    PingFenView* prompt = onlyPrompt();
    ASSERT_NE(prompt, nullptr);
    // The reference keeps the prompt alive after it leaves the layer, so its parent can still be
    // asked for below.
    lark::RefPtr<PingFenView> held(prompt);

    tap(buttonCentre(prompt, "queren"));
    EXPECT_EQ(javaCount("onCommon"), 1);
    EXPECT_TRUE(rated());
    // 0.5 s is 30 frames here: after 29 the card is small but still attached, and one more removes
    // it.
    frames(28); // the tap's own frame after the lift makes 29
    EXPECT_EQ(prompt->getParent(), VexoUiLayer::getInstance()) << "it shrinks for 0.5 s";
    EXPECT_LT(prompt->getUINode()->getScaleX(), 0.2f);
    frames(1);
    EXPECT_EQ(prompt->getParent(), nullptr) << "gone 0.5 s after the tap";

    // Covers entries 6, 9 and 12, the three that would have asked again without the stored answer.
    for (int entry = 4; entry <= 12; ++entry) {
        EXPECT_FALSE(enterMap()) << "entry " << entry;
    }
    EXPECT_TRUE(prompts().empty());

    // A later run reads the key from the store: its third entry asks nothing either.
    held.reset();
    // The test's own reference is dropped before the restart, so it carries no node of the old run
    // into the new one.
    newRun();
    buildRoot();
    EXPECT_FALSE(enterMap());
    EXPECT_FALSE(enterMap());
    EXPECT_FALSE(enterMap());
    EXPECT_TRUE(prompts().empty());
    EXPECT_EQ(javaCount("onCommon"), 1);
}

TEST_F(RatingPromptTest, LaterAndCloseBringThePromptBackThreeEntriesLater)
{
    for (const char* button : {"quxiao", "close"}) {
        SCOPED_TRACE(button);
        // gtest has already run SetUp once before the body, so each pass first ends the current
        // stage and then starts a fresh one. The last SetUp is matched by gtest's own TearDown.
        TearDown();
        SetUp();
        enterMap();
        enterMap();
        ASSERT_TRUE(enterMap());
        PingFenView* prompt = onlyPrompt();
        ASSERT_NE(prompt, nullptr);
        tap(buttonCentre(prompt, button));
        frames(30);
        EXPECT_TRUE(prompts().empty()) << "closed";
        EXPECT_EQ(javaCount("onCommon"), 0);
        // The key must be absent, not merely false: putting the question off stores no answer.
        EXPECT_FALSE(ratedKeyWritten());

        // The count runs on from 3, so entries 4 and 5 stay quiet and 6 asks.
        EXPECT_FALSE(enterMap());
        EXPECT_FALSE(enterMap());
        EXPECT_TRUE(enterMap()) << "the sixth entry asks again";
    }
}

TEST_F(RatingPromptTest, TouchesOutsideTheButtonsAreSwallowed)
{
    Below* map = Below::create();
    VexoMainLayer::getInstance()->addUINode(map);
    enterMap();
    enterMap();
    enterMap();
    PingFenView* prompt = onlyPrompt();
    ASSERT_NE(prompt, nullptr);

    const lark::Rect card = prompt->getUINode()->getChildByName("bg")->getWorldBoundingBox();
    // In order: a screen corner, the middle of the card, 20 units above its top edge, and the gap
    // between the lower buttons.
    const Vec2 misses[] = {{5.0f, 5.0f}, card.center(), {card.getMidX(), card.getMaxY() + 20.0f},
                           // between the two lower buttons
                           (buttonCentre(prompt, "quxiao") + buttonCentre(prompt, "queren")) * 0.5f};
    for (Vec2 miss : misses) {
        tap(miss);
    }
    // Twice the 0.5 s a closing prompt needs, so a miss that had started a close would show by
    // now.
    frames(60);
    EXPECT_EQ(map->downs, 0) << "nothing below the prompt is touched";
    EXPECT_EQ(prompt->getParent(), VexoUiLayer::getInstance()) << "the prompt stays";
    EXPECT_FALSE(prompt->getIsClose());
    EXPECT_EQ(javaCount("onCommon"), 0);

    // A touch that went down on a button counts even when the finger leaves it.
    lark::EventDispatcher* events = lark::Director::getInstance()->getEventDispatcher();
    // Down and up are sent separately so that they can land on different points. The closed flag
    // is checked at once, before any frame has run.
    events->handleTouchDown(0, buttonCentre(prompt, "quxiao"));
    events->handleTouchUp(0, {5.0f, 5.0f});
    EXPECT_TRUE(prompt->getIsClose());
    EXPECT_EQ(map->downs, 0);
}

TEST_F(RatingPromptTest, SecondConfirmWhileTheCardShrinksIsIgnored)
{
    enterMap();
    enterMap();
    enterMap();
    PingFenView* prompt = onlyPrompt();
    ASSERT_NE(prompt, nullptr);
    // Worked out once, while the card has its full size; both taps then use the same point.
    const Vec2 confirm = buttonCentre(prompt, "queren");
    tap(confirm);
    tap(confirm);
    frames(40);
    EXPECT_EQ(javaCount("onCommon"), 1) << "the rating page opens once";
    EXPECT_TRUE(prompts().empty());
}

TEST_F(RatingPromptTest, MapEntriesThroughTheLoadingScreenBringThePromptToTheWindowCentre)
{
    lark::Director::getInstance()->setWinSize({1080.0f, 2340.0f});
    VexoScreenManager* screens = VexoScreenManager::getInstance();
    // Here the scene switch does the counting, so the test never calls enterMap; 1.3 s lets each
    // switch run far enough for its entry to count.
    for (int entry = 1; entry <= 2; ++entry) {
        screens->changeScene(SCENE_MAP, true);
        seconds(1.3f);
        EXPECT_TRUE(prompts().empty()) << "entry " << entry;
    }
    screens->changeScene(SCENE_MAP, true);
    seconds(1.3f);
    PingFenView* prompt = onlyPrompt();
    ASSERT_NE(prompt, nullptr) << "the third entry, after the old panels were cleared";
    Node* card = prompt->getUINode();
    // 1080 / 768 = 1.40625, the width ratio to the 768 x 1024 window that is put back at the end.
    // The height ratio, 2340 / 1024, would be larger.
    EXPECT_FLOAT_EQ(card->getScaleX(), 1.40625f) << "fitted to the window";
    const Vec2 centre = card->getParent()->convertToWorldSpace(card->getPosition());
    EXPECT_FLOAT_EQ(centre.x, 540.0f);
    EXPECT_FLOAT_EQ(centre.y, 1170.0f);
    EXPECT_NE(prompt->getChildByName("grayLayer"), nullptr) << "with the gray backdrop";

    // Leaving the map with the prompt still up takes it away with the old scene.
    screens->changeScene(SCENE_HOME, true);
    seconds(0.35f);
    EXPECT_TRUE(prompts().empty());
    // The Director is shared, so the size set at the top is put back here.
    lark::Director::getInstance()->setWinSize({768.0f, 1024.0f});
}

} // namespace
