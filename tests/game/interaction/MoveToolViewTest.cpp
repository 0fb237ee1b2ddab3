// The paged tool bar: the entry slide across every page, the dots, swipes that turn
// the page only beyond a seventh of the window's width, the bar following the finger,
// its snap back when a tool drag starts, and a swipe during the entry slide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "tests/game/interaction/ToolStage.h"

using game::MoveToolView;
using game::testing::PagedPanel;

namespace {

// Drives a paged panel entered on the test stage and reads back three things: the bar's x, the
// dots' pictures and the pages the panel was told of. The bar's x is in UI units, where one page
// is 768 wide, so page p rests at (1 - p) × 768. Touches are given in window points, so an
// expected bar shift is the finger's shift divided by the UI scale. Frames run at 60 a second, so
// waits are frame counts, with one to spare where a slide must have ended.
class MoveToolViewTest : public game::testing::ToolStageTest {
protected:
    PagedPanel* makePanel(int pages = 4)
    {
        // The page count is static and outlives a panel, so it is set before each panel is
        // created.
        PagedPanel::pages = pages;
        panel = enter(PagedPanel::create());
        return panel;
    }
    float barX() const { return panel->getToolNode()->getPositionX(); }
    float uiScale() const { return panel->getUINode()->getScaleX(); }
    // The dots' pictures, "c" for the current page and "n" for the others.
    std::string dots() const
    {
        std::string result;
        for (lark::Node* dot : panel->getPageNode()->getChildren()) {
            const std::string& file = static_cast<lark::Sprite*>(dot)->getFileName();
            // A dot with neither picture gives "?", which matches no expected string and so fails
            // the comparison.
            result += file == MoveToolView::kCurrentDot ? "c" : file == MoveToolView::kOtherDot ? "n" : "?";
        }
        return result;
    }
    // A world point of the bare background strip.
    lark::Vec2 bareBar() const { return panel->getUINode()->convertToWorldSpace({300, 170}); }

    PagedPanel* panel = nullptr;
};

TEST_F(MoveToolViewTest, TheEntrySlideCrossesEveryPageAndTheDotsShowTheCurrentOne)
{
    struct Case {
        lark::Size window;
        std::vector<float> xs; // the dots' centres
        float y, scale;
    };
    // The dots stand 36 units apart with the third on the window's middle: at 1080 wide the scale
    // is 1080 / 768 = 1.40625, so the first is at 540 - 2 × 50.625 = 438.75.
    const Case cases[] = {
        {{1080, 2340}, {438.75f, 489.375f, 540.0f, 590.625f}, 25.3125f, 1.40625f},
        {{768, 1024}, {312.0f, 348.0f, 384.0f, 420.0f}, 18.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.window.width << " x " << c.window.height);
        openWorld(c.window);
        makePanel(4);
        EXPECT_NEAR(barX(), -3 * 768.0f, 1e-3f) << "starts on the last page";
        // 24 frames are 0.4 s of the 0.8 s slide; the 25 that follow make 49, one more than the 48
        // it needs.
        frames(24);
        EXPECT_GT(barX(), -3 * 768.0f);
        EXPECT_LT(barX(), -768.0f) << "halfway after 0.4 s";
        frames(25);
        EXPECT_NEAR(barX(), 0.0f, 1e-3f) << "on page 1 after 4 × 0.2 s";

        ASSERT_EQ(dots(), "cnnn");
        const std::vector<lark::Node*>& placed = panel->getPageNode()->getChildren();
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_FLOAT_EQ(placed[i]->getPositionX(), c.xs[i]) << "dot " << i + 1;
            EXPECT_FLOAT_EQ(placed[i]->getPositionY(), c.y);
            EXPECT_FLOAT_EQ(placed[i]->getScaleX(), c.scale);
        }
        EXPECT_TRUE(panel->decodedPages.empty()) << "the page has not changed";
        panel->onPageTrue(false);
        EXPECT_FALSE(panel->getPageNode()->isVisible());
    }
}

TEST_F(MoveToolViewTest, SwipesTurnThePageOnlyBeyondASeventhOfTheWindowWidth)
{
    openWorld({1120, 2340}); // a seventh of the width is 160 points
    makePanel(4);
    frames(60);
    struct Swipe {
        float dx;
        int page;
    };
    // Each swipe starts from the page the one before left, so the order of the rows matters.
    const Swipe swipes[] = {
        {400, 1},  // to the right on the first page
        {-160, 1}, // exactly a seventh
        {-161, 2}, {160, 2}, {161, 1}, {-161, 2}, {-400, 3}, {-161, 4},
        {-400, 4}, // to the left on the last page
        {400, 3},
    };
    std::vector<int> changes;
    int page = 1;
    for (const Swipe& s : swipes) {
        SCOPED_TRACE(::testing::Message() << "from page " << page << " by " << s.dx);
        // The point is fixed on the UI node, not on the moving bar, so each swipe begins at the
        // same place whatever the page.
        const lark::Vec2 from = bareBar();
        const int id = down(from);
        dispatcher()->handleTouchMove(id, from + lark::Vec2(s.dx, 10));
        // At 1120 wide the scale is about 1.4583: 160 points to the right from page 2 put the bar
        // near 109.7 - 768 = -658.3.
        EXPECT_NEAR(barX(), s.dx / uiScale() - 768.0f * static_cast<float>(page - 1), 1e-2f)
            << "the bar follows the finger";
        dispatcher()->handleTouchUp(id, from + lark::Vec2(s.dx, 10));
        EXPECT_EQ(panel->getCurrentPage(), s.page);
        frames(13);
        EXPECT_NEAR(barX(), (1.0f - static_cast<float>(s.page)) * 768.0f, 1e-3f) << "snapped to its page in 0.2 s";
        std::string expectedDots(4, 'n');
        expectedDots[static_cast<std::size_t>(s.page - 1)] = 'c';
        EXPECT_EQ(dots(), expectedDots);
        if (s.page != page) {
            changes.push_back(s.page);
        }
        page = s.page;
    }
    // The rows above change the page six times, to 2, 1, 2, 3, 4 and 3; a swipe that snaps back
    // adds nothing.
    EXPECT_EQ(panel->decodedPages, changes) << "told once per change of page";
    EXPECT_TRUE(panel->taps.empty());

    // A tool moved sideways pages the bar too, and is neither tapped nor dragged.
    lark::Node* pen = panel->tool("tool3", "pen");
    // The swipes ended on page 3, so one more turn to the left gives page 4.
    const lark::Vec2 from = centre(pen);
    touch(from, from + lark::Vec2(-161, 0));
    EXPECT_EQ(panel->getCurrentPage(), 4);
    EXPECT_EQ(panel->began, 0);
    EXPECT_TRUE(panel->taps.empty());
}

TEST_F(MoveToolViewTest, StartingAToolDragSnapsTheBarBackToItsPage)
{
    makePanel(4);
    frames(60);
    touch(bareBar(), bareBar() + lark::Vec2(-300, 0));
    frames(20);
    ASSERT_EQ(panel->getCurrentPage(), 2);

    lark::Node* brush = panel->tool("tool2", "brush");
    const lark::Vec2 start = centre(brush);
    const int id = down(start);
    // The sideways move comes first, so the bar is off its page by the time the upward move starts
    // the drag.
    dispatcher()->handleTouchMove(id, start + lark::Vec2(100, 0));
    EXPECT_NEAR(barX(), 100.0f / uiScale() - 768.0f, 1e-2f);
    dispatcher()->handleTouchMove(id, start + lark::Vec2(100, 60 * small()));
    ASSERT_NE(copy(), nullptr) << "the drag has started";
    EXPECT_NEAR(barX(), 100.0f / uiScale() - 768.0f, 1e-2f) << "not yet: the bar slides back";
    frames(13);
    EXPECT_NEAR(barX(), -768.0f, 1e-3f);
    // The same 300 points to the left turned the page above, so a release still counted as a swipe
    // would show as page 3.
    dispatcher()->handleTouchMove(id, start + lark::Vec2(-300, 300));
    frames(2);
    EXPECT_NEAR(barX(), -768.0f, 1e-3f) << "the finger drags the tool now, not the bar";
    dispatcher()->handleTouchUp(id, start + lark::Vec2(-300, 300));
    EXPECT_EQ(panel->getCurrentPage(), 2) << "the release of a drag turns no page";
    EXPECT_EQ(panel->ended, 1);
    frames(20);
    EXPECT_NEAR(barX(), -768.0f, 1e-3f);
    EXPECT_EQ(brush->getPosition(), lark::Vec2(100, 100));
}

TEST_F(MoveToolViewTest, ASwipeDuringTheEntrySlideEndsOnTheNewPage)
{
    makePanel(4);
    frames(6);
    const lark::Vec2 from = bareBar();
    const int id = down(from);
    // The current page is still 1 during the entry slide, so the bar is placed from x 0, not from
    // where the slide had brought it.
    dispatcher()->handleTouchMove(id, from + lark::Vec2(-200, 0));
    frames(3);
    EXPECT_NEAR(barX(), -200.0f / uiScale(), 1e-2f) << "the finger holds the bar; the slide lets go";
    dispatcher()->handleTouchUp(id, from + lark::Vec2(-200, 0));
    ASSERT_EQ(panel->getCurrentPage(), 2);
    frames(60);
    EXPECT_NEAR(barX(), -768.0f, 1e-3f) << "on the page the dots show";
    EXPECT_EQ(dots(), "ncnn");

    // A page set by the panel itself while the entry slide runs.
    openWorld({1080, 2340});
    makePanel(4);
    frames(6);
    // The entry slide heads for page 1, so it would end at x 0 if it outlived this change of page.
    panel->setCurrentPage(3);
    panel->onInitPage(true);
    frames(60);
    EXPECT_NEAR(barX(), -2 * 768.0f, 1e-3f);
    EXPECT_EQ(dots(), "nncn");
}

} // namespace
