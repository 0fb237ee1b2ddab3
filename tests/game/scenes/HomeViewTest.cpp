// The home screen on the real layer stack and the built asset pack: the entrance on
// its exact frames, the start button that cannot be pressed before it shows and
// leads to the map exactly once, the more-games button, and where the publisher's
// buttons and the notice strip are placed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/VexoBgLayer.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/publisher/KeFuBtnView.h"
#include "game/publisher/MoreGamesView.h"
#include "game/publisher/RateUsView.h"
#include "game/publisher/YinSiZhengCeShuPingView.h"
#include "game/scenes/HomeView.h"
#include "tests/game/GameStage.h"

using namespace game;
using lark::Node;
using lark::Vec2;
using Below = game::testing::TouchCountingView;

namespace {

// Fixture for the tests below. Each test builds the view with buildHome and then moves time on by
// hand with frames(n), where 60 frames make one second. The counts inside a test add up, so
// changing one of them shifts the moment of each later check in that test.
class HomeViewTest : public game::testing::GameStage {
protected:
    void SetUp() override
    {
        GameStage::SetUp();
        buildRoot();
    }

    // The home scene entered without the loading screen: the button bar is hidden
    // and the view is built at once.
    static HomeView* buildHome()
    {
        VexoScreenManager::getInstance()->changeScene(SCENE_HOME, false);
        // The cast gives null when the main layer shows no view or one of another type. The check
        // is EXPECT because gtest's ASSERT macros return without a value and so do not compile in
        // a function that returns a pointer. Callers use the result at once.
        auto* home = dynamic_cast<HomeView*>(VexoMainLayer::getInstance()->getUINode());
        EXPECT_NE(home, nullptr);
        return home;
    }

    // The Java side answers "getBannerHeight" with `text` from now on.
    void useBannerHeight(const char* text)
    {
        // The bridge has to let go of the old object first: assigning to _java destroys it, and
        // the bridge would otherwise keep a dangling pointer while the new one is being made. Call
        // this before buildHome when the test depends on the height.
        lark::JavaBridge::set(nullptr);
        lark::DesktopJavaSideOptions options;
        options.bannerHeight = text;
        _java = std::make_unique<lark::DesktopJavaSide>(options);
        lark::JavaBridge::set(_java.get());
        _java->start();
    }

    // Records a failure with the name of the missing node and returns null. The failure does not
    // end the test, so a caller that goes on to use the pointer needs the name to exist in the
    // layout.
    static Node* layoutNode(HomeView* home, const char* name)
    {
        Node* node = home->getUINode() != nullptr ? home->getUINode()->getChildByName(name) : nullptr;
        EXPECT_NE(node, nullptr) << name;
        return node;
    }
    // A node's position is given in its parent's space, so the conversion goes through the parent.
    // The node's own scale plays no part, which is why this also works for the start button while
    // it is shrunk to 0. The node must have a parent.
    static Vec2 worldCentre(Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

    // Counts entries equal to the whole text, so the call has to be spelled with its argument, as
    // in "playEffect click_btn.mp3".
    static int soundCount(const std::string& call)
    {
        std::vector<std::string> calls = soundCalls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    // Returns the first direct child that is a T or derives from it, or null if there is none.
    // Grandchildren are not searched, so the caller has to pass the immediate parent.
    template <typename T>
    static T* childOfType(Node* parent)
    {
        for (Node* child : parent->getChildren()) {
            if (auto* typed = dynamic_cast<T*>(child)) {
                return typed;
            }
        }
        return nullptr;
    }
};

// [SECTION] the entrance

TEST_F(HomeViewTest, BuildHidesTitleAndCommonAndShrinksStart)
{
    HomeView* home = buildHome();
    ASSERT_NE(home->getUIBgNode(), nullptr);
    ASSERT_NE(home->getUINode(), nullptr);
    const std::vector<Node*>& children = home->getChildren();
    // Compares places in the child list. If the background were not a direct child, find would
    // return end() and the strict comparison would fail.
    EXPECT_LT(std::find(children.begin(), children.end(), home->getUIBgNode()),
              std::find(children.begin(), children.end(), home->getUINode()))
        << "the background lies under the play area";
    EXPECT_FALSE(layoutNode(home, "title")->isVisible());
    EXPECT_FALSE(layoutNode(home, "common")->isVisible());
    EXPECT_FLOAT_EQ(layoutNode(home, "start")->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(layoutNode(home, "taizi")->getScaleX(), 0.0f);

    // 1200 frames are 20 s, far beyond the last entrance step timed in the tests below.
    frames(20 * 60);
    EXPECT_FALSE(layoutNode(home, "common")->isVisible()) << "hidden for the whole life of the view";
}

TEST_F(HomeViewTest, CakeStandGrowsFromOneToOneAndAHalfSeconds)
{
    HomeView* home = buildHome();
    Node* stand = layoutNode(home, "taizi");
    frames(59);
    EXPECT_FLOAT_EQ(stand->getScaleX(), 0.0f);
    frames(1);
    EXPECT_NEAR(stand->getScaleX(), 0.0f, 1e-5f) << "still waiting at 1.0 s (60 float frames are a hair over it)";
    // 75 frames have run by now, which is 1.25 s. The growth started at 1.0 s and lasts 0.5 s, so
    // it is at (1.25 - 1.0) / 0.5 = 0.5.
    frames(15);
    EXPECT_NEAR(stand->getScaleX(), 0.5f, 1e-4f) << "half grown at 1.25 s";
    frames(15);
    EXPECT_FLOAT_EQ(stand->getScaleX(), 1.0f) << "full size at 1.5 s";
}

// The slide waits 0.3 s (18 frames) and then takes 3 s. The frame counts below add up to 18 + 1 +
// 179 = 198, which is 3.3 s.
TEST_F(HomeViewTest, CoupleSlidesInFromBothSides)
{
    HomeView* home = buildHome();
    Node* girl = layoutNode(home, "girl");
    Node* boy = layoutNode(home, "boy");
    // Where the layout puts them (a 768 x 1024 window leaves the layout as it is).
    lark::RefPtr<Node> layout(lark::LayoutLoader::createNode(HomeView::kLayoutFile));
    ASSERT_NE(layout.get(), nullptr);
    const Vec2 girlHome = layout->getChildByName("girl")->getPosition();
    const Vec2 boyHome = layout->getChildByName("boy")->getPosition();
    // The girl starts at the mirror image of her x. With an x of 0 the start and the end would be
    // the same point and the slide could not be seen.
    ASSERT_GT(girlHome.x, 0.0f);

    EXPECT_FLOAT_EQ(girl->getPositionX(), -girlHome.x) << "off the left side";
    EXPECT_FLOAT_EQ(boy->getPositionX(), boyHome.x + HomeView::kBoyStartOffset) << "off the right side";
    frames(18);
    EXPECT_FLOAT_EQ(girl->getPositionX(), -girlHome.x) << "waits 0.3 s";
    frames(1);
    EXPECT_GT(girl->getPositionX(), -girlHome.x);
    EXPECT_LT(boy->getPositionX(), boyHome.x + HomeView::kBoyStartOffset);
    frames(179);
    EXPECT_FLOAT_EQ(girl->getPositionX(), girlHome.x) << "home at 3.3 s";
    EXPECT_FLOAT_EQ(boy->getPositionX(), boyHome.x);
    EXPECT_FLOAT_EQ(girl->getPositionY(), girlHome.y);
}

TEST_F(HomeViewTest, TitleDropsSquashesAndHops)
{
    HomeView* home = buildHome();
    Node* title = layoutNode(home, "title");
    // Read before any frame has run, while the title is still at its resting place. From 1.5 s on
    // it is raised, and the later heights are measured from this point.
    const Vec2 rest = title->getPosition();
    frames(89);
    EXPECT_FALSE(title->isVisible()) << "hidden until the cake has grown";
    frames(1);
    EXPECT_TRUE(title->isVisible()) << "shown at 1.5 s";
    EXPECT_FLOAT_EQ(title->getPositionY(), rest.y + HomeView::kTitleRaise);
    frames(60);
    EXPECT_FLOAT_EQ(title->getPositionY(), rest.y + HomeView::kTitleRaise) << "waits 1 s up there";
    frames(30);
    EXPECT_FLOAT_EQ(title->getPositionY(), rest.y) << "landed at 3.0 s";
    // The landing is followed by three steps of 6 frames, 0.1 s each: wide and flat at 3.1 s,
    // narrow and tall at 3.2 s, and the rest scale at 3.3 s.
    frames(6);
    EXPECT_NEAR(title->getScaleX(), 1.1f, 1e-4f);
    EXPECT_NEAR(title->getScaleY(), 0.8f, 1e-4f);
    frames(6);
    EXPECT_NEAR(title->getScaleX(), 0.9f, 1e-4f);
    EXPECT_NEAR(title->getScaleY(), 1.1f, 1e-4f);
    frames(6);
    EXPECT_FLOAT_EQ(title->getScaleX(), HomeView::kTitleRestScale) << "rests at 0.8 from 3.3 s";
    EXPECT_FLOAT_EQ(title->getScaleY(), HomeView::kTitleRestScale);

    // The hop starts at 3.5 s; a 1 s jump of height 20 peaks half-way.
    frames(12);
    EXPECT_FLOAT_EQ(title->getPositionY(), rest.y) << "no hop before 3.5 s";
    // Frame 210 is 3.5 s. The hop peaks 30 frames later at 4.0 s, is down again at 4.5 s, and the
    // next one peaks at 5.0 s, which shows that it repeats.
    frames(30);
    EXPECT_NEAR(title->getPositionY(), rest.y + HomeView::kTitleHopHeight, 1e-3f);
    frames(30);
    EXPECT_NEAR(title->getPositionY(), rest.y, 1e-3f);
    frames(30);
    EXPECT_NEAR(title->getPositionY(), rest.y + HomeView::kTitleHopHeight, 1e-3f) << "and again, for ever";
    EXPECT_FLOAT_EQ(title->getPositionX(), rest.x);
}

TEST_F(HomeViewTest, StartButtonPulsesFromFourSecondsAroundItsLayoutScale)
{
    HomeView* home = buildHome();
    Node* start = layoutNode(home, "start");
    const float rest = home->getStartScale();
    ASSERT_GT(rest, 0.0f);
    frames(240);
    EXPECT_FLOAT_EQ(start->getScaleX(), 0.0f) << "still nothing at 4.0 s";
    frames(1);
    EXPECT_GT(start->getScaleX(), 0.0f);

    // The limits start outside the expected range so that the first sample replaces both. Sampling
    // covers 120 frames, or 2 s. Without the skipped second before it, low would pick up the
    // near-zero sizes of the first growth.
    float low = 100.0f;
    float high = 0.0f;
    frames(60); // past the first growth from 0
    for (int i = 0; i < 120; ++i) {
        frames(1);
        low = std::min(low, start->getScaleX());
        high = std::max(high, start->getScaleX());
    }
    // The tolerance is 2% of the rest size: with a rest of 1.0, high may lie between 1.08 and 1.12
    // and low between 0.98 and 1.02.
    EXPECT_NEAR(high, rest * HomeView::kPulseFactor, 0.02f * rest) << "swells to 1.1 times its size";
    EXPECT_NEAR(low, rest, 0.02f * rest) << "and back (the back ease overshoots a little)";
}

// [SECTION] the start button

TEST_F(HomeViewTest, TapsBeforeTheStartButtonShowsDoNothing)
{
    HomeView* home = buildHome();
    Node* start = layoutNode(home, "start");
    const Vec2 centre = worldCentre(start);
    // A point on the shrunk button's centre is on the edge of its empty box.
    const struct {
        int frame;
        Vec2 offset;
    } taps[] = {{30, {0, 0}}, {120, {10, 5}}, {200, {0, 0}}, {236, {0, 0}}};
    int now = 0;
    for (const auto& t : taps) {
        // Runs only the frames still missing to the wanted moment: 30, then 120 - 32 = 88, then
        // 200 - 122 = 78, then 236 - 202 = 34. The 2 added to now below stands for the frames that
        // tap itself uses, so the last tap ends at frame 238, before the button shows at 240.
        frames(t.frame - now);
        tap(centre + t.offset);
        now = t.frame + 2;
        EXPECT_EQ(home->getClickNode(), nullptr) << "tap at frame " << t.frame;
    }
    // A press that had been taken would change the scene only after its 0.2 s squeeze, so a full
    // second passes before the scene is checked.
    frames(60);
    EXPECT_EQ(VexoScreenManager::getInstance()->currentScene, SCENE_HOME);
    EXPECT_EQ(soundCount("playEffect click_btn.mp3"), 0);
}

TEST_F(HomeViewTest, StartLeadsToTheMapOnceAfterItsSqueeze)
{
    HomeView* home = buildHome();
    Node* start = layoutNode(home, "start");
    const float rest = home->getStartScale();
    frames(5 * 60);
    // Calls made up to this point are taken off at the end, so that only those following the press
    // are counted.
    const int hidesBefore = javaCount("hideBanner");
    lark::EventDispatcher* events = lark::Director::getInstance()->getEventDispatcher();
    // The touch is sent straight to the dispatcher because tap lets frames pass. The checks that
    // follow need the state right after the press, before the squeeze has changed the scale.
    events->handleTouchDown(0, worldCentre(start));
    events->handleTouchUp(0, worldCentre(start));

    EXPECT_EQ(soundCount("playEffect click_btn.mp3"), 1);
    EXPECT_FLOAT_EQ(start->getScaleX(), rest) << "the pulse is stopped at the rest size";
    auto* sparkles = childOfType<lark::ParticleSystem>(VexoEffectLayer::getInstance());
    ASSERT_NE(sparkles, nullptr) << "sparkles at the button";
    EXPECT_NEAR(sparkles->getPositionX(), worldCentre(start).x, 1e-3f);
    EXPECT_NEAR(sparkles->getPositionY(), worldCentre(start).y, 1e-3f);

    // A second press while the button squeezes, and another one later, are refused.
    tap(worldCentre(start));
    // The refused tap has used 2 frames, so this makes 11 of the squeeze's 12 frames, and the one
    // after it completes the 0.2 s.
    frames(9);
    EXPECT_EQ(VexoScreenManager::getInstance()->currentScene, SCENE_HOME) << "the squeeze takes 0.2 s";
    frames(1);
    EXPECT_EQ(VexoScreenManager::getInstance()->currentScene, SCENE_MAP);
    tap(worldCentre(start));
    frames(120);
    EXPECT_EQ(javaCount("hideBanner") - hidesBefore, 1) << "one switch";
    EXPECT_EQ(soundCount("playEffect click_btn.mp3"), 1);
}

TEST_F(HomeViewTest, MoreGamesTapsCallTheJavaSideEachTimeUntilStartIsPressed)
{
    HomeView* home = buildHome();
    Node* more = layoutNode(home, "moregame");
    tap(worldCentre(more));
    EXPECT_EQ(javaCount("onMore"), 1) << "the button works during the entrance";
    // A touch that went down on it counts even when the finger leaves.
    lark::EventDispatcher* events = lark::Director::getInstance()->getEventDispatcher();
    events->handleTouchDown(0, worldCentre(more));
    events->handleTouchUp(0, {1.0f, 1.0f});
    EXPECT_EQ(javaCount("onMore"), 2);

    frames(5 * 60);
    tap(worldCentre(layoutNode(home, "start")));
    // The two taps use 4 frames together, well inside the 12-frame squeeze. The home view is
    // therefore still up, and it is the view itself that refuses this touch.
    tap(worldCentre(more));
    EXPECT_EQ(javaCount("onMore"), 2) << "nothing is taken once start was pressed";
}

TEST_F(HomeViewTest, TapsOnEmptyGroundGoOnToWhatLiesBelow)
{
    HomeView* home = buildHome();
    frames(5 * 60);
    // A counting view in the background layer shows whether a touch got past the home screen. The
    // RefPtr keeps it valid for reading downs.
    lark::RefPtr<Below> below(Below::create());
    VexoBgLayer::getInstance()->addChild(below.get());
    // Between the cake and the groom, well clear of every button.
    const Vec2 ground = worldCentre(layoutNode(home, "taizi")) + Vec2(0.0f, 250.0f);
    tap(ground);
    EXPECT_EQ(below->downs, 1) << "the home screen refuses the touch";
    EXPECT_EQ(home->getClickNode(), nullptr);

    // The counter-check: the count stays at 1 because this touch is held back by the button, while
    // the one on empty ground was let through.
    tap(worldCentre(layoutNode(home, "start")));
    EXPECT_EQ(below->downs, 1) << "the start button takes its touch";
}

// [SECTION] the publisher's buttons

TEST_F(HomeViewTest, PublisherButtonsAndNoticeStripArePlaced)
{
    const struct {
        float width, height;
        const char* banner;
        // The margin is 15, so "50" gives 65 and "80" gives 95. The support button is expected
        // that far below the origin, at y = -65 and y = -95.
        float bannerHeight; // as the Java side's text plus the margin
    } windows[] = {{768, 1024, "50", 65}, {1080, 2340, "80", 95}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.width);
        // gtest has already run SetUp once, so each pass tears that stage down and builds a new
        // one. The calls stay paired, as gtest's own TearDown closes the last stage. Window size
        // and banner height are set before buildHome because the view is placed while it is built.
        TearDown();
        SetUp();
        lark::Director::getInstance()->setWinSize({w.width, w.height});
        useBannerHeight(w.banner);
        HomeView* home = buildHome();

        RateUsView* rateUs = childOfType<RateUsView>(home);
        MoreGamesView* moreGames = childOfType<MoreGamesView>(home);
        YinSiZhengCeShuPingView* policy = childOfType<YinSiZhengCeShuPingView>(home);
        KeFuBtnView* support = childOfType<KeFuBtnView>(home);
        ASSERT_TRUE(rateUs && moreGames && policy && support);
        EXPECT_EQ(rateUs->getPosition(), Vec2(8.0f, 42.0f));
        EXPECT_EQ(moreGames->getPosition(), Vec2(-18.0f, 42.0f));
        EXPECT_EQ(policy->getPosition(), Vec2(0.0f, 42.0f));
        EXPECT_EQ(support->getPosition(), Vec2(0.0f, -w.bannerHeight));

        const std::vector<Node*>& children = home->getChildren();
        // Gives the index in the child list, or the number of children if the node is not there.
        // The three comparisons below form a chain and so fix the order of all four buttons.
        auto at = [&children](Node* n) { return std::find(children.begin(), children.end(), n) - children.begin(); };
        EXPECT_LT(at(rateUs), at(moreGames));
        EXPECT_LT(at(moreGames), at(policy));
        EXPECT_LT(at(policy), at(support));

        lark::Sprite* notice = nullptr;
        for (Node* child : children) {
            auto* sprite = dynamic_cast<lark::Sprite*>(child);
            if (sprite != nullptr && sprite->getFileName() == HomeView::kNoticePicture) {
                notice = sprite;
            }
        }
        ASSERT_NE(notice, nullptr);
        // The smaller of the two ratios to 768 x 1024 counts. The first window gives 1 and a scale
        // of 0.35; for 1080 x 2340 the ratios are 1.406 and 2.285, so the scale is 1.406 * 0.35,
        // about 0.492.
        const float small = std::min(w.width / 768.0f, w.height / 1024.0f);
        EXPECT_FLOAT_EQ(notice->getScaleX(), small * 0.35f);
        const lark::Rect box = notice->getWorldBoundingBox();
        EXPECT_NEAR(box.getMinY(), 0.0f, 1e-3f) << "on the bottom edge";
        EXPECT_NEAR(box.getMidX(), w.width * 0.5f, 1e-3f) << "centred";
    }
    // Puts back the size at which the layout is left unscaled, which the slide-in test relies on.
    lark::Director::getInstance()->setWinSize({768.0f, 1024.0f});
}

} // namespace
