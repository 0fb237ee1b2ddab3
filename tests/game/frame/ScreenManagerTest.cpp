// Scene switching on the real layer stack: the switch at once, the loading sequence
// frame by frame, a second switch during the first, a pending trophy notice, the
// face snapshot on leaving make-up, the home scene's first-visit flag, and a
// reward-video lock target that the switch frees.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Director.h"
#include "game/frame/LoadingView.h"
#include "game/frame/LogoView.h"
#include "game/frame/VexoBgLayer.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoUiLayer.h"
#include "game/platform/VexoLockManager.h"
#include "game/scenes/DressView.h"
#include "game/scenes/HomeView.h"
#include "game/scenes/MakeUpView.h"
#include "game/state/MapView.h"
#include "game/state/TrophyManager.h"
#include "game/state/TrophyOpenView.h"
#include "game/state/TrophyView.h"
#include "game/state/VexoData.h"
#include "tests/game/GameStage.h"

using namespace game;

namespace {

class ScreenManagerTest : public game::testing::GameStage {
protected:
    // The stage must be set up before the root is built on it; every test here then starts with
    // the full layer stack in place.
    void SetUp() override
    {
        GameStage::SetUp();
        buildRoot();
    }
    static VexoScreenManager* screens() { return VexoScreenManager::getInstance(); }
    static VexoMainLayer* mainLayer() { return VexoMainLayer::getInstance(); }
    static VexoEffectLayer* effects() { return VexoEffectLayer::getInstance(); }
    template <typename T>
    static T* currentView()
    {
        // Null means either no view at all or a view of another type. Tests that need an empty
        // stage therefore check getUINode() or the child count instead.
        return dynamic_cast<T*>(mainLayer()->getUINode());
    }
};

// A make-up view that counts its snapshots.
class CountingMakeUp : public MakeUpView {
public:
    static CountingMakeUp* create() { return lark::createAndInit<CountingMakeUp>(); }
    // Replaces the real snapshot without calling the base, so the test sees only how often the
    // switch asks for one.
    void onSaveFace() override { ++saves; }
    int saves = 0;
};

// Without loading, the whole switch happens inside the call, so no frame is run before the checks.
// The main layer gets the new view and the background layer is emptied, but the UI layer is left
// alone, unlike on the loading path.
TEST_F(ScreenManagerTest, SwitchWithoutLoadingBuildsTheViewAtOnce)
{
    lark::Node* panel = lark::Node::create();
    VexoUiLayer::getInstance()->addChild(panel);
    VexoBgLayer::getInstance()->addChild(lark::Node::create());

    screens()->changeScene(SCENE_LOGO, false);
    EXPECT_EQ(screens()->currentScene, SCENE_LOGO);
    EXPECT_NE(currentView<LogoView>(), nullptr);
    EXPECT_EQ(mainLayer()->getChildrenCount(), 1u);
    EXPECT_EQ(VexoBgLayer::getInstance()->getChildrenCount(), 0u);
    EXPECT_EQ(panel->getParent(), VexoUiLayer::getInstance()) << "panels stay on this path";
    EXPECT_EQ(countChildrenOfType<LoadingView>(effects()), 0);
}

TEST_F(ScreenManagerTest, LoadingSequenceRunsOnItsExactFrames)
{
    screens()->changeScene(SCENE_MAP, false);
    MapView* oldView = currentView<MapView>();
    ASSERT_NE(oldView, nullptr);
    lark::Node* panel = lark::Node::create();
    VexoUiLayer::getInstance()->addChild(panel);
    // Purge handlers stay with the director for good: the count must outlive the test.
    auto purgeCount = std::make_shared<int>(0);
    // The handler captures the shared pointer by value, so its counter stays valid when later
    // purges call it after this test has returned.
    lark::Director::getInstance()->addPurgeHandler([purgeCount] { ++*purgeCount; });
    const int& purges = *purgeCount;

    screens()->changeScene(SCENE_DRESS, true);
    EXPECT_EQ(screens()->currentScene, SCENE_DRESS) << "the new scene is current before anything goes";
    ASSERT_EQ(effects()->getChildrenCount(), 1u);
    auto* loading = dynamic_cast<LoadingView*>(effects()->getChildren()[0]);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getLocalZOrder(), VexoScreenManager::kLoadingDepth);

    frames(17);
    EXPECT_EQ(mainLayer()->getUINode(), oldView) << "0.28 s: the old view is still up";
    frames(1);
    EXPECT_EQ(mainLayer()->getChildrenCount(), 0u) << "0.3 s: old view and panels go";
    EXPECT_EQ(VexoUiLayer::getInstance()->getChildrenCount(), 0u);
    EXPECT_EQ(mainLayer()->getUINode(), nullptr);

    frames(17);
    EXPECT_EQ(purges, 0);
    frames(1);
    EXPECT_EQ(purges, 1) << "0.6 s: caches purged";

    frames(29);
    EXPECT_EQ(mainLayer()->getChildrenCount(), 0u);
    frames(1);
    EXPECT_NE(currentView<DressView>(), nullptr) << "1.1 s: the new view is built";

    frames(5);
    EXPECT_EQ(countChildrenOfType<LoadingView>(effects()), 1);
    frames(1);
    EXPECT_EQ(countChildrenOfType<LoadingView>(effects()), 0) << "1.2 s: the loading view is gone";
    EXPECT_EQ(purges, 1);
}

TEST_F(ScreenManagerTest, SecondSwitchDuringLoadingIsTheOnlyOneToFinish)
{
    screens()->changeScene(SCENE_MAP, true);
    // Frame 40 lies after the first switch's purge and before its build on frame 66.
    frames(40);
    screens()->changeScene(SCENE_HOME, true);
    EXPECT_EQ(countChildrenOfType<LoadingView>(effects()), 1) << "the first loading view went with its sequence";
    // The first switch would have built its map 26 frames into this loop. Checking every frame
    // catches a map that appears only briefly before the home view replaces it; 90 frames also
    // outlast the second sequence, which needs 72.
    for (int f = 0; f < 90; ++f) {
        frames(1);
        ASSERT_EQ(currentView<MapView>(), nullptr) << "frame " << f << ": the first switch built its view";
    }
    EXPECT_EQ(mainLayer()->getChildrenCount(), 1u);
    EXPECT_NE(currentView<HomeView>(), nullptr);
    EXPECT_EQ(countChildrenOfType<LoadingView>(effects()), 0);
}

TEST_F(ScreenManagerTest, ALockTargetFreedByTheSwitchIsForgottenAndItsUnlockDropped)
{
    // The video is under way when the player leaves: a target on the old view goes
    // with it and the store forgets it, so the close finds no lock to open; one on
    // the button bar, which stays, is opened by the close (the chime) and let go.
    struct Case {
        const char* name;
        bool onOldView;
        bool withLoading;
    };
    const Case cases[] = {{"on the old view, loading", true, true},
                          {"on the old view, at once", true, false},
                          {"on the button bar", false, true}};
    // The cases share one stage and one set of singletons, so each begins by going to the map,
    // which gives it a fresh old view to leave.
    for (const Case& c : cases) {
        screens()->changeScene(SCENE_MAP, false);
        lark::Node* owner = c.onOldView ? static_cast<lark::Node*>(currentView<MapView>())
                                        : static_cast<lark::Node*>(VexoButtonLayer::getInstance());
        ASSERT_NE(owner, nullptr) << c.name;
        lark::Node* target = lark::Node::create();
        owner->addChild(target);
        VexoData::getInstance()->setOpenLock(target);
        frames(1);

        screens()->changeScene(SCENE_HOME, c.withLoading);
        // 1.3 s is 78 frames, enough for the full 72-frame loading sequence, so the old view and
        // its target are gone before the video closes.
        seconds(1.3f);
        ASSERT_NE(currentView<HomeView>(), nullptr) << c.name;
        // The sound log keeps growing across the cases. Remembering its length lets the count
        // below take in only chimes caused by this close.
        const std::size_t soundsBefore = lark::AudioEngine::getInstance().records().size();
        VexoLockManager::getInstance()->onRewardVideoClose(true);
        // The unlock does not finish inside the close call: a target on the bar is still held here
        // and is let go within the next 15 frames. A target on the old view was already forgotten
        // during the switch.
        EXPECT_EQ(VexoData::getInstance()->getOpenLock(), c.onOldView ? nullptr : target) << c.name;
        frames(15);
        EXPECT_EQ(VexoData::getInstance()->getOpenLock(), nullptr) << c.name;
        int chimes = 0;
        const std::vector<lark::AudioRecord>& records = lark::AudioEngine::getInstance().records();
        for (std::size_t i = soundsBefore; i < records.size(); ++i) {
            chimes += records[i].file == "lingling.mp3" ? 1 : 0;
        }
        EXPECT_EQ(chimes, c.onOldView ? 0 : 1) << c.name;
        // The bar outlives the case, so its target has to be taken off by hand. The other target
        // went with its view, and its pointer must not be used any more.
        if (!c.onOldView) {
            target->removeFromParent();
        }
    }
}

// While a notice is pending, a switch to another scene shows the notice on the effect layer and
// stops there: the current scene, the view and the loading layer stay as they were. Only the
// trophy scene gets through.
TEST_F(ScreenManagerTest, PendingTrophyNoticeHoldsEverySwitchButTheTrophyScene)
{
    screens()->changeScene(SCENE_HOME, false);
    HomeView* home = currentView<HomeView>();
    TrophyManager::getInstance()->setNewOpenTrophy(2);

    screens()->changeScene(SCENE_MAP, true);
    EXPECT_EQ(screens()->currentScene, SCENE_HOME);
    EXPECT_EQ(countChildrenOfType<TrophyOpenView>(effects()), 1);
    EXPECT_EQ(countChildrenOfType<LoadingView>(effects()), 0);
    // Longer than the 72 frames of a loading sequence, so a switch that had merely been started
    // late or silently would have replaced the view by now.
    frames(90);
    EXPECT_EQ(mainLayer()->getUINode(), home) << "nothing of the switch happened";

    screens()->changeScene(SCENE_TROPHY, true);
    EXPECT_EQ(screens()->currentScene, SCENE_TROPHY);
    EXPECT_EQ(countChildrenOfType<TrophyOpenView>(effects()), 0) << "the effect layer was cleared";
    // 1.1 s is the step at which the loading sequence builds the new view.
    seconds(1.1f);
    EXPECT_NE(currentView<TrophyView>(), nullptr);
}

// The snapshot is tied to the current scene being make-up at the start of a switch. The first call
// already makes the target scene current, so the second call no longer leaves make-up and saves
// nothing, even if the old view is still on the stage.
TEST_F(ScreenManagerTest, LeavingMakeUpTakesTheFaceOnce)
{
    struct Route {
        CURRENTSCENE to;
        bool loading;
    };
    for (Route route : {Route{SCENE_MAP, true}, Route{SCENE_HOME, true}, Route{SCENE_MAP, false}}) {
        SCOPED_TRACE(::testing::Message() << "to " << route.to << (route.loading ? " with" : " without")
                                          << " loading");
        // The scene is set directly instead of through changeScene so that the counting view can
        // take the place of the real one; without it the switch would not count as leaving
        // make-up.
        screens()->currentScene = SCENE_MAKE_UP;
        // The RefPtr keeps the view alive after the main layer drops it, so its counter can still
        // be read at the end of the route.
        lark::RefPtr<CountingMakeUp> makeUp(CountingMakeUp::create());
        mainLayer()->removeAllChildren();
        mainLayer()->addUINode(makeUp.get());

        screens()->changeScene(route.to, route.loading);
        EXPECT_EQ(makeUp->saves, 1);
        // Six frames are well short of the 18 after which the loading path removes the old view,
        // so on those routes it is still up for the second call.
        frames(6);
        screens()->changeScene(route.to, route.loading);
        EXPECT_EQ(makeUp->saves, 1) << "a second switch while the view may still be up";
        // Lets a loading sequence run to its end, so nothing from this route is left to act during
        // the next one.
        seconds(1.2f);
        screens()->changeScene(SCENE_DRESS, false);
        EXPECT_EQ(makeUp->saves, 1) << "only leaving make-up saves";
    }
}

// A scene number without a row still goes through the full switch: it becomes the current scene
// and the old view is removed, but no new one is built. 1.2 s passes the build step at 1.1 s, so
// an empty main layer here is the final state.
TEST_F(ScreenManagerTest, UnlistedSceneClearsTheStageAndBuildsNothing)
{
    screens()->changeScene(SCENE_MAP, false);
    for (int number : {4, 10, 13}) {
        screens()->changeScene(static_cast<CURRENTSCENE>(number), true);
        seconds(1.2f);
        EXPECT_EQ(mainLayer()->getChildrenCount(), 0u) << number;
        EXPECT_EQ(screens()->currentScene, number);
    }
}

TEST_F(ScreenManagerTest, HomeShowsStarsUntilTheNextSwitch)
{
    screens()->changeScene(SCENE_HOME, false);
    EXPECT_TRUE(effects()->getIsScreenStar());
    EXPECT_TRUE(VexoData::getInstance()->getFirstHome());
    screens()->changeScene(SCENE_MAP, true);
    // No frame has run since the call, so the stars are switched off by changeScene itself and not
    // by a later step of the loading sequence. The second check shows that building the map does
    // not turn them on again.
    EXPECT_FALSE(effects()->getIsScreenStar()) << "cleared at once, before the map is built";
    seconds(1.2f);
    EXPECT_FALSE(effects()->getIsScreenStar());
}

} // namespace
