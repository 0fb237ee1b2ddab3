// Layouts loaded scaled and aligned to the window, and the timelines started with
// them: the one-shot node that removes itself, the tagged panel timeline that stays.
#include <gtest/gtest.h>

#include <string>

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Node.h"
#include "engine/layout/Timeline.h"
#include "game/frame/VexoReaderManager.h"
#include "tests/engine/layout/LayoutFixtures.h"

using namespace game;

namespace {

// One step of the main loop at 60 frames a second, the rate at which the timeline's 90 frames last
// 1.5 s.
constexpr float kFrame = 1.0f / 60.0f;

// A plain layout of the design size, with a 90-frame timeline on one child.
const char* kLayout = R"({
  "root": {"name": "root", "scale": 0.5, "children": [{"kind": "Sprite", "name": "star", "size": [10, 10]}]},
  "timeline": {"duration": 90, "tracks": [
    {"target": "star", "rotation": [{"frame": 0, "value": 0}, {"frame": 90, "value": 90}]}]}
})";

class ReaderManagerTest : public ::testing::Test {
protected:
    // The director and the file utilities are singletons that outlive the fixture, so both are
    // reset here and again in TearDown; otherwise a window size or running scene from one test
    // could reach the next. The running scene is set after the reset, and the layout is written
    // afresh for each test.
    void SetUp() override
    {
        lark::Director::getInstance()->reset();
        lark::FileUtils::getInstance().reset();
        _file = _dir.write("layout.csb", kLayout);
        lark::Director::getInstance()->runWithScene(lark::Scene::create());
    }
    void TearDown() override
    {
        lark::Director::getInstance()->reset();
        lark::FileUtils::getInstance().reset();
    }
    void window(float w, float h) { lark::Director::getInstance()->setWinSize({w, h}); }
    static void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            lark::Director::getInstance()->mainLoop(kFrame);
        }
    }

    // Owns the place the layout is written to. As a fixture member it lives until after TearDown,
    // so _file stays usable through the whole test.
    lark::testing::LayoutDir _dir;
    std::string _file;
};

// One row of a placement table: window, alignment and scale mode go in, the last four fields are
// the expected result. The rows are filled by position, so the field order must match them.
struct Placement {
    float winW, winH;
    ALIGNTYPE align;
    SCALETYPE scale;
    float scaleX, scaleY, x, y;
};

// Scale comes first because the space left for alignment depends on it. On 1080 × 2340, fit takes
// the smaller ratio, 1.40625: the layout becomes 1080 × 1440, leaving 900 in height, so y is 0 at
// the bottom, 450 centred and 900 at the top. Cover takes the larger ratio, 2.28515625: the layout
// is 1755 wide, 675 too many, so x is -675 aligned right and -337.5 centred.
TEST_F(ReaderManagerTest, DesignLayoutIsScaledThenAlignedToTheWindow)
{
    const float fit = 1.40625f;          // 1080 / 768
    const float cover = 2.28515625f;     // 2340 / 1024
    // Values outside the enums are covered too: an unknown alignment leaves the node at 0, 0 as
    // ALIGN_NONE does, and an unknown scale mode keeps the file's own scale as SCALE_NONE does.
    const Placement cases[] = {
        {1080, 2340, ALIGN_CENTER, SCALE_FIT, fit, fit, 0, 450},
        {1080, 2340, ALIGN_BOTTOM_CENTER, SCALE_FIT, fit, fit, 0, 0},
        {1080, 2340, ALIGN_TOP_CENTER, SCALE_FIT, fit, fit, 0, 900},
        {1080, 2340, ALIGN_TOP_LEFT, SCALE_FIT, fit, fit, 0, 900},
        {1080, 2340, ALIGN_LEFT_CENTER, SCALE_FIT, fit, fit, 0, 450},
        {1080, 2340, ALIGN_RIGHT_CENTER, SCALE_WIDTH, fit, fit, 0, 450},
        {1080, 2340, ALIGN_CENTER, SCALE_COVER, cover, cover, -337.5f, 0},
        {1080, 2340, ALIGN_BOTTOM_RIGHT, SCALE_HEIGHT, cover, cover, -675, 0},
        {1080, 2340, ALIGN_TOP_RIGHT, SCALE_COVER, cover, cover, -675, 0},
        {1080, 2340, ALIGN_BOTTOM_LEFT, SCALE_COVER, cover, cover, 0, 0},
        {1080, 2340, ALIGN_CENTER, SCALE_STRETCH, fit, cover, 0, 0},
        // The file's own scale (0.5) stays: a 384 × 512 box centred.
        {1080, 2340, ALIGN_CENTER, SCALE_NONE, 0.5f, 0.5f, 348, 914},
        {1080, 2340, ALIGN_NONE, SCALE_FIT, fit, fit, 0, 0},
        {1080, 2340, static_cast<ALIGNTYPE>(42), SCALE_FIT, fit, fit, 0, 0},
        {1080, 2340, ALIGN_CENTER, static_cast<SCALETYPE>(0), 0.5f, 0.5f, 348, 914},
        {1536, 2048, ALIGN_TOP_RIGHT, SCALE_FIT, 2, 2, 0, 0},
        {1536, 2048, ALIGN_CENTER, SCALE_NONE, 0.5f, 0.5f, 576, 768},
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.winW << "x" << c.winH << " align " << c.align << " scale " << c.scale);
        window(c.winW, c.winH);
        // The node comes back without a parent, so the RefPtr is what holds it for the length of
        // one row.
        lark::RefPtr<lark::Node> node(VexoReaderManager::getNodeFromStudio(_file, c.align, c.scale, 768, 1024));
        ASSERT_TRUE(node);
        EXPECT_FLOAT_EQ(node->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(node->getScaleY(), c.scaleY);
        EXPECT_FLOAT_EQ(node->getPositionX(), c.x);
        EXPECT_FLOAT_EQ(node->getPositionY(), c.y);
        EXPECT_EQ(node->getParent(), nullptr) << "the caller adds it";
    }
}

// When window and design are the same size both ratios are exactly 1 and no space is left over, so
// exact comparison is fine here. The file's own scale of 0.5 must be replaced, not multiplied, or
// the result would be 0.5.
TEST_F(ReaderManagerTest, OnTheDesignWindowEveryCombinationIsIdentity)
{
    window(768, 1024);
    // Both loops walk enum values as integers, so they rely on the enumerators between these ends
    // being consecutive. SCALE_NONE must stay outside the inner range: it keeps 0.5 and would fail
    // the check for 1.
    for (int align = ALIGN_NONE; align <= ALIGN_BOTTOM_CENTER; ++align) {
        for (int scale = SCALE_COVER; scale <= SCALE_HEIGHT; ++scale) {
            lark::RefPtr<lark::Node> node(VexoReaderManager::getNodeFromStudio(
                _file, static_cast<ALIGNTYPE>(align), static_cast<SCALETYPE>(scale), 768, 1024));
            ASSERT_TRUE(node);
            EXPECT_EQ(node->getScaleX(), 1.0f) << align << "/" << scale;
            EXPECT_EQ(node->getScaleY(), 1.0f) << align << "/" << scale;
            EXPECT_EQ(node->getPosition(), lark::Vec2(0, 0)) << align << "/" << scale;
        }
    }
}

// The same rules with a narrower design. On 1536 × 2048 the height limits the fit to 2, so the
// 1360-wide panel leaves 176 points: 88 when centred, 176 when aligned right. On 1080 × 2340
// SCALE_WIDTH gives about 1.588 and a height of about 1626, which puts a top-aligned panel at y of
// about 714.
TEST_F(ReaderManagerTest, PanelLayoutsUseThe680By1024Design)
{
    const Placement cases[] = {
        // fit = min(1536 / 680, 2) = 2: a 1360-wide panel with 88 points each side
        {1536, 2048, ALIGN_CENTER, SCALE_FIT, 2, 2, 88, 0},
        {1536, 2048, ALIGN_TOP_RIGHT, SCALE_FIT, 2, 2, 176, 0},
        {1080, 2340, ALIGN_TOP_CENTER, SCALE_WIDTH, 1080.0f / 680, 1080.0f / 680, 0, 2340 - 1024 * 1080.0f / 680},
        {1080, 2340, ALIGN_BOTTOM_CENTER, SCALE_COVER, 2.28515625f, 2.28515625f, (1080 - 680 * 2.28515625f) / 2, 0},
        {768, 1024, ALIGN_CENTER, SCALE_STRETCH, 768.0f / 680, 1, 0, 0},
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.winW << "x" << c.winH << " align " << c.align << " scale " << c.scale);
        window(c.winW, c.winH);
        lark::RefPtr<lark::Node> node(VexoReaderManager::getNodeFromStudio680_1024(_file, c.align, c.scale));
        ASSERT_TRUE(node);
        EXPECT_FLOAT_EQ(node->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(node->getScaleY(), c.scaleY);
        // Positions are small differences of large products, such as 2340 - 1024 * 1080 / 680,
        // where float rounding depends on the order of the operations, so they get an absolute
        // tolerance.
        EXPECT_NEAR(node->getPositionX(), c.x, 1e-3);
        EXPECT_NEAR(node->getPositionY(), c.y, 1e-3);
    }
}

// A layout that cannot be found is reported by a null result in each of these four loaders, so
// callers have to check before they add or run what they get.
TEST_F(ReaderManagerTest, MissingLayoutGivesNull)
{
    EXPECT_EQ(VexoReaderManager::getNodeFromStudio("nowhere.csb", ALIGN_CENTER, SCALE_FIT, 768, 1024), nullptr);
    EXPECT_EQ(VexoReaderManager::getNodeFromStudio680_1024("nowhere.csb", ALIGN_CENTER, SCALE_FIT), nullptr);
    EXPECT_EQ(VexoReaderManager::getActionNodeFromStudio("nowhere.csb", ALIGN_CENTER, SCALE_FIT, false), nullptr);
    EXPECT_EQ(VexoReaderManager::getActionFromStudio("nowhere.csb", true), nullptr);
}

TEST_F(ReaderManagerTest, OneShotTimelineNodeRemovesItselfAfterItsLastFrame)
{
    // The holder outlives the node under test, so its child count can show the removal without
    // touching a node that may already be freed.
    lark::Node* holder = lark::Node::create();
    lark::Director::getInstance()->getRunningScene()->addChild(holder);
    lark::Node* node = VexoReaderManager::getActionNodeFromStudio(_file, ALIGN_CENTER, SCALE_FIT, false);
    ASSERT_NE(node, nullptr);
    holder->addChild(node);
    // A plain pointer into the node's tree: it may be read only while the node is still in the
    // holder, which is why the rotation is checked halfway and not at the end.
    lark::Node* star = node->getChildByName("star");

    // Rotation runs evenly from 0 to 90 degrees over 90 frames, so frame 45 must show 45 degrees.
    // Starting late or at another frame would shift this value.
    frames(45);
    EXPECT_NEAR(star->getRotation(), 45.0f, 1e-3) << "the timeline plays from frame 0";
    frames(44);
    EXPECT_EQ(holder->getChildrenCount(), 1u) << "89 frames: still there";
    frames(1);
    EXPECT_EQ(holder->getChildrenCount(), 0u) << "90 frames, 1.5 s: gone";
}

TEST_F(ReaderManagerTest, LoopingTimelinesStay)
{
    lark::Node* holder = lark::Node::create();
    lark::Director::getInstance()->getRunningScene()->addChild(holder);
    lark::Node* looping = VexoReaderManager::getActionNodeFromStudio(_file, ALIGN_CENTER, SCALE_FIT, true);
    // This variant is asked not to loop, yet it stays after its last frame; whoever adds such a
    // panel has to remove it.
    lark::Node* panel = VexoReaderManager::getActionNodeFromStudio680_1024(_file, ALIGN_CENTER, SCALE_FIT, false);
    ASSERT_NE(looping, nullptr);
    ASSERT_NE(panel, nullptr);
    holder->addChild(looping);
    holder->addChild(panel);

    // The tag is how the panel's timeline can be found again on its node. The full-size variant's
    // timeline is not found under it, as the check on the looping node shows.
    auto* tagged = dynamic_cast<lark::Timeline*>(panel->getActionByTag(VexoReaderManager::kTimelineTag));
    ASSERT_NE(tagged, nullptr) << "the panel's timeline carries tag 1101";
    EXPECT_FALSE(tagged->isLooping());
    EXPECT_EQ(looping->getActionByTag(VexoReaderManager::kTimelineTag), nullptr);

    // More than two full runs of the 90-frame timeline, so a removal at the end of the first or
    // second run would show.
    frames(200);
    EXPECT_EQ(holder->getChildrenCount(), 2u) << "neither the loop nor the 680 variant removes itself";
    EXPECT_GT(looping->getNumberOfRunningActions(), 0u);
}

TEST_F(ReaderManagerTest, TimelineAloneStartsFromFrameZeroAsAsked)
{
    // The timeline is loaded without a node to run on, so the RefPtr holds it while its settings
    // are read.
    lark::RefPtr<lark::Timeline> once(VexoReaderManager::getActionFromStudio(_file, false));
    lark::RefPtr<lark::Timeline> loop(VexoReaderManager::getActionFromStudio(_file, true));
    ASSERT_TRUE(once);
    ASSERT_TRUE(loop);
    EXPECT_FALSE(once->isLooping());
    EXPECT_TRUE(loop->isLooping());
    EXPECT_EQ(loop->getStartFrame(), 0);
    EXPECT_EQ(loop->getDuration(), 90);
}

} // namespace
