// The trophy shelf and the trophy notice: silhouettes for trophies not won, the first
// visit storing the layout place (and the drag hint on trophy 1), stored places, the
// drag by the finger clamped at the window edges on two windows and stored on release,
// tampered stored places brought back inside the window,
// the newly won trophy's chime, which announces it; the notice's reveal, its light, its
// deaf panel and its way to the shelf 4 s later.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/LoadingView.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/state/MapView.h"
#include "game/state/TrophyManager.h"
#include "game/state/TrophyOpenView.h"
#include "game/state/TrophyView.h"
#include "tests/game/state/StateViewStage.h"

namespace game::testing {
namespace {

class TrophyViewTest : public StateViewStage {
protected:
    static void win(int id, int x = 0, int y = 0)
    {
        store().setBoolForKey("trophy" + std::to_string(id) + "_open", true);
        store().setIntegerForKey("trophy" + std::to_string(id) + "_x", x);
        store().setIntegerForKey("trophy" + std::to_string(id) + "_y", y);
    }
    static lark::Vec2 stored(int id)
    {
        return {static_cast<float>(store().getIntegerForKey("trophy" + std::to_string(id) + "_x")),
                static_cast<float>(store().getIntegerForKey("trophy" + std::to_string(id) + "_y"))};
    }
    static TrophyView* enterShelf() { return enter<TrophyView>(SCENE_TROPHY); }
    // The shelf's child of that name and tag.
    static lark::Node* shelfChild(VexoBaseView* view, const std::string& name, int tag)
    {
        for (lark::Node* child : view->getUINode()->getChildren()) {
            if (child->getName() == name && child->getTag() == tag) {
                return child;
            }
        }
        return nullptr;
    }
    static lark::Node* moveHead()
    {
        return VexoEffectLayer::getInstance()->getChildByName(VexoEffectLayer::kMoveHeadName);
    }
};

// [SECTION] the shelf

TEST_F(TrophyViewTest, NothingWonShowsSixSilhouettesAndTakesNoDrag)
{
    TrophyView* shelf = enterShelf();
    ASSERT_NE(shelf, nullptr);
    for (int id = 1; id <= 6; ++id) {
        SCOPED_TRACE(::testing::Message() << "trophy " << id);
        lark::Node* trophy = shelfChild(shelf, "jiangbei", id);
        ASSERT_NE(trophy, nullptr);
        EXPECT_FALSE(trophy->isVisible());
        EXPECT_TRUE(shelfChild(shelf, "jiangbeihui", id)->isVisible());
        const lark::Vec2 place = trophy->getPosition();
        EXPECT_FALSE(drag(centreOf(trophy), centreOf(trophy) + lark::Vec2(80, 40)));
        EXPECT_EQ(trophy->getPosition(), place);
    }
    for (const auto& [key, value] : store().allValues()) {
        EXPECT_EQ(key.rfind("trophy", 0), std::string::npos) << key << " was written";
    }
}

TEST_F(TrophyViewTest, FirstVisitStoresTheLayoutPlaceAndLaterVisitsUseTheStoredOne)
{
    win(2);
    win(3, 100, 200);
    TrophyView* shelf = enterShelf();
    lark::Node* two = shelfChild(shelf, "jiangbei", 2);
    lark::Node* three = shelfChild(shelf, "jiangbei", 3);
    EXPECT_TRUE(two->isVisible());
    EXPECT_FALSE(shelfChild(shelf, "jiangbeihui", 2)->isVisible());
    EXPECT_FALSE(shelfChild(shelf, "jiangbeihui", 3)->isVisible());
    EXPECT_TRUE(shelfChild(shelf, "jiangbeihui", 4)->isVisible());
    EXPECT_EQ(stored(2), two->getPosition()) << "the layout's place, stored at once";
    EXPECT_EQ(three->getPosition(), lark::Vec2(100, 200));
    EXPECT_EQ(stored(3), lark::Vec2(100, 200));
    EXPECT_EQ(moveHead(), nullptr) << "only trophy 1 shows how to drag";

    // Moved behind the game's back: the next visit reads the store again.
    store().setIntegerForKey("trophy2_x", 300);
    store().setIntegerForKey("trophy2_y", 333);
    EXPECT_EQ(shelfChild(enterShelf(), "jiangbei", 2)->getPosition(), lark::Vec2(300, 333));
}

TEST_F(TrophyViewTest, TrophyOneGetsTheDragHintUntilATrophyIsTouched)
{
    win(1);
    win(2);
    TrophyView* shelf = enterShelf();
    lark::Node* one = shelfChild(shelf, "jiangbei", 1);
    ASSERT_NE(moveHead(), nullptr);
    EXPECT_EQ(moveHead()->getPosition(), one->getParent()->convertToWorldSpace(one->getPosition()));
    EXPECT_FALSE(tap(lark::Vec2(384, 20))) << "the floor: refused";
    EXPECT_NE(moveHead(), nullptr);
    EXPECT_TRUE(tap(centreOf(shelfChild(shelf, "jiangbei", 2))));
    EXPECT_EQ(moveHead(), nullptr);

    enterShelf();
    EXPECT_EQ(moveHead(), nullptr) << "placed at the first visit: no hint again";
}

TEST_F(TrophyViewTest, DragFollowsTheFingerStopsAtTheWindowEdgesAndIsStoredOnRelease)
{
    struct Window {
        float w, h;
    };
    for (Window window : {Window{768, 1024}, Window{1080, 2340}}) {
        SCOPED_TRACE(::testing::Message() << window.w << " x " << window.h);
        lark::Director::getInstance()->setWinSize({window.w, window.h});
        win(2);
        TrophyView* shelf = enterShelf();
        lark::Node* two = shelfChild(shelf, "jiangbei", 2);
        const float scale = shelf->getUINode()->getScaleX();

        // A finger move of d world points is d / scale points on the shelf.
        const lark::Vec2 start = two->getPosition();
        EXPECT_TRUE(drag(centreOf(two), centreOf(two) + lark::Vec2(30.5f, -20.25f) * scale));
        EXPECT_NEAR(two->getPositionX(), start.x + 30.5f, 1e-3f);
        EXPECT_NEAR(two->getPositionY(), start.y - 20.25f, 1e-3f);
        EXPECT_EQ(stored(2), lark::Vec2(start.x + 30.0f, start.y - 21.0f)) << "truncated toward zero";

        // Pushed well past each edge in turn; the corners of the window are left alone,
        // where the bar's buttons would take the next touch, and so is the bar's column
        // down the left edge, where its more-games button stands: the push to the left
        // also goes down.
        struct Push {
            lark::Vec2 by;
            const char* edge;
        };
        for (Push push : {Push{{5000, 0}, "right"}, Push{{-5000, -250 * scale}, "left"}, Push{{0, -5000}, "bottom"}}) {
            SCOPED_TRACE(push.edge);
            EXPECT_TRUE(drag(centreOf(two), centreOf(two) + push.by, 10));
            const lark::Rect box = two->getWorldBoundingBox();
            if (push.by.x > 0) {
                EXPECT_NEAR(box.getMaxX(), window.w, 0.01f);
            } else if (push.by.x < 0) {
                EXPECT_NEAR(box.getMinX(), 0.0f, 0.01f);
            } else {
                EXPECT_NEAR(box.getMinY(), 0.0f, 0.01f);
            }
            EXPECT_EQ(stored(2).x, static_cast<float>(static_cast<int>(two->getPositionX())));
            EXPECT_EQ(stored(2).y, static_cast<float>(static_cast<int>(two->getPositionY())));
        }
        // Out of the bottom-left corner: the clamp held the trophy, so it follows the
        // finger at once, with no slack to take up.
        const lark::Vec2 corner = two->getPosition();
        EXPECT_TRUE(drag(centreOf(two), centreOf(two) + lark::Vec2(10, 10) * scale));
        EXPECT_NEAR(two->getPositionX(), corner.x + 10.0f, 1e-3f);
        EXPECT_NEAR(two->getPositionY(), corner.y + 10.0f, 1e-3f);
        EXPECT_NEAR((two->getWorldBoundingBox().getMinX()), 10.0f * scale, 0.01f);

        EXPECT_TRUE(drag(centreOf(two), centreOf(two) + lark::Vec2(300, 5000), 10));
        EXPECT_NEAR(two->getWorldBoundingBox().getMaxY(), window.h, 0.01f) << "top";
    }
}

TEST_F(TrophyViewTest, TamperedStoredPlacesAreHeldInsideTheWindowAsTheDragHoldsThem)
{
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        const char* name;
        lark::SettingValue x;
        lark::SettingValue y;
    };
    const Case cases[] = {
        {"x at int's bottom", kMin, 322},
        {"both at int's bottom", kMin, kMin},
        {"both at int's top (2^31 as a float)", kMax, kMax},
        {"y far above", 142, kMax},
        {"far right and below", 5000, -5000},
        {"floats past int's range", 2147483648.0f, -3.0e38f},
        {"a float just off the left edge", -0.5f, 400.0f},
    };
    lark::Director::getInstance()->setWinSize({1080, 2340});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        win(2);
        store().setValue("trophy2_x", c.x);
        store().setValue("trophy2_y", c.y);
        TrophyView* shelf = enterShelf();
        lark::Node* two = shelfChild(shelf, "jiangbei", 2);
        ASSERT_TRUE(two->isVisible());
        const lark::Rect box = two->getWorldBoundingBox();
        EXPECT_GE(box.getMinX(), -0.01f);
        EXPECT_LE(box.getMaxX(), 1080.01f);
        EXPECT_GE(box.getMinY(), -0.01f);
        EXPECT_LE(box.getMaxY(), 2340.01f);
        // Where the finger can reach it: it drags, and its new place is stored.
        const lark::Vec2 before = two->getPosition();
        EXPECT_TRUE(drag(centreOf(two), centreOf(two) + lark::Vec2(-40, 30)));
        EXPECT_NE(two->getPosition(), before);
        EXPECT_EQ(stored(2).x, static_cast<float>(static_cast<int>(two->getPositionX())));
        EXPECT_EQ(stored(2).y, static_cast<float>(static_cast<int>(two->getPositionY())));
    }
}

TEST_F(TrophyViewTest, TheShelfGreetsOnlyTheNewlyWonTrophyAndSoAnnouncesIt)
{
    struct Case {
        int newlyWon;
        bool chimes;
    };
    // 7 is no trophy of the shelf: it is not greeted, so it stays waiting for its notice.
    for (Case c : {Case{0, false}, Case{4, true}, Case{7, false}}) {
        SCOPED_TRACE(::testing::Message() << "newly won " << c.newlyWon);
        win(4);
        enter<MapView>(SCENE_MAP);
        TrophyManager::getInstance()->setNewOpenTrophy(c.newlyWon);
        lark::AudioEngine::getInstance().reset();
        // The trophy scene is the one switch a pending trophy does not hold.
        ASSERT_NE(enterShelf(), nullptr);
        const std::vector<std::string> sounds = soundCalls();
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "playEffect lingling.mp3"), c.chimes ? 1 : 0);
        EXPECT_EQ(countChildrenOfType<lark::ParticleSystem>(VexoEffectLayer::getInstance()), c.chimes ? 1 : 0);

        // Greeted on the shelf, the trophy needs no notice: leaving goes through.
        const bool pending = c.newlyWon != 0 && !c.chimes;
        EXPECT_EQ(TrophyManager::getInstance()->getNewOpenTrophy(), pending ? c.newlyWon : 0);
        VexoScreenManager::getInstance()->changeScene(SCENE_MAP, true);
        EXPECT_EQ(scene(), pending ? SCENE_TROPHY : SCENE_MAP);
        EXPECT_EQ(countChildrenOfType<TrophyOpenView>(VexoEffectLayer::getInstance()), pending ? 1 : 0);
        seconds(4.0f + 1.2f);
        EXPECT_EQ(scene(), pending ? SCENE_TROPHY : SCENE_MAP) << "the notice leads back to the shelf";
        TrophyManager::getInstance()->setNewOpenTrophy(0);
    }
}

// [SECTION] the notice

TEST_F(TrophyViewTest, NoticeRevealsTheNewTrophyAndOpensTheShelfFourSecondsLater)
{
    win(3);
    MapView* map = enter<MapView>(SCENE_MAP);
    TrophyManager::getInstance()->setNewOpenTrophy(3);
    lark::AudioEngine::getInstance().reset();
    VexoScreenManager::getInstance()->changeScene(SCENE_HOME, true);
    EXPECT_EQ(scene(), SCENE_MAP) << "the notice instead of the switch";
    EXPECT_EQ(TrophyManager::getInstance()->getNewOpenTrophy(), 0) << "the next switch goes through";
    ASSERT_EQ(countChildrenOfType<TrophyOpenView>(VexoEffectLayer::getInstance()), 1);
    lark::RefPtr<TrophyOpenView> notice;
    for (lark::Node* child : VexoEffectLayer::getInstance()->getChildren()) {
        if (auto* view = dynamic_cast<TrophyOpenView*>(child)) {
            notice = lark::RefPtr<TrophyOpenView>(view);
        }
    }
    const std::vector<std::string> sounds = soundCalls();
    EXPECT_EQ(sounds, (std::vector<std::string>{"playEffect sanhua.mp3", "playEffect hecai.mp3"}));
    EXPECT_NE(notice->getChildByName("grayLayer"), nullptr);
    for (int id = 1; id <= 6; ++id) {
        EXPECT_EQ(shelfChild(notice.get(), "jiangbei", id)->isVisible(), id == 3) << "trophy " << id;
    }
    lark::Node* trophy = shelfChild(notice.get(), "jiangbei", 3);
    lark::Node* light = notice->getUINode()->getChildByName("guang");
    EXPECT_EQ(countChildrenOfType<lark::ParticleSystem>(notice->getUINode()), 1);
    EXPECT_FLOAT_EQ(trophy->getScale(), 0.0f);
    EXPECT_FALSE(light->isVisible());

    frames(29);
    EXPECT_FALSE(light->isVisible());
    frames(1);
    EXPECT_FLOAT_EQ(trophy->getScale(), 1.0f);
    EXPECT_TRUE(light->isVisible());
    EXPECT_NEAR(light->getRotation(), 90.0f, 0.01f);
    frames(30);
    EXPECT_NEAR(light->getRotation(), 180.0f, 0.01f);
    EXPECT_GT(trophy->getScale(), 1.1f) << "the pulse towards 1.2";
    frames(60);
    EXPECT_NEAR(light->getRotation(), 0.0f, 0.01f) << "a full turn starts again from 0";

    // The panel claims nothing: a tap on the meadow goes through to below.
    EXPECT_FALSE(tap(lark::Vec2(700, 40)));
    EXPECT_EQ(map->getClickNode(), nullptr);

    frames(239 - 121);
    EXPECT_EQ(scene(), SCENE_MAP);
    frames(1);
    EXPECT_EQ(scene(), SCENE_TROPHY);
    EXPECT_EQ(notice->getParent(), nullptr);
    EXPECT_EQ(countChildrenOfType<LoadingView>(VexoEffectLayer::getInstance()), 1);
    seconds(1.2f);
    TrophyView* shelf = dynamic_cast<TrophyView*>(VexoMainLayer::getInstance()->getUINode());
    ASSERT_NE(shelf, nullptr);
    EXPECT_TRUE(shelfChild(shelf, "jiangbei", 3)->isVisible());
}

} // namespace
} // namespace game::testing
