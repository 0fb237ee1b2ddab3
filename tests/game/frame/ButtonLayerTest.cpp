// The main button bar on the real layer stack: placement on three windows, the fold
// and unfold end positions and timings, the tap-outside fold, each button's action,
// the scene adaptation, the next button's way to the map and its going outside the play
// steps, and the two ad timers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoSoundManager.h"
#include "game/frame/VexoUiLayer.h"
#include "game/platform/VexoSDKManager.h"
#include "game/publisher/MoreGamesBtnView.h"
#include "game/scenes/SelectBoyView.h"
#include "game/show/PrintScreenView.h"
#include "game/state/CollectionView.h"
#include "game/state/StepEndView.h"
#include "game/state/TrophyManager.h"
#include "game/state/VexoData.h"
#include "tests/game/GameStage.h"

namespace game::testing {
namespace {

using lark::Vec2;
using Calls = std::vector<std::string>;

constexpr const char* kGearOpen = "mainbtn_set_on.png";
constexpr const char* kGearClose = "mainbtn_set_off.png";
constexpr const char* kHome = "mainbtn_home.png";
constexpr const char* kCollect = "mainbtn_collect.png";
constexpr const char* kMusicOn = "mainbtn_music_on.png";
constexpr const char* kMusicOff = "mainbtn_music_off.png";
constexpr const char* kSave = "mainbtn_save.png";
constexpr const char* kCommon = "mainbtn_common.png";
constexpr const char* kMap = "mainbtn_map.png";

class ButtonLayerTest : public GameStage {
protected:
    void SetUp() override
    {
        GameStage::SetUp();
        buildRoot();
        settle();
    }

    // A fold or unfold is over after 0.3 s of move and 0.1 s of swing back.
    static void settle() { seconds(0.5f); }

    static VexoButtonLayer* bar() { return VexoButtonLayer::getInstance(); }
    static lark::MenuItemImage* button(const std::string& picture)
    {
        if (bar()->getNextButton()->getNormalImageFile() == picture) {
            return bar()->getNextButton();
        }
        for (lark::Node* child : bar()->getMenu()->getChildren()) {
            auto* item = dynamic_cast<lark::MenuItemImage*>(child);
            if (item != nullptr && item->getNormalImageFile() == picture) {
                return item;
            }
        }
        ADD_FAILURE() << "no button " << picture;
        return nullptr;
    }
    // Where the button stands, in the menu's space (the gear's centre is the origin).
    static Vec2 at(const std::string& picture) { return button(picture)->getPosition(); }
    static Vec2 world(const std::string& picture)
    {
        lark::MenuItemImage* item = button(picture);
        return item->getParent()->convertToWorldSpace(item->getPosition());
    }
    static bool shown(lark::Node* node)
    {
        return node->isVisible() && VexoScreenManager::getScreenNodeVisible(node);
    }
    static bool shown(const std::string& picture) { return shown(button(picture)); }

    static void touchDown(Vec2 p) { lark::Director::getInstance()->getEventDispatcher()->handleTouchDown(0, p); }
    static void touchUp(Vec2 p) { lark::Director::getInstance()->getEventDispatcher()->handleTouchUp(0, p); }
    static void unfold()
    {
        tap(world(kGearOpen));
        settle();
    }
    static void inScene(CURRENTSCENE scene)
    {
        VexoScreenManager::getInstance()->currentScene = scene;
        bar()->changeScene();
        settle();
    }
    static bool played(const std::string& file)
    {
        const Calls calls = soundCalls();
        return std::find(calls.begin(), calls.end(), "playEffect " + file) != calls.end();
    }
    static int count(const Calls& calls, const std::string& call)
    {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    // Hears what the bar and the views let through, after every scene-graph listener.
    void addProbe()
    {
        _probe = lark::RefPtr<lark::EventListenerTouchOneByOne>(lark::EventListenerTouchOneByOne::create());
        _probe->onTouchBegan = [this](lark::Touch*, lark::Event*) {
            ++_probeTouches;
            return false;
        };
        lark::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(_probe.get(), 1);
    }
    void TearDown() override
    {
        if (_probe) {
            lark::Director::getInstance()->getEventDispatcher()->removeEventListener(_probe.get());
        }
        GameStage::TearDown();
    }

    lark::RefPtr<lark::EventListenerTouchOneByOne> _probe;
    int _probeTouches = 0;
};

void expectAt(Vec2 actual, Vec2 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// [SECTION] placement and folding

TEST_F(ButtonLayerTest, PlacementAndFoldPositionsFollowTheWindow)
{
    struct Window {
        float width;
        float height;
        float scale;
    };
    // The design window, twice it, and a tall phone whose width sets the small scale.
    const Window windows[] = {{768, 1024, 1.0f}, {1536, 2048, 2.0f}, {1080, 2340, 1.40625f}};
    for (const Window& w : windows) {
        SCOPED_TRACE(::testing::Message() << w.width << "x" << w.height);
        newRun();
        lark::Director::getInstance()->reset();
        lark::Director::getInstance()->setWinSize({w.width, w.height});
        buildRoot();
        settle();

        const float s = w.scale;
        const float bannerHeight = VexoSDKManager::getBannerHeight();
        ASSERT_EQ(button(kGearOpen)->getContentSize().width, 80.0f) << "the pack's gear picture";
        // On the design window without a banner this is (50, 974); the gear sits 10
        // scaled points in from the left and below the banner strip.
        const Vec2 gear(50.0f * s, w.height - bannerHeight - 50.0f * s);
        const float f = 90.0f * s;
        expectAt(bar()->getMenu()->getPosition(), gear, "menu origin on the gear's centre");
        EXPECT_NEAR(bar()->getButtonStep(), f, 1e-3f);
        expectAt(world(kGearOpen), gear, "gear");
        expectAt(world("mainbtn_next.png"), Vec2(w.width - 50.0f * s, gear.y), "next in the top-right corner");
        EXPECT_FLOAT_EQ(button(kHome)->getScale(), s);

        // Folded: collect right of the gear, map below it, the rest hidden in the gear.
        expectAt(at(kCollect), Vec2(f, 0), "folded collect");
        expectAt(at(kMap), Vec2(0, -f), "folded map");
        for (const char* hidden : {kHome, kMusicOn, kMusicOff, kSave, kCommon}) {
            expectAt(at(hidden), Vec2(0, 0), hidden);
            EXPECT_FALSE(shown(hidden)) << hidden;
        }
        EXPECT_TRUE(shown(kCollect) && shown(kMap) && shown(kGearOpen));
        EXPECT_FALSE(shown(kGearClose));
        expectAt(bar()->getMoreGamesButton()->getPosition(), Vec2(gear.x, gear.y - (3 * f + 20)), "folded more-games");

        bar()->onSetOn(nullptr);
        settle();
        expectAt(at(kHome), Vec2(f, 0), "unfolded home");
        expectAt(at(kCollect), Vec2(2 * f, 0), "unfolded collect");
        expectAt(at(kMusicOn), Vec2(0, -f), "unfolded sound-on");
        expectAt(at(kMusicOff), Vec2(0, -f), "unfolded sound-off");
        expectAt(at(kSave), Vec2(0, -2 * f), "unfolded save");
        expectAt(at(kCommon), Vec2(0, -3 * f), "unfolded common");
        expectAt(at(kMap), Vec2(0, -4 * f), "unfolded map");
        expectAt(bar()->getMoreGamesButton()->getPosition(), Vec2(gear.x, gear.y - (6 * f + 20)),
                 "unfolded more-games");
        for (const char* picture : {kHome, kCollect, kMusicOn, kSave, kCommon, kMap, kGearClose}) {
            EXPECT_TRUE(shown(picture)) << picture;
            EXPECT_EQ(button(picture)->getRotation(), 0.0f) << picture << " upright after its swing";
        }
        EXPECT_FALSE(shown(kMusicOff));
        EXPECT_FALSE(shown(kGearOpen));

        bar()->onSetOff(nullptr);
        settle();
        expectAt(at(kHome), Vec2(0, 0), "folded again: home");
        expectAt(at(kCollect), Vec2(f, 0), "folded again: collect");
        expectAt(at(kMap), Vec2(0, -f), "folded again: map");
        EXPECT_FALSE(shown(kHome) || shown(kSave) || shown(kCommon) || shown(kMusicOn) || shown(kGearClose));
    }
}

TEST_F(ButtonLayerTest, GearsTradePlacesThreeTenthsOfASecondIn)
{
    bar()->onSetOn(nullptr);
    frames(17);
    EXPECT_TRUE(button(kGearOpen)->isVisible());
    EXPECT_FALSE(button(kGearClose)->isVisible());
    frames(1);
    EXPECT_FALSE(button(kGearOpen)->isVisible());
    EXPECT_TRUE(button(kGearClose)->isVisible());

    bar()->onSetOff(nullptr);
    frames(17);
    EXPECT_FALSE(button(kGearOpen)->isVisible());
    EXPECT_TRUE(button(kGearClose)->isVisible());
    frames(1);
    EXPECT_TRUE(button(kGearOpen)->isVisible());
    EXPECT_FALSE(button(kGearClose)->isVisible());
}

TEST_F(ButtonLayerTest, TapOutsideTheOpenMenuOnlyFoldsIt)
{
    addProbe();
    const Vec2 elsewhere(400, 500);
    tap(elsewhere);
    EXPECT_EQ(_probeTouches, 1) << "folded, the bar lets a tap through";

    lark::AudioEngine::getInstance().reset();
    unfold();
    EXPECT_EQ(soundCalls(), (Calls{"playEffect click_btn.mp3"})) << "the gear press clicks";
    ASSERT_TRUE(shown(kGearClose));

    lark::AudioEngine::getInstance().reset();
    tap(elsewhere);
    EXPECT_EQ(_probeTouches, 1) << "unfolded, the tap is the bar's";
    settle();
    EXPECT_FALSE(shown(kGearClose));
    EXPECT_FALSE(shown(kHome));
    EXPECT_TRUE(soundCalls().empty()) << "the tap-outside fold is silent";

    // The close gear folds with a click.
    unfold();
    lark::AudioEngine::getInstance().reset();
    tap(world(kGearClose));
    settle();
    EXPECT_FALSE(shown(kHome));
    EXPECT_EQ(soundCalls(), (Calls{"playEffect click_btn.mp3"}));
}

TEST_F(ButtonLayerTest, TapWhileTheMenuUnfoldsOnlyFoldsIt)
{
    addProbe();
    const Vec2 elsewhere(400, 500);
    // Frames after the gear press's up; the close gear shows 18 frames after it.
    for (int wait : {0, 8, 16}) {
        SCOPED_TRACE(::testing::Message() << wait << " frames into the unfold");
        const int before = _probeTouches;
        tap(world(kGearOpen)); // ends one frame after the up
        ASSERT_FALSE(button(kGearClose)->isVisible());
        frames(wait);
        tap(elsewhere);
        EXPECT_EQ(_probeTouches, before) << "the tap is the bar's";
        settle();
        EXPECT_FALSE(shown(kGearClose)) << "and folds the menu";
        EXPECT_FALSE(shown(kHome));
        EXPECT_TRUE(shown(kGearOpen));
        tap(elsewhere);
        EXPECT_EQ(_probeTouches, before + 1) << "folded again, the bar lets taps through";
    }
}

// [SECTION] button actions

TEST_F(ButtonLayerTest, HomeAndMapSwitchScenesAndClickAfterTheSwitch)
{
    struct Case {
        const char* picture;
        CURRENTSCENE scene;
    };
    for (const Case& c : {Case{kHome, SCENE_HOME}, Case{kMap, SCENE_MAP}}) {
        SCOPED_TRACE(c.picture);
        inScene(SCENE_DANGAO);
        unfold();
        lark::AudioEngine::getInstance().reset();
        tap(world(c.picture));
        EXPECT_EQ(VexoScreenManager::getInstance()->currentScene, c.scene);
        // The switch stops every effect; the click comes after it, so it is heard.
        const Calls calls = soundCalls();
        auto stop = std::find(calls.begin(), calls.end(), "stopAllEffects ");
        ASSERT_NE(stop, calls.end());
        EXPECT_NE(std::find(stop, calls.end(), "playEffect click_btn.mp3"), calls.end());
        settle();
        EXPECT_FALSE(shown(kGearClose)) << "folded";
        seconds(1.5f); // the loading screen runs out
    }
}

TEST_F(ButtonLayerTest, SoundButtonsFlipTheSwitchAndEachOther)
{
    inScene(SCENE_DANGAO);
    unfold();
    const Vec2 spot = world(kMusicOn);
    tap(spot);
    EXPECT_FALSE(VexoSoundManager::getInstance()->getIsSoundOn());
    EXPECT_FALSE(shown(kMusicOn));
    EXPECT_TRUE(shown(kMusicOff));
    expectAt(world(kMusicOff), spot, "sound-off in sound-on's place");

    lark::AudioEngine::getInstance().reset();
    tap(spot);
    EXPECT_TRUE(VexoSoundManager::getInstance()->getIsSoundOn());
    EXPECT_TRUE(shown(kMusicOn));
    EXPECT_FALSE(shown(kMusicOff));
    // Pressed while the switch was still off: the click is silent, the music resumes.
    EXPECT_EQ(soundCalls(), (Calls{"resumeMusic "}));

    // The next unfold shows the button that matches the switch.
    bar()->onSetOff(nullptr);
    settle();
    VexoSoundManager::getInstance()->onStopSound();
    unfold();
    EXPECT_TRUE(shown(kMusicOff));
    EXPECT_FALSE(shown(kMusicOn));
}

TEST_F(ButtonLayerTest, CollectOpensTheAlbumUnderRisingBalloons)
{
    inScene(SCENE_DANGAO);
    addProbe();
    lark::AudioEngine::getInstance().reset();
    tap(world(kCollect));
    EXPECT_EQ(countChildrenOfType<CollectionView>(VexoUiLayer::getInstance()), 1);
    auto balloons = [] {
        int n = 0;
        for (lark::Node* child : bar()->getChildren()) {
            auto* sprite = dynamic_cast<lark::Sprite*>(child);
            n += sprite != nullptr && sprite->getFileName().rfind("common/qiu", 0) == 0 ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(balloons(), StepEndView::kBalloonCount);
    EXPECT_EQ(soundCalls(), (Calls{"playEffect click_btn.mp3", "playEffect hecai.mp3"}));
    EXPECT_EQ(countChildrenOfType<StepEndView>(bar()), 0) << "no touch barrier on the bar";

    // The balloons do not hold back the screen (the album, which takes every touch
    // while it is up, is closed first); the longest flight is 0.8 + 2.9 s.
    VexoUiLayer::getInstance()->removeAllChildren();
    tap(Vec2(400, 500));
    EXPECT_EQ(_probeTouches, 1);
    seconds(3.8f);
    EXPECT_EQ(balloons(), 0);
}

TEST_F(ButtonLayerTest, SaveOpensTheScreenshotPanelAndCommonAsksForTheRating)
{
    inScene(SCENE_DANGAO);
    unfold();
    lark::AudioEngine::getInstance().reset();
    tap(world(kSave));
    EXPECT_EQ(countChildrenOfType<PrintScreenView>(VexoUiLayer::getInstance()), 1);
    EXPECT_TRUE(played("click_btn.mp3"));
    EXPECT_GT(button(kSave)->getScale(), 1.0f) << "the save button pulses";
    // Folded in the middle of its pulse, it still rests at its own size.
    bar()->onSetOff(nullptr);
    settle();
    EXPECT_FLOAT_EQ(button(kSave)->getScale(), 1.0f);
    // The panel takes every touch while it is up.
    VexoUiLayer::getInstance()->removeAllChildren();
    unfold();

    const std::size_t before = javaMethods().size();
    tap(world(kCommon));
    const std::vector<std::string> methods = javaMethods();
    EXPECT_EQ(std::count(methods.begin() + static_cast<long>(before), methods.end(), "showCommon"), 1);
}

// [SECTION] scene adaptation

TEST_F(ButtonLayerTest, EachSceneShowsItsButtons)
{
    struct Case {
        CURRENTSCENE scene;
        bool barShown;
        bool mapShown;
        // The next button after the switch, when it was hidden / shown before.
        bool nextFromHidden;
        bool nextFromShown;
    };
    const Case cases[] = {
        {SCENE_LOGO, false, true, false, false},     {SCENE_HOME, false, true, false, false},
        {SCENE_MAP, true, false, false, false},      {SCENE_MASK, true, true, false, false},
        {SCENE_MAKE_UP, true, true, true, true},     {SCENE_DRESS, true, true, true, true},
        {SCENE_DANGAO, true, true, false, true},     {SCENE_SELECT_BOY, true, true, false, true},
        // Outside the play steps there is no step for the next button to end.
        {SCENE_SHOW, true, true, false, false},      {SCENE_TROPHY, true, true, false, false},
        {static_cast<CURRENTSCENE>(10), true, true, false, false},
    };
    for (const Case& c : cases) {
        for (bool nextBefore : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "scene " << c.scene << ", next shown before: " << nextBefore);
            inScene(SCENE_MAP); // the map button hidden, to see it come back
            bar()->onSetOn(nullptr);
            bar()->getNextButton()->setVisible(nextBefore);
            inScene(c.scene);
            EXPECT_EQ(bar()->isVisible(), c.barShown);
            EXPECT_EQ(shown(bar()->getMoreGamesButton()), c.barShown) << "the more-games button goes with the bar";
            EXPECT_EQ(button(kMap)->isVisible(), c.mapShown);
            EXPECT_EQ(bar()->getNextButton()->isVisible(), nextBefore ? c.nextFromShown : c.nextFromHidden);
            EXPECT_FALSE(button(kGearClose)->isVisible()) << "every switch folds the menu";
            const Vec2 gear = bar()->getMenu()->getPosition();
            const float f = bar()->getButtonStep();
            // The more-games button closes up when there is no map button above it.
            expectAt(bar()->getMoreGamesButton()->getPosition(),
                     Vec2(gear.x, gear.y - ((c.mapShown ? 3 : 2) * f + 20)), "folded more-games");
        }
    }

    inScene(SCENE_MAP);
    bar()->onSetOn(nullptr);
    settle();
    const Vec2 gear = bar()->getMenu()->getPosition();
    expectAt(bar()->getMoreGamesButton()->getPosition(), Vec2(gear.x, gear.y - (5 * bar()->getButtonStep() + 20)),
             "unfolded on the map");
}

TEST_F(ButtonLayerTest, HiddenBarTakesNoTaps)
{
    inScene(SCENE_HOME);
    addProbe();
    tap(world(kGearOpen));
    settle();
    EXPECT_FALSE(button(kGearClose)->isVisible());
    EXPECT_EQ(_probeTouches, 1);

    // Opened by code while hidden, it still claims nothing.
    bar()->onSetOn(nullptr);
    settle();
    tap(Vec2(400, 500));
    EXPECT_EQ(_probeTouches, 2);
}

// [SECTION] next

TEST_F(ButtonLayerTest, NextShowsThePanelAndReachesTheMapTwoAndAHalfSecondsLater)
{
    inScene(SCENE_MASK);
    ASSERT_FALSE(bar()->getNextButton()->isVisible());
    lark::AudioEngine::getInstance().reset();
    const int bursts = countChildrenOfType<lark::ParticleSystem>(VexoEffectLayer::getInstance());
    bar()->onNextVisible(true);
    EXPECT_TRUE(shown(bar()->getNextButton()));
    EXPECT_EQ(soundCalls(), (Calls{"playEffect lingling.mp3"}));
    ASSERT_EQ(countChildrenOfType<lark::ParticleSystem>(VexoEffectLayer::getInstance()), bursts + 1);
    expectAt(VexoEffectLayer::getInstance()->getChildren().back()->getPosition(), world("mainbtn_next.png"),
             "the sparkles burst on the next button");

    lark::AudioEngine::getInstance().reset();
    const Vec2 next = world("mainbtn_next.png");
    touchDown(next);
    frames(1);
    touchUp(next);
    EXPECT_FALSE(bar()->getNextButton()->isVisible());
    EXPECT_EQ(countChildrenOfType<StepEndView>(VexoMainLayer::getInstance()), 1);
    const Calls calls = soundCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "playEffect click_btn.mp3");
    EXPECT_GE(count(calls, "playEffect hecai.mp3"), 1);

    frames(149);
    EXPECT_EQ(VexoScreenManager::getInstance()->currentScene, SCENE_MASK);
    frames(1);
    EXPECT_EQ(VexoScreenManager::getInstance()->currentScene, SCENE_MAP);
}

TEST_F(ButtonLayerTest, NextGoesAsSoonAsTheSwitchToTheShelfBegins)
{
    // Dress-up shows the next button from the start; a pending trophy turns the way
    // home into the notice, which leads to the shelf 4 s later.
    TrophyManager::getInstance()->setNewOpenTrophy(2);
    inScene(SCENE_DRESS);
    ASSERT_TRUE(shown(bar()->getNextButton()));
    const Vec2 next = world("mainbtn_next.png");
    VexoScreenManager::getInstance()->changeScene(SCENE_HOME, true);
    ASSERT_EQ(VexoScreenManager::getInstance()->currentScene, SCENE_DRESS);
    EXPECT_TRUE(shown(bar()->getNextButton())) << "the refused switch leaves the step as it was";
    seconds(4.0f);
    ASSERT_EQ(VexoScreenManager::getInstance()->currentScene, SCENE_TROPHY);
    EXPECT_FALSE(bar()->getNextButton()->isVisible()) << "gone under the loading picture already";

    // Taps on its place under the loading picture and on the shelf end no step.
    tap(next);
    seconds(1.2f);
    EXPECT_FALSE(bar()->getNextButton()->isVisible());
    tap(next);
    EXPECT_EQ(countChildrenOfType<StepEndView>(VexoMainLayer::getInstance()), 0);
    seconds(3.0f);
    EXPECT_EQ(VexoScreenManager::getInstance()->currentScene, SCENE_TROPHY);
}

TEST_F(ButtonLayerTest, NextInTheGroomSceneLeavesTheExitToTheGroomView)
{
    inScene(SCENE_SELECT_BOY);
    VexoMainLayer::getInstance()->addUINode(SelectBoyView::create());
    ASSERT_NE(SelectBoyView::SelectBoyViewInstance, nullptr);
    bar()->onNextVisible(true);
    lark::AudioEngine::getInstance().reset();
    bar()->onNext(bar()->getNextButton());
    EXPECT_FALSE(bar()->getNextButton()->isVisible());
    EXPECT_EQ(countChildrenOfType<StepEndView>(VexoMainLayer::getInstance()), 0);
    EXPECT_EQ(soundCalls(), (Calls{"playEffect click_btn.mp3"}));
    // The groom's own exit: one panel once the chosen groom has walked to the centre
    // (0.2 s), the map 2.5 s after that, not 2.5 s after the press.
    frames(161);
    EXPECT_EQ(countChildrenOfType<StepEndView>(VexoMainLayer::getInstance()), 1);
    EXPECT_EQ(VexoScreenManager::getInstance()->currentScene, SCENE_SELECT_BOY);
    frames(1);
    EXPECT_EQ(VexoScreenManager::getInstance()->currentScene, SCENE_MAP);
}

// [SECTION] advertisement timers

TEST_F(ButtonLayerTest, InterstitialAtMostOncePerThirtySeconds)
{
    EXPECT_TRUE(bar()->getCanBeShowFull());
    EXPECT_FALSE(bar()->getCanBeShowFull());
    // Hidden in home, the bar's timers run on.
    inScene(SCENE_HOME);
    frames(30 * 60 - 1 - 30);
    EXPECT_FALSE(bar()->getCanBeShowFull());
    frames(1);
    EXPECT_TRUE(bar()->getCanBeShowFull());
    EXPECT_FALSE(bar()->getCanBeShowFull());
}

TEST_F(ButtonLayerTest, BannerMayComeBackTwoMinutesAfterItWasClosed)
{
    VexoData::getInstance()->setBannerClose(true);
    bar()->setBannerClose();
    frames(120 * 60 - 1);
    EXPECT_TRUE(VexoData::getInstance()->getBannerClose());
    frames(1);
    EXPECT_FALSE(VexoData::getInstance()->getBannerClose());
}

} // namespace
} // namespace game::testing
