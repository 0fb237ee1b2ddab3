// The show scene: its build from the stored choices (the groom shown by type, the
// bride in separates), the panel a second after the start, the tap that mirrors
// and the move that drags, the cake switches, the photo mode, the tape's zoom and
// its clamps, the shutter's opacity rule and the couple's reset after a photo.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "game/frame/VexoUiLayer.h"
#include "game/publisher/CaiNiXiHuanView.h"
#include "game/show/PrintScreenView.h"
#include "game/state/VexoData.h"
#include "tests/game/show/ShowStage.h"

using namespace game;
using lark::Node;
using lark::Vec2;
using lark::WeakPtr;

namespace {

// Drives the real show scene with simulated touches and counted frames, then reads back node
// positions, scales and visibility. Choices go into VexoData before enterShow, because the scene
// is built from them on entry. Timing is checked by frame counts at sixty to the second, so a test
// that watches the first second enters with settle off, and the others let the fixture wait out
// and close the recommendation panel. Touches are sent in world points while nodes answer in
// design points, half as large, so expected positions are half the finger's movement.
class ShowViewTest : public game::testing::ShowStage {
protected:
    // The pictures under a target, by file name.
    static std::vector<std::string> shown(Node* target)
    {
        std::vector<std::string> files;
        for (Node* child : target->getChildren()) {
            if (auto* sprite = dynamic_cast<lark::Sprite*>(child)) {
                files.push_back(sprite->getFileName());
            }
        }
        return files;
    }
    // Stays 0 until the shutter has really acted, which makes it the sign of a capture in the
    // camera tests.
    static int panels() { return countChildrenOfType<PrintScreenView>(VexoUiLayer::getInstance()); }
};

// [SECTION] the build

TEST_F(ShowViewTest, TheChosenGroomAloneStandsAndTheFrameAndShowCakeSwitchWait)
{
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        // Must come before enterShow: the groom is picked while the scene is built.
        VexoData::getInstance()->setBoyType(type);
        ShowView* show = enterShow();
        EXPECT_EQ(part(show, {"boy", "1"})->isVisible(), type == 1);
        EXPECT_EQ(part(show, {"boy", "2"})->isVisible(), type == 2);
        // getBoy has to follow the stored type, since dragging and zooming are checked through it.
        EXPECT_EQ(show->getBoy(), part(show, {"boy", type == 1 ? "1" : "2"}));
        ASSERT_NE(show->getPhotoFrame(), nullptr);
        EXPECT_FALSE(show->getPhotoFrame()->isVisible());
        EXPECT_FALSE(part(show, {"ui", "dangao2"})->isVisible());
        EXPECT_TRUE(part(show, {"ui", "dangao1"})->isVisible());
        ShowToolView* camera = tools(show);
        for (const char* name : {"Panel", "jujiao", "paizhao", "jiantou"}) {
            EXPECT_FALSE(camera->getPart(name)->isVisible()) << name;
        }
        EXPECT_TRUE(camera->getPart("xiangji")->isVisible());
    }
}

// Only the dress is put on by its own operation; a bride in top and skirt (no
// dress) must still wear them in the photo.
TEST_F(ShowViewTest, TheBrideWearsHerTopAndSkirtOrHerDress)
{
    struct Case {
        int dress, top, skirt;
        std::vector<std::string> yifu, shangyi, xiayi;
    };
    // A stored 0 means nothing is worn: the first bride has top 3 and skirt 2 and an empty dress
    // target, the second has dress 4 and both other targets empty.
    const std::vector<Case> cases = {
        {0, 3, 2, {}, {"3/st/shangyi_3.png"}, {"3/st/xiayi_2.png"}},
        {4, 0, 0, {"wc_3/wc_zhuangban/wc_yifu4.png"}, {}, {}},
    };
    VexoData* data = VexoData::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dress);
        data->setYiFu(c.dress);
        data->setShangYi(c.top);
        data->setXiaYi(c.skirt);
        data->setDanGao(2);
        // No settling is needed, as the clothes and the cake are already in place when the scene
        // change returns.
        ShowView* show = enterShow(false);
        EXPECT_EQ(shown(part(show, {"girl", "yifu"})), c.yifu);
        EXPECT_EQ(shown(part(show, {"girl", "shangyi"})), c.shangyi);
        EXPECT_EQ(shown(part(show, {"girl", "xiayi"})), c.xiayi);
        EXPECT_EQ(shown(part(show, {"dangao", "dangao", "dangao"})),
                  std::vector<std::string>{"wc_4/wc_dangao/wc_dangao2.png"});
        EXPECT_EQ(data->getShangYi(), c.top) << "the rebuild stores nothing";
        EXPECT_EQ(data->getXiaYi(), c.skirt);
        EXPECT_EQ(data->getYiFu(), c.dress);
    }
}

TEST_F(ShowViewTest, TheRecommendationPanelComesOneSecondAfterTheStartUnlessTheSceneIsLeft)
{
    // Settling would wait for the panel and close it, so the frames are counted here by hand: none
    // after 59, one on the 60th.
    enterShow(false);
    frames(59);
    EXPECT_EQ(countChildrenOfType<CaiNiXiHuanView>(VexoUiLayer::getInstance()), 0);
    frames(1);
    EXPECT_EQ(countChildrenOfType<CaiNiXiHuanView>(VexoUiLayer::getInstance()), 1);
    // Takes the first panel down so that it cannot be counted in the second half of the test.
    VexoUiLayer::getInstance()->removeAllChildren();

    enterShow(false);
    frames(30);
    // Leaves halfway to the panel's moment; the two seconds that follow run well past it, so a
    // timer that outlived the scene would show up in the count.
    VexoScreenManager::getInstance()->changeScene(SCENE_MAP, false);
    seconds(2.0f);
    EXPECT_EQ(countChildrenOfType<CaiNiXiHuanView>(VexoUiLayer::getInstance()), 0);
}

// [SECTION] dragging and mirroring

TEST_F(ShowViewTest, TenPointsOfMovementMirrorElevenDrag)
{
    struct Case {
        const char* name;
        int boyType;
        Vec2 at;     // design point touched
        Vec2 by;     // world points the finger moves
        bool mirror; // x scale negated
    };
    // The limit is taken on each axis by itself: (10, 10) still mirrors although the finger
    // travels about 14.1 points. Fractions are dropped, so 10.9 counts as 10, while 11 on either
    // axis makes the stroke a plain drag.
    const std::vector<Case> cases = {
        {"a tap on the bride", 1, {300, 500}, {0, 0}, true},
        {"ten points right", 1, {300, 500}, {10, 0}, true},
        {"ten and nine tenths down: whole points count", 1, {300, 500}, {0, -10.9f}, true},
        {"eleven points left", 1, {300, 500}, {-11, 0}, false},
        {"eleven up, three right", 1, {300, 500}, {3, 11}, false},
        {"groom 1", 1, {560, 560}, {10, 10}, true},
        {"groom 2", 2, {560, 440}, {0, 11}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VexoData::getInstance()->setBoyType(c.boyType);
        ShowView* show = enterShow();
        // The bride is touched at x 300 and the grooms at x 560, so 400 tells them apart.
        Node* node = c.at.x < 400 ? show->getGirl() : show->getBoy();
        const Vec2 before = node->getPosition();
        const float scaleX = node->getScaleX();
        stroke(design(c.at), design(c.at) + c.by);
        EXPECT_FLOAT_EQ(node->getScaleX(), c.mirror ? -scaleX : scaleX);
        // The move is in the parent's points: half the world's here.
        EXPECT_NEAR(node->getPositionX(), before.x + c.by.x * 0.5f, 1e-3f);
        EXPECT_NEAR(node->getPositionY(), before.y + c.by.y * 0.5f, 1e-3f);
    }
}

TEST_F(ShowViewTest, AHiddenGroomIsNotTouchedAndAMoveFollowsEveryStep)
{
    ShowView* show = enterShow(); // groom 1 shown; groom 2 stands in the same place, hidden
    Node* two = part(show, {"boy", "2"});
    Node* one = part(show, {"boy", "1"});
    const Vec2 start = design({560, 500});
    events()->handleTouchDown(0, start);
    // Each move is 20 world points past the last one, not past the start. Adding the distance from
    // the start at each step would give 10 + 20 + 30 + 40 = 100 design points and put the groom at
    // 660 instead of 600.
    for (int i = 1; i <= 4; ++i) {
        events()->handleTouchMove(0, start + Vec2(20.0f * i, 0));
        frames(1);
    }
    // Released where the last move ended, so the touch-up brings no further distance.
    events()->handleTouchUp(0, start + Vec2(80, 0));
    frames(1);
    EXPECT_FLOAT_EQ(one->getPositionX(), 600.0f) << "four steps of 10 design points";
    EXPECT_FLOAT_EQ(two->getPositionX(), 560.0f);
    EXPECT_FLOAT_EQ(two->getScaleX(), 1.0f);
}

TEST_F(ShowViewTest, ACakeSwitchAfterAMoveTogglesTheCakeAndLeavesTheBrideAlone)
{
    ShowView* show = enterShow();
    Node* girl = show->getGirl();
    // 60 by 40 world points are 30 by 20 design points, which takes the bride from (300, 500) to
    // (330, 520). It is also far enough not to mirror her, so her scale is still 1 when the
    // switches are tapped.
    stroke(design({300, 500}), design({300, 500}) + Vec2(60, 40));
    const Vec2 moved = girl->getPosition();
    ASSERT_EQ(moved, Vec2(330, 520));
    Node* hide = part(show, {"ui", "dangao1"});
    Node* showCake = part(show, {"ui", "dangao2"});
    Node* cake = part(show, {"dangao"});
    Node* stand = part(show, {"wc_taizi"});
    // The cake starts out shown, so the first tap hides it and the second brings it back.
    for (bool cakeShown : {false, true}) {
        SCOPED_TRACE(cakeShown);
        // Both switches share one place: the one shown takes the tap.
        tap(design({680, 700}));
        EXPECT_EQ(cake->isVisible(), cakeShown);
        EXPECT_EQ(stand->isVisible(), cakeShown);
        EXPECT_EQ(hide->isVisible(), cakeShown);
        EXPECT_EQ(showCake->isVisible(), !cakeShown);
        EXPECT_EQ(girl->getPosition(), moved);
        EXPECT_FLOAT_EQ(girl->getScaleX(), 1.0f) << "the bride is no longer selected";
    }
}

// [SECTION] the camera

TEST_F(ShowViewTest, TheCameraSlidesInAndOpensThePhotoMode)
{
    ShowView* show = enterShow(false);
    Node* camera = tools(show)->getPart("xiangji");
    // The design is 768 wide, so at 1000 the camera, 100 wide about its centre, is wholly beyond
    // the right edge. Its slide ends at the layout's own 680 half a second later.
    EXPECT_FLOAT_EQ(camera->getPositionX(), 1000.0f);
    frames(30);
    EXPECT_FLOAT_EQ(camera->getPositionX(), 680.0f);

    // Has to wait for the slide to end, as the tap aims at where the camera is now, and it comes
    // before the recommendation panel is due.
    openPhotoMode(show);
    EXPECT_TRUE(show->getPhotoFrame()->isVisible());
    for (const char* name : {"Panel", "jujiao", "paizhao", "jiantou"}) {
        EXPECT_TRUE(tools(show)->getPart(name)->isVisible()) << name;
    }
    EXPECT_FALSE(camera->isVisible());
    EXPECT_EQ(panels(), 0);
}

TEST_F(ShowViewTest, TheTapeZoomsTheCoupleWithinItsClamps)
{
    // Groom 2 is chosen so that the last check can show groom 1, hidden, keeping his scale.
    VexoData::getInstance()->setBoyType(2);
    ShowView* show = enterShow();
    openPhotoMode(show);
    Node* knob = tools(show)->getPart("jiaodai");
    struct Drag {
        const char* name;
        float worldDy;
        float knobY, girlScale, boyScale;
    };
    // k = (152.26 − y) / 148.81; bride 0.65 + 0.5 k, groom 0.75 + 0.5 k.
    const std::vector<Drag> drags = {
        {"up 20 world points: 10 in the tape", 20, 86.13f, 0.65f + 0.5f * (152.26f - 86.13f) / 148.81f,
         0.75f + 0.5f * (152.26f - 86.13f) / 148.81f},
        {"far up: the top", 600, 148.81f, 0.6616f, 0.7616f},
        {"far down: the bottom", -900, 3.45f, 1.15f, 1.25f},
    };
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.name);
        // The drags build on each other: the knob stays where the last one left it, so its centre
        // is measured afresh each time.
        const Vec2 from = centreOf(knob);
        stroke(from, from + Vec2(0, d.worldDy));
        EXPECT_NEAR(knob->getPositionY(), d.knobY, 1e-3f);
        EXPECT_NEAR(show->getGirl()->getScale(), d.girlScale, 1e-3f);
        EXPECT_NEAR(show->getBoy()->getScale(), d.boyScale, 1e-3f);
        EXPECT_FLOAT_EQ(part(show, {"boy", "1"})->getScale(), 1.0f) << "only the shown groom";
    }
}

TEST_F(ShowViewTest, TheShutterActsOnlyWhenFullyOpaque)
{
    ShowView* show = enterShow();
    openPhotoMode(show);
    Node* shutter = tools(show)->getPart("paizhao");
    // One step below full opacity is already refused, and the photo mode stays open as it was.
    shutter->setOpacity(254);
    tap(centreOf(shutter));
    EXPECT_EQ(panels(), 0);
    EXPECT_TRUE(shutter->isVisible());
    EXPECT_TRUE(show->getPhotoFrame()->isVisible());

    shutter->setOpacity(255);
    tap(centreOf(shutter));
    EXPECT_EQ(panels(), 1);
    // The shutter and the frame go away while the camera returns, ready for another photo. The
    // tool view and the switches' parent must be visible again too, as the picture is taken
    // without them.
    EXPECT_FALSE(shutter->isVisible());
    EXPECT_FALSE(show->getPhotoFrame()->isVisible());
    EXPECT_TRUE(tools(show)->getPart("xiangji")->isVisible());
    EXPECT_TRUE(tools(show)->isVisible());
    EXPECT_TRUE(part(show, {"ui"})->isVisible());
}

TEST_F(ShowViewTest, AfterAPhotoTheKnobRestsAndTheCoupleIsResetHalfASecondLater)
{
    ShowView* show = enterShow();
    openPhotoMode(show);
    Node* knob = tools(show)->getPart("jiaodai");
    // 100 world points down put the knob at 26.13, so k is about 0.848 and the bride's scale about
    // 1.07, clearly different from the 0.9 she is reset to.
    stroke(centreOf(knob), centreOf(knob) + Vec2(0, -100));
    Node* girl = show->getGirl();
    Node* boy = show->getBoy();
    stroke(design({300, 500}), design({300, 500}) + Vec2(100, 0)); // the bride elsewhere
    const float zoomed = girl->getScale();
    ASSERT_GT(zoomed, 1.0f);

    // Only the touch-down is sent, since the shutter acts on it: the knob is back at rest before a
    // frame has passed, and the half second can be counted from exactly here, 29 frames without a
    // change and the 30th with it.
    events()->handleTouchDown(0, centreOf(tools(show)->getPart("paizhao")));
    EXPECT_FLOAT_EQ(knob->getPositionY(), 76.13f);
    frames(29);
    EXPECT_FLOAT_EQ(girl->getScale(), zoomed);
    EXPECT_NE(girl->getPosition(), Vec2(355.95f, 807.86f));
    frames(1);
    // Both get the same fixed scale and fixed places, whatever the tape and the drags had made of
    // them.
    EXPECT_FLOAT_EQ(girl->getScale(), 0.9f);
    EXPECT_FLOAT_EQ(boy->getScale(), 0.9f);
    EXPECT_EQ(girl->getPosition(), Vec2(355.95f, 807.86f));
    EXPECT_EQ(boy->getPosition(), Vec2(630.68f, 859.53f));
    // Ends the touch opened above, so that finger 0 does not stay down after the test.
    events()->handleTouchUp(0, centreOf(tools(show)->getPart("xiangji")));
    frames(1);
}

TEST_F(ShowViewTest, LeavingBeforeTheResetLeavesNothingRunning)
{
    ShowView* show = enterShow();
    openPhotoMode(show);
    tap(centreOf(tools(show)->getPart("paizhao")));
    // A weak pointer does not keep the scene alive, so it turns null only if nothing else, the
    // pending reset included, still holds the view.
    WeakPtr<ShowView> gone(show);
    VexoUiLayer::getInstance()->removeAllChildren();
    VexoScreenManager::getInstance()->changeScene(SCENE_MAP, false);
    EXPECT_EQ(gone.get(), nullptr);
    EXPECT_EQ(ShowView::ShowViewInstance, nullptr);
    // Runs past the half second at which the reset would have come, now that the view it would
    // have worked on is gone.
    seconds(1.0f);
    EXPECT_EQ(VexoScreenManager::getInstance()->currentScene, SCENE_MAP);
}

} // namespace
