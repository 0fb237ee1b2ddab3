// The map scene on the real layer stack and asset pack: every step, number and the
// cabinet start their scene through the loading screen 0.7 s after the tap, a second
// tap is refused, a step wins where it overlaps the cabinet, a missed tap is not
// claimed, a refused switch leaves the map deaf, the figure's stored place and the
// cloud chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/nodes/ParticleSystem.h"
#include "game/frame/LoadingView.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/scenes/DressView.h"
#include "game/state/MapView.h"
#include "game/state/TrophyManager.h"
#include "game/state/TrophyOpenView.h"
#include "tests/game/state/StateViewStage.h"

namespace game::testing {
namespace {

// Plays taps on the map and counts frames up to the exact one on which the scene changes. A tap on
// a target is followed by a pop of 0.2 s and a wait of 0.5 s, together 42 frames at 60 a second,
// and the click node shows which target holds the claim meanwhile. Node pointers belong to one
// visit to the map, so the tests look them up again after entering it anew.
class MapViewTest : public StateViewStage {
protected:
    static MapView* enterMap() { return enter<MapView>(SCENE_MAP); }
    // Steps and numbers share the tags 1 to 6, so the group name decides which is meant. A missing
    // group or tag gives null.
    static lark::Node* mapChild(MapView* map, const std::string& group, int tag)
    {
        lark::Node* parent = map->getUINode()->getChildByName(group);
        return parent != nullptr ? parent->getChildByTag(tag) : nullptr;
    }
};

TEST_F(MapViewTest, EveryTargetSwitchesThroughLoadingSevenTenthsOfASecondAfterTheTap)
{
    struct Target {
        const char* group; // "" for the cabinet
        int tag;
        CURRENTSCENE scene;
    };
    // A number leads to the same scene as the step with its tag; the cabinet has no group and is
    // found by its own name.
    const std::vector<Target> targets = {
        {"step", 1, SCENE_MASK},  {"step", 2, SCENE_MAKE_UP},    {"step", 3, SCENE_DRESS},
        {"step", 4, SCENE_DANGAO}, {"step", 5, SCENE_SELECT_BOY}, {"step", 6, SCENE_SHOW},
        {"shuzi", 1, SCENE_MASK}, {"shuzi", 2, SCENE_MAKE_UP},   {"shuzi", 3, SCENE_DRESS},
        {"shuzi", 4, SCENE_DANGAO}, {"shuzi", 5, SCENE_SELECT_BOY}, {"shuzi", 6, SCENE_SHOW},
        {"", 0, SCENE_TROPHY},
    };
    for (const Target& target : targets) {
        SCOPED_TRACE(::testing::Message() << (*target.group != '\0' ? target.group : "jiangbei") << "#"
                                          << target.tag);
        // Each round ends in another scene, so the map has to be entered again before the next
        // target can be tapped.
        MapView* map = enterMap();
        ASSERT_NE(map, nullptr);
        lark::Node* node = *target.group != '\0' ? mapChild(map, target.group, target.tag)
                                                 : map->getUINode()->getChildByName("jiangbei");
        ASSERT_NE(node, nullptr);
        lark::AudioEngine::getInstance().reset();
        const float restScale = node->getScaleX();

        EXPECT_TRUE(tap(centreOf(node)));
        EXPECT_EQ(soundCalls(), (std::vector<std::string>{"playEffect click_btn.mp3"}));
        EXPECT_EQ(countChildrenOfType<lark::ParticleSystem>(VexoEffectLayer::getInstance()), 1)
            << "the sparkles are on the effect layer";
        // 6 frames are 0.1 s, the middle of the pop, where the node has to be larger than at rest.
        frames(6);
        EXPECT_GT(node->getScaleX(), restScale) << "the pop is on its way up";
        frames(35); // 0.1 s after the up, 41 frames in all
        // One frame short of 42 the scene must still be the map, while the pop, over since frame
        // 12, has brought the node back to its old scale.
        EXPECT_EQ(scene(), SCENE_MAP);
        EXPECT_FLOAT_EQ(node->getScaleX(), restScale);
        // The 42nd frame, 0.7 * 60. The scene value and the loading screen have to change on this
        // same frame.
        frames(1);
        EXPECT_EQ(scene(), target.scene) << "0.2 s of pop and 0.5 s of waiting";
        EXPECT_EQ(countChildrenOfType<LoadingView>(VexoEffectLayer::getInstance()), 1);
    }
    EXPECT_EQ(_unclaimed, 0);
}

TEST_F(MapViewTest, SecondTapDuringTheSwitchIsRefused)
{
    MapView* map = enterMap();
    lark::Node* three = mapChild(map, "shuzi", 3);
    lark::Node* one = mapChild(map, "step", 1);
    ASSERT_TRUE(tap(centreOf(three)));
    // Frame 17 lies past the 12 frames of the pop, in the waiting part, where a claim that ended
    // with the pop would let the second tap in.
    frames(17);
    lark::AudioEngine::getInstance().reset();
    EXPECT_FALSE(tap(centreOf(one))) << "the second tap goes through to what lies below";
    EXPECT_TRUE(soundCalls().empty());
    EXPECT_EQ(map->getClickNode(), three);
    // 17 + 1 + 24 = 42, as the refused tap takes a frame itself: it neither delays nor hastens the
    // first switch.
    frames(24);
    EXPECT_EQ(scene(), SCENE_DRESS);
    // Longer than the 0.7 s a switch takes, so one started by the refused tap would have replaced
    // the scene by now.
    seconds(1.2f);
    EXPECT_EQ(scene(), SCENE_DRESS);
    EXPECT_NE(dynamic_cast<DressView*>(VexoMainLayer::getInstance()->getUINode()), nullptr);
}

TEST_F(MapViewTest, StepWinsWhereItOverlapsTheCabinetAndEmptyGroundIsNotClaimed)
{
    MapView* map = enterMap();
    const lark::Rect step = mapChild(map, "step", 6)->getWorldBoundingBox();
    const lark::Rect cabinet = map->getUINode()->getChildByName("jiangbei")->getWorldBoundingBox();
    // The larger of the minima and the smaller of the maxima bound the overlap. Spans of 100 to
    // 200 and 150 to 300 would share 150 to 200, and the middle, 175, lies in both.
    const float x0 = std::max(step.getMinX(), cabinet.getMinX());
    const float x1 = std::min(step.getMaxX(), cabinet.getMaxX());
    const float y0 = std::max(step.getMinY(), cabinet.getMinY());
    const float y1 = std::min(step.getMaxY(), cabinet.getMaxY());
    ASSERT_TRUE(x0 < x1 && y0 < y1) << "the layout puts the cabinet behind step 6";

    // Goes before the tap on the overlap, because a tap that claims nothing must leave the map
    // free for the next one.
    EXPECT_FALSE(tap(lark::Vec2(700.0f, 40.0f))) << "meadow, no step";
    EXPECT_EQ(map->getClickNode(), nullptr);

    EXPECT_TRUE(tap(lark::Vec2((x0 + x1) * 0.5f, (y0 + y1) * 0.5f)));
    EXPECT_EQ(map->getClickNode(), mapChild(map, "step", 6));
    frames(42);
    EXPECT_EQ(scene(), SCENE_SHOW);
}

TEST_F(MapViewTest, SwitchRefusedByATrophyNoticeLeavesTheMapDeaf)
{
    MapView* map = enterMap();
    // Set before the tap, so that the notice is pending when the switch is tried 42 frames later.
    TrophyManager::getInstance()->setNewOpenTrophy(2);
    ASSERT_TRUE(tap(centreOf(mapChild(map, "step", 1))));
    frames(42);
    EXPECT_EQ(scene(), SCENE_MAP);
    EXPECT_EQ(countChildrenOfType<TrophyOpenView>(VexoEffectLayer::getInstance()), 1);
    // The same view object is still in place, not a map built anew, so it keeps the state the
    // first tap left it in.
    EXPECT_EQ(VexoMainLayer::getInstance()->getUINode(), map);
    EXPECT_FALSE(tap(centreOf(mapChild(map, "step", 2))));
    EXPECT_FALSE(tap(centreOf(map->getUINode()->getChildByName("jiangbei"))));
}

TEST_F(MapViewTest, FigureTakesTheStoredPlaceOnlyWhenBothCoordinatesArePositive)
{
    // The reference place, read before the loop stores any coordinates.
    const lark::Vec2 layout = enterMap()->getUINode()->getChildByName("xiaoren")->getPosition();
    struct Case {
        float x, y;
        bool moved;
    };
    // One coordinate fails at a time, by zero or by a negative x, while (120.5, 300) and (1, 1)
    // pass. Judging x and y separately would move the figure in (120, 0) and (0, 300).
    for (Case c : {Case{0, 0, false}, Case{120.5f, 300, true}, Case{120, 0, false}, Case{0, 300, false},
                   Case{-5, 300, false}, Case{1, 1, true}}) {
        SCOPED_TRACE(::testing::Message() << "stored (" << c.x << ", " << c.y << ")");
        // The switch reads the store: the stored values are what counts.
        store().setFloatForKey("map_role_x", c.x);
        store().setFloatForKey("map_role_y", c.y);
        // The map is entered again for each case, because the stored place takes effect on
        // entering.
        const lark::Vec2 at = enterMap()->getUINode()->getChildByName("xiaoren")->getPosition();
        EXPECT_EQ(at, c.moved ? lark::Vec2(c.x, c.y) : layout);
    }
}

TEST_F(MapViewTest, CloudsDriftLeftInAChainAndComeBackAfterAPause)
{
    MapView* map = enterMap();
    lark::Node* ui = map->getUINode();
    lark::Node* clouds[3] = {ui->getChildByName("yun1"), ui->getChildByName("yun2"), ui->getChildByName("yun3")};
    // Copied before any frame runs, since the nodes themselves move on.
    const lark::Vec2 starts[3] = {clouds[0]->getPosition(), clouds[1]->getPosition(), clouds[2]->getPosition()};
    // The first cloud drifts 1100 to the left, the second to where the first began and the third
    // to where the second began.
    const lark::Vec2 targets[3] = {starts[0] - lark::Vec2(1100.0f, 0.0f), starts[0], starts[1]};

    // A leg of 24.1 s is 1446 frames, so 723 is its middle and the mean of start and target is
    // expected there.
    frames(723); // halfway
    for (int i = 0; i < 3; ++i) {
        const lark::Vec2 p = clouds[i]->getPosition();
        EXPECT_NEAR(p.x, (starts[i].x + targets[i].x) * 0.5f, 2.0f) << "cloud " << i + 1;
        EXPECT_NEAR(p.y, (starts[i].y + targets[i].y) * 0.5f, 2.0f) << "cloud " << i + 1;
    }
    frames(722); // 1445 frames: one short of 24.1 s
    for (int i = 0; i < 3; ++i) {
        // The first cloud covers 1100 in 1446 frames, about 0.76 a frame, so one frame short of
        // the end lies within the tolerance of 2.
        EXPECT_LT(clouds[i]->getPosition().distance(targets[i]), 2.0f) << "cloud " << i + 1;
    }
    // Leads to frame 1448, two past the end of the leg, when the clouds must be back at their
    // starts.
    frames(3);
    // Covers frames 1448 to 1532. ASSERT ends the test at the first cloud that moves, instead of
    // reporting it again for the remaining frames.
    for (int pause = 0; pause < 85; ++pause) {
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(clouds[i]->getPosition(), starts[i]) << "cloud " << i + 1 << " waits, frame " << pause;
        }
        frames(1);
    }
    // Leads to frame 1543, so the pause has to end between 1532 and here.
    frames(10);
    EXPECT_LT(clouds[0]->getPositionX(), starts[0].x) << "the second leg has begun";
}

} // namespace
} // namespace game::testing
