// Table view: which cells exist for an offset, fill orders, recycling through
// dequeueCell, reloads, limits, the tap rules (moved content, a cleared touched cell,
// a finger lifted off the view), delegates that rebuild the list, and bad data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/widgets/TableView.h"
#include "tests/engine/widgets/ScrollFixtures.h"

using namespace lark;
using namespace lark::scrolltest;

namespace {

using Direction = ScrollView::Direction;
using FillOrder = TableView::VerticalFillOrder;

// Cells of the given extents; takes recycled cells back when `reuse` is on.
struct Rows : TableViewDataSource {
    explicit Rows(std::vector<float> extents_) : extents(std::move(extents_)) {}
    static Rows uniform(int count, float extent) { return Rows(std::vector<float>(std::size_t(count), extent)); }

    Size tableCellSizeForIndex(TableView*, ssize_t idx) override
    {
        // The index is not checked, so `count` may be lower than the number of extents but not
        // higher.
        const float e = extents[std::size_t(idx)];
        return {e, e}; // only the extent along the axis counts
    }
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) override
    {
        // Noted before anything else, so indices answered with null or with a recycled cell are in
        // the list too.
        asked.push_back(idx);
        if (nullAt.count(idx) != 0) {
            return nullptr;
        }
        // A waiting cell is taken first and a new one made when none waits. `made` therefore grows
        // with the largest number of cells in use at once, not with the number of rows shown.
        TableViewCell* cell = reuse ? table->dequeueCell() : nullptr;
        if (cell == nullptr) {
            cell = TableViewCell::create();
            made.push_back(cell);
        }
        return cell;
    }
    ssize_t numberOfCellsInTableView(TableView*) override
    {
        // An empty optional means "as many as there are extents". Zero and negative numbers are
        // real answers and are passed on as they are.
        return count.has_value() ? *count : static_cast<ssize_t>(extents.size());
    }

    std::vector<float> extents;
    std::optional<ssize_t> count; // overrides the number of extents
    std::set<ssize_t> nullAt;
    bool reuse = true;
    std::vector<ssize_t> asked;
    // Plain pointers, for comparing and counting. They hold no reference, so they are good just as
    // long as the table keeps its cells.
    std::vector<TableViewCell*> made;
};

struct Taps : TableViewDelegate {
    void tableCellTouched(TableView* table, TableViewCell* cell) override
    {
        // The index is copied before the hook runs, because the hook may reload or drop the table
        // and leave `cell` without its row or gone altogether.
        touched.push_back(cell->getIdx());
        if (onTouched) {
            onTouched(table, cell);
        }
    }
    void tableCellHighlight(TableView*, TableViewCell*) override { ++highlights; }
    void tableCellUnhighlight(TableView*, TableViewCell*) override { ++unhighlights; }
    // Keeps the pointer and not the index, so that a test can recognise the same cell when it
    // comes back for another row.
    void tableCellWillRecycle(TableView*, TableViewCell* cell) override { recycled.push_back(cell); }

    std::vector<ssize_t> touched;
    int highlights = 0;
    int unhighlights = 0;
    std::vector<TableViewCell*> recycled;
    std::function<void(TableView*, TableViewCell*)> onTouched;
};

struct WatchedTableView : TableView {
    // Unchecked write, as in a table whose owner sets `destroyed` right after construction and
    // keeps the bool longer than the table.
    ~WatchedTableView() override { *destroyed = true; }
    bool* destroyed = nullptr;
};

// Indices of the cells that are children of the container, in order.
std::vector<ssize_t> cellsInView(TableView* table)
{
    std::vector<ssize_t> out;
    for (Node* child : table->getContainer()->getChildren()) {
        // Skips children that are not cells. Tests that must rule out any other leftover compare
        // getChildrenCount() as well.
        if (auto* cell = dynamic_cast<TableViewCell*>(child)) {
            out.push_back(cell->getIdx());
        }
    }
    // A recycled cell can join the container in any order, so the indices are sorted for
    // comparison. Duplicates stay in, and a row drawn twice makes the comparison fail.
    std::sort(out.begin(), out.end());
    return out;
}

// Both ends are included: range(0, 2) is 0, 1, 2. When `last` is below `first` the result is
// empty.
std::vector<ssize_t> range(ssize_t first, ssize_t last)
{
    std::vector<ssize_t> out;
    for (ssize_t i = first; i <= last; ++i) {
        out.push_back(i);
    }
    return out;
}

// Rows of `extent` that overlap (d, d + viewLength) along the axis.
std::vector<ssize_t> expectedInView(float d, float viewLength, float extent, ssize_t count)
{
    std::vector<ssize_t> out;
    for (ssize_t i = 0; i < count; ++i) {
        // Both comparisons are strict, so a row that merely touches an edge is not in view. With d
        // = 100, a view of 250 and rows of 100, row 0 ends at 100 and is out, while row 3 starts
        // at 300, before 350, and is in.
        if (extent * float(i) < d + viewLength && extent * float(i + 1) > d) {
            out.push_back(i);
        }
    }
    return out;
}

class TableViewTest : public StageTest {
protected:
    // Puts a table on the stage with bounce off, so offsets stop at the limits, and with the
    // fixture's `taps` listening. Tests read the cells straight after this call, without running a
    // frame.
    TableView* addTable(TableViewDataSource* source, Size view, Direction direction = Direction::Vertical)
    {
        TableView* table = TableView::create(source, view);
        table->setDirection(direction);
        table->setBounceable(false);
        table->setDelegate(&taps);
        scene->addChild(table);
        return table;
    }
    // Scrolls a top-down table to `d` points below its top.
    static void scrollDown(TableView* table, float d)
    {
        // The top of a column is the minimum offset, and scrolling down raises it. With 20 rows of
        // 100 in a view of 250 the minimum is -1750, so d = 600 gives -1150. A `d` past the end is
        // clamped, since bounce is off.
        table->setContentOffset({0, table->minContainerOffset().y + d});
    }

    // The tables on the stage point here without owning it. TearDown empties the stage before the
    // fixture's members are destroyed.
    Taps taps;
};

} // namespace

// [SECTION] cells in view ------------------------------------------------------------

TEST_F(TableViewTest, CellsExistOnlyForRowsInView)
{
    // A view of 200 scrolled by 50 shows points 50 to 250 and so parts of three rows; scrolled by
    // 100 it lines up with rows 1 and 2. The 800 is the furthest possible, 10 × 100 - 200, and the
    // view of 1500 is longer than all the rows together.
    const struct {
        float viewHeight;
        float below; // points scrolled down from the top
        std::vector<ssize_t> cells;
    } cases[] = {
        {250, 0, {0, 1, 2}},
        {200, 0, {0, 1}}, // row 2 only touches the bottom edge
        {200, 50, {0, 1, 2}},
        {200, 100, {1, 2}},
        {200, 800, {8, 9}},
        {1500, 0, range(0, 9)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "view " << c.viewHeight << " below " << c.below);
        Rows rows = Rows::uniform(10, 100);
        rows.reuse = false;
        TableView* table = addTable(&rows, {100, c.viewHeight});
        // Drops the requests made while the table was set up at its top, so the list holds what
        // the jump itself asked for.
        rows.asked.clear();
        scrollDown(table, c.below);
        EXPECT_EQ(cellsInView(table), c.cells);
        // A jump asks only for rows that end up in view.
        for (ssize_t idx : rows.asked) {
            // In the jump to 800 the rows in between pass by unasked: a table that walked through
            // them would leave indices 2 to 7 here.
            EXPECT_TRUE(std::count(c.cells.begin(), c.cells.end(), idx) == 1) << "asked for " << idx;
        }
        for (ssize_t idx : c.cells) {
            ASSERT_NE(table->cellAtIndex(idx), nullptr);
            EXPECT_EQ(table->cellAtIndex(idx)->getIdx(), idx);
        }
        table->removeFromParent();
    }
}

TEST_F(TableViewTest, FillOrderAndDirectionDecideWhereEachCellSits)
{
    const struct {
        const char* name;
        Direction direction;
        FillOrder order;
        Size view;
        Vec2 corners[3]; // world bottom-left of cells 0, 1, 2
    } cases[] = {
        // 300 points of rows in a 400-point view: they rest against its top.
        {"top-down", Direction::Vertical, FillOrder::TopDown, {100, 400}, {{0, 300}, {0, 240}, {0, 100}}},
        {"bottom-up", Direction::Vertical, FillOrder::BottomUp, {100, 300}, {{0, 0}, {0, 100}, {0, 160}}},
        {"horizontal", Direction::Horizontal, FillOrder::TopDown, {300, 100}, {{0, 0}, {100, 0}, {160, 0}}},
        // Fill order only matters for columns.
        {"horizontal bottom-up", Direction::Horizontal, FillOrder::BottomUp, {300, 100}, {{0, 0}, {100, 0}, {160, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rows rows({100, 60, 140});
        TableView* table = addTable(&rows, c.view, c.direction);
        // The table is already filled at this point. The new order has to move the cells by
        // itself, since no reloadData() follows.
        table->setVerticalFillOrder(c.order);
        ASSERT_EQ(cellsInView(table), range(0, 2));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(table->cellAtIndex(i)->convertToWorldSpace(Vec2::zero()), c.corners[i]) << "cell " << i;
        }
        table->removeFromParent();
    }
}

TEST_F(TableViewTest, ContentSizeAndLimitsComeFromTheCellExtents)
{
    for (Direction direction : {Direction::Vertical, Direction::Horizontal}) {
        const bool vertical = direction == Direction::Vertical;
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        Rows rows({100, 60, 140, 200});
        const Size view = vertical ? Size(100, 250) : Size(250, 100);
        TableView* table = addTable(&rows, view, direction);
        // Along the axis the content is the sum of the extents, 100 + 60 + 140 + 200 = 500. Across
        // it the view's own 100 is used; the data source answers square sizes, and their other
        // side is ignored.
        EXPECT_EQ(table->getContainer()->getContentSize(), vertical ? Size(100, 500) : Size(500, 100));
        EXPECT_EQ(table->minContainerOffset(), vertical ? Vec2(0, -250) : Vec2(-250, 0));
        // A new table shows its start: the top of a column, the left end of a row.
        EXPECT_EQ(table->getContentOffset(), vertical ? Vec2(0, -250) : Vec2(0, 0));

        // Dragged far past the end: the last cell stops flush with the view's edge.
        const Vec2 start(50, 50);
        Finger finger(start);
        ASSERT_TRUE(finger.down(table));
        // The finger travels 850 points up the column or 950 back along the strip, far more than
        // the 250 there are to scroll. The frames after the release give a coast the chance to
        // push on past the limit.
        finger.drag(table, vertical ? Vec2(50, 900) : Vec2(-900, 50), 30);
        finger.up(table);
        runFrames(120);
        EXPECT_EQ(table->getContentOffset(), vertical ? Vec2(0, 0) : Vec2(-250, 0));
        // The last 250 of 500 points are in view. Cells 2 and 3 cover 160 to 300 and 300 to 500,
        // so cell 2 is cut and cell 3 is whole.
        EXPECT_EQ(cellsInView(table), range(2, 3));
        const Vec2 lastCorner = table->cellAtIndex(3)->convertToWorldSpace(Vec2::zero());
        // In the strip cell 3 starts at 300 and the offset is -250, so its left edge is at 50 and
        // its right edge at 250, the end of the view.
        EXPECT_EQ(lastCorner, vertical ? Vec2(0, 0) : Vec2(50, 0));
        table->removeFromParent();
    }
}

// [SECTION] recycling and reload -----------------------------------------------------

TEST_F(TableViewTest, ScrollingRecyclesCellsAndDequeueHandsThemBack)
{
    Rows rows = Rows::uniform(20, 100);
    TableView* table = addTable(&rows, {100, 250});
    ASSERT_EQ(cellsInView(table), range(0, 2));
    // Remembered to follow this one cell object from row 0 to row 3.
    TableViewCell* first = table->cellAtIndex(0);

    scrollDown(table, 100);
    EXPECT_EQ(cellsInView(table), range(1, 3));
    ASSERT_EQ(taps.recycled.size(), 1u);
    EXPECT_EQ(taps.recycled[0], first);
    // This holds only if row 0's cell is put aside before row 3 is asked for. In the other order
    // dequeueCell() would have nothing to give and a new cell would be made.
    EXPECT_EQ(table->cellAtIndex(3), first) << "row 3 is drawn in the cell row 0 left";
    EXPECT_EQ(first->getParent(), table->getContainer());

    // All the way down, 30 points at a time: never more cells than fit in view at once.
    for (float d = 100; d <= 1750; d += 30) {
        scrollDown(table, d);
        ASSERT_EQ(cellsInView(table), expectedInView(d, 250, 100, 20)) << "at " << d;
    }
    // A view of 250 shows three rows of 100, or four when it cuts one at both ends, as at d = 160
    // with rows 1 to 4. Four cells are therefore enough for the whole way down.
    EXPECT_EQ(rows.made.size(), 4u);
    for (TableViewCell* cell : rows.made) {
        // At the bottom just rows 17 to 19 are in view, so one of the four cells is waiting,
        // without a parent.
        if (cell->getParent() == nullptr) {
            EXPECT_EQ(cell->getIdx(), TableViewCell::kInvalidIndex) << "a waiting cell stands for no row";
        }
    }
}

TEST_F(TableViewTest, ReloadKeepsItsPlaceWhereTheNewContentAllowsAndShowsNoStaleCells)
{
    Rows rows = Rows::uniform(20, 100);
    TableView* table = addTable(&rows, {100, 250});
    scrollDown(table, 600);
    ASSERT_EQ(cellsInView(table), range(6, 8));

    table->reloadData();
    // Place is measured from the top, as offset minus minimum, because the minimum itself changes
    // with the number of rows.
    EXPECT_EQ(table->getContentOffset().y - table->minContainerOffset().y, 600.0f);
    EXPECT_EQ(cellsInView(table), range(6, 8));

    // The entries run in order on one table, and each starts from the place the one before left.
    // Five rows allow 500 - 250 = 250 points of scrolling, so 600 becomes 250; going back to 20
    // rows keeps that 250 and does not return to 600.
    const struct {
        ssize_t count;
        float below; // expected distance from the top afterwards
        std::vector<ssize_t> cells;
    } reloads[] = {
        {5, 250, {2, 3, 4}},  // the new end is above the old place
        {20, 250, {2, 3, 4}}, // growing again keeps the place it had
        {2, 0, {0, 1}},       // shorter than the view: rests at the top
        {0, 0, {}},
        {3, 0, {0, 1, 2}},
    };
    for (const auto& r : reloads) {
        SCOPED_TRACE(r.count);
        rows.count = r.count;
        table->reloadData();
        EXPECT_EQ(table->getNumberOfCells(), r.count);
        EXPECT_EQ(table->getContentOffset().y - table->minContainerOffset().y, r.below);
        EXPECT_EQ(cellsInView(table), r.cells);
        // Counts all children of the container, so a cell that lost its row but stayed attached is
        // caught here.
        EXPECT_EQ(table->getContainer()->getChildrenCount(), r.cells.size());
    }
    // A reload has to hand the cells it removes back for reuse; otherwise every one of these
    // reloads with rows in view would make new ones.
    EXPECT_LE(rows.made.size(), 4u);
}

TEST_F(TableViewTest, ANewDirectionStartsOverAndANewViewSizeOrContainerKeepsThePlace)
{
    Rows rows = Rows::uniform(10, 100);
    TableView* table = addTable(&rows, {250, 250});
    scrollDown(table, 500);
    // No reload is called: the change of axis alone lays the rows out again, 1000 wide, and starts
    // at the left end instead of carrying over the 500 points from the column.
    table->setDirection(Direction::Horizontal);
    EXPECT_EQ(table->getContainer()->getContentSize(), Size(1000, 250));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(cellsInView(table), range(0, 2));
    EXPECT_EQ(table->cellAtIndex(1)->convertToWorldSpace(Vec2::zero()), Vec2(100, 0));

    table->setDirection(Direction::Vertical);
    scrollDown(table, 300);
    // The minimum becomes 420 - 1000 = -580, and the distance from the top stays 300, so the
    // offset itself moves to -280. Points 300 to 720 are then in view, rows 3 to 7.
    table->setViewSize({150, 420});
    EXPECT_EQ(table->getContainer()->getContentSize(), Size(150, 1000));
    EXPECT_EQ(table->getContentOffset().y - table->minContainerOffset().y, 300.0f);
    EXPECT_EQ(cellsInView(table), range(3, 7));

    // With a new container the table is back at its top and filled again: points 0 to 420 show
    // rows 0 to 4.
    table->setContainer(Node::create());
    EXPECT_EQ(table->getContentOffset().y - table->minContainerOffset().y, 0.0f);
    EXPECT_EQ(cellsInView(table), range(0, 4));
}

TEST_F(TableViewTest, AStripRunsFromItsEndBackToItsStartWithCellsFollowingEveryFrame)
{
    Rows rows = Rows::uniform(10, 100);
    TableView* table = addTable(&rows, {300, 100}, Direction::Horizontal);
    table->reloadData();
    // For a strip the minimum offset is its far end, 300 - 1000 = -700, which shows cells 7 to 9.
    // The way back therefore goes from the minimum to the maximum.
    table->setContentOffset(table->minContainerOffset());
    EXPECT_EQ(cellsInView(table), range(7, 9));
    table->setContentOffsetInDuration(table->maxContainerOffset(), 0.5f);
    // The first 29 of 30 frames, at about 700 / 30 = 23 points each. Cells are compared in each of
    // them, so a strip that filled its cells only on arrival would fail.
    for (int frame = 1; frame < 30; ++frame) {
        runFrames(1);
        const float x = table->getContentOffset().x;
        ASSERT_LT(x, 0.0f) << "arrived early, frame " << frame;
        // A strip's offset is zero or negative and its cells count from the left, so the distance
        // scrolled is -x.
        ASSERT_EQ(cellsInView(table), expectedInView(-x, 300, 100, 10)) << "frame " << frame;
    }
    runFrames(1);
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(cellsInView(table), range(0, 2));
}

TEST_F(TableViewTest, ADataSourceThatReloadsOrScrollsFromItsCallbackLeavesNoStrayCells)
{
    // The data source acts on the table while it is being asked for row 1.
    struct Meddler : Rows {
        using Rows::Rows;
        TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) override
        {
            if (idx == 1 && action && !acted) {
                // Set before the action runs, because the action makes the table ask for rows
                // again, and a request for row 1 would otherwise start it once more without end.
                acted = true;
                action(table);
            }
            // The outer request still gets a cell for row 1 although the table has changed
            // meanwhile. In the scroll case row 1 is out of view by now, and in the reload case
            // the inner pass has already filled it, so this late cell must not stay as an extra
            // child.
            return Rows::tableCellAtIndex(table, idx);
        }
        std::function<void(TableView*)> action;
        bool acted = false;
    };
    const struct {
        const char* name;
        std::function<void(TableView*, Meddler&)> act;
        float below;
        ssize_t count;
    } cases[] = {
        {"reload with fewer rows", [](TableView* t, Meddler& m) { m.count = 2; t->reloadData(); }, 0, 2},
        {"scroll down", [](TableView* t, Meddler&) { t->setContentOffset({0, t->minContainerOffset().y + 420}); },
         420, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Meddler rows(std::vector<float>(10, 100.0f));
        rows.action = [&](TableView* t) { c.act(t, rows); };
        // The action runs inside this call, while the table is being filled for the first time,
        // and `acted` is already true when it returns.
        TableView* table = addTable(&rows, {100, 250});
        EXPECT_TRUE(rows.acted);
        EXPECT_EQ(table->getContentOffset().y - table->minContainerOffset().y, c.below);
        // After the scroll, points 420 to 670 are in view, which is rows 4 to 6. After the reload
        // the two rows left rest at the top.
        EXPECT_EQ(cellsInView(table), expectedInView(c.below, 250, 100, c.count));
        EXPECT_EQ(table->getContainer()->getChildrenCount(), cellsInView(table).size());
        table->removeFromParent();
    }
}

// [SECTION] taps ---------------------------------------------------------------------

TEST_F(TableViewTest, ATapReportsItsCellAndAnythingThatMovedTheContentDoesNot)
{
    // A 100 × 250 column of 100-point rows at the top: row 0 covers y 150..250, row 1
    // 50..150, row 2 0..50.
    const struct {
        const char* name;
        Vec2 down;
        std::vector<Vec2> moves;
        std::vector<ssize_t> touched;
    } gestures[] = {
        {"tap on row 0", {50, 240}, {}, {0}},
        {"tap on row 1", {50, 120}, {}, {1}},
        {"tap on the shared edge", {50, 150}, {}, {1}},
        {"a wobble within the threshold", {50, 240}, {{55, 236}, {45, 230}}, {0}},
        {"sideways along the row", {20, 200}, {{90, 200}}, {0}},
        {"a drag", {50, 120}, {{50, 200}}, {}},
        {"a drag that comes back", {50, 120}, {{50, 160}, {50, 120}}, {}},
        {"lifted off the view", {50, 240}, {{150, 240}}, {}},
        // At the top the content cannot follow a finger pulling down; still no tap.
        {"a drag the limit stopped", {50, 200}, {{50, 120}}, {}},
    };
    for (const auto& g : gestures) {
        SCOPED_TRACE(g.name);
        Rows rows = Rows::uniform(10, 100);
        // A fresh delegate for each gesture lets the counts below be exact. The table is removed
        // at the end of the pass, before this object goes.
        Taps local;
        TableView* table = addTable(&rows, {100, 250});
        table->setDelegate(&local);
        Finger finger(g.down);
        ASSERT_TRUE(finger.down(table));
        for (Vec2 to : g.moves) {
            finger.move(table, to);
        }
        finger.up(table);
        EXPECT_EQ(local.touched, g.touched);
        // The touched cell is highlighted at touch down and let go once, whether the gesture ends
        // as a tap or as a drag, so a cell does not stay lit and is not told twice.
        EXPECT_EQ(local.highlights, 1);
        EXPECT_EQ(local.unhighlights, 1);
        EXPECT_EQ(table->getTouchedCell(), nullptr);
        table->removeFromParent();
    }
}

TEST_F(TableViewTest, AClearedTouchedCellReportsNothingOnTouchUpAndTheNextTapWorks)
{
    Rows rows = Rows::uniform(10, 100);
    TableView* table = addTable(&rows, {100, 250});
    Finger finger({50, 240});
    ASSERT_TRUE(finger.down(table));
    ASSERT_NE(table->getTouchedCell(), nullptr);
    EXPECT_EQ(table->getTouchedCell()->getIdx(), 0);

    // An owner takes the gesture over: forget the cell, then pass a touch-up.
    table->clearTouchedCell();
    EXPECT_EQ(table->getTouchedCell(), nullptr);
    EXPECT_EQ(taps.unhighlights, 1);
    // The view still sees its touch through and stops dragging, but with no touched cell there is
    // neither a tap to report nor a second unhighlight.
    finger.up(table);
    EXPECT_TRUE(taps.touched.empty());
    EXPECT_FALSE(table->isDragging());
    EXPECT_EQ(taps.unhighlights, 1);

    // A new touch with another id: clearing the cell must not leave the table deaf to the next
    // gesture.
    Finger next({50, 120}, 1);
    ASSERT_TRUE(next.down(table));
    next.up(table);
    EXPECT_EQ(taps.touched, std::vector<ssize_t>{1});
}

TEST_F(TableViewTest, ItsOwnListenerReportsATapAndATouchOffTheViewIsNotClaimed)
{
    Rows rows = Rows::uniform(10, 100);
    TableView* table = addTable(&rows, {100, 250});
    table->setPosition(200, 300);
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // The table covers y 300 to 550, so this point is 120 above its bottom edge, within row 1,
    // which spans 50 to 150.
    dispatcher->handleTouchDown(0, {250, 420}); // row 1
    dispatcher->handleTouchUp(0, {250, 420});
    EXPECT_EQ(taps.touched, std::vector<ssize_t>{1});

    // One point above the top edge at 550. The counts below stay as the first tap left them, so
    // this touch neither highlights nor reports a cell.
    dispatcher->handleTouchDown(1, {250, 551});
    EXPECT_FALSE(table->isDragging());
    dispatcher->handleTouchUp(1, {250, 551});
    EXPECT_EQ(taps.touched.size(), 1u);
    EXPECT_EQ(taps.highlights, 1);
}

TEST_F(TableViewTest, ATapThatRebuildsOrDropsTheTableIsSafe)
{
    for (const char* what : {"reload", "drop and replace"}) {
        SCOPED_TRACE(what);
        Rows rows = Rows::uniform(10, 100);
        bool destroyed = false;
        // Made by hand because TableView::create() returns the base type, which could not report
        // its destruction.
        auto* table = new WatchedTableView();
        table->destroyed = &destroyed;
        ASSERT_TRUE(table->initWithViewSize(&rows, {100, 250}));
        table->autorelease();
        table->setDelegate(&taps);
        scene->addChild(table);
        runFrames(1); // the pool lets go: the scene holds the only reference

        TableView* replacement = nullptr;
        // `taps` belongs to the fixture and keeps what the first pass recorded.
        taps.touched.clear();
        taps.onTouched = [&](TableView* t, TableViewCell*) {
            if (std::string(what) == "reload") {
                rows.count = 4;
                // The reload happens while the table is still handling the touch that led to it,
                // so the touched cell can be recycled under its feet.
                t->reloadData();
            } else {
                // As a list does when a tap rebuilds it: the old table goes at once.
                t->removeFromParent();
                // The replacement uses the same data source and is filled inside the callback,
                // after the old table has lost its last reference and before up() returns.
                replacement = TableView::create(&rows, {100, 250});
                scene->addChild(replacement);
            }
        };
        Finger finger({50, 240});
        ASSERT_TRUE(finger.down(table));
        finger.up(table);
        EXPECT_EQ(taps.touched, std::vector<ssize_t>{0});
        if (std::string(what) == "reload") {
            EXPECT_FALSE(destroyed);
            EXPECT_EQ(cellsInView(table), range(0, 2));
            table->removeFromParent();
            runFrames(1);
        } else {
            // True straight after the touch-up, with no frame in between: the table was destroyed
            // during its own handler.
            EXPECT_TRUE(destroyed);
            ASSERT_NE(replacement, nullptr);
            EXPECT_EQ(cellsInView(replacement), range(0, 2));
        }
        // The hook refers to locals of this pass, such as `rows` and `replacement`, and `taps`
        // lives on into the next one.
        taps.onTouched = nullptr;
        runFrames(1);
        // The replacement still has `rows` as its data source, so it has to be off the stage
        // before `rows` goes out of scope.
        scene->removeAllChildren();
    }
}

// [SECTION] bad data -----------------------------------------------------------------

TEST_F(TableViewTest, BadDataSourceAnswersLeaveCellsOutWithALogLine)
{
    Rows negative({});
    // There are no extents behind this answer, so asking for even one size would read outside the
    // vector. The table has to take a negative count as zero before it asks.
    negative.count = -3;
    TableView* none = addTable(&negative, {100, 250});
    EXPECT_EQ(none->getNumberOfCells(), 0);
    EXPECT_TRUE(cellsInView(none).empty());
    EXPECT_EQ(logLinesContaining("table view"), 1u);

    // Emptied between the parts, so that each counts its own lines. The tables made earlier are
    // still on the stage.
    Logger::getInstance().clear();
    Rows holes = Rows::uniform(5, 100);
    holes.nullAt = {1};
    TableView* gappy = addTable(&holes, {100, 250});
    // Row 1 is left out, but row 2 keeps its index; the rows after a hole do not move up.
    EXPECT_EQ(cellsInView(gappy), (std::vector<ssize_t>{0, 2}));
    EXPECT_EQ(logLinesContaining("no cell for index 1"), 1u);

    Logger::getInstance().clear();
    Rows odd({100, -40, 100, std::nanf(""), 100});
    TableView* squashed = addTable(&odd, {100, 250});
    // The negative and the NaN extent both count as 0, which leaves 100 + 100 + 100 = 300. Added
    // as it is, the NaN would turn the whole sum into NaN.
    EXPECT_EQ(squashed->getContainer()->getContentSize().height, 300.0f);
    // One line for the whole pass, although two extents are bad.
    EXPECT_EQ(logLinesContaining("table view"), 1u);
    // Row 1 takes no space, so row 2 covers 100 to 200 points below the top. With the top at 250,
    // its lower edge is at 250 - 200 = 50.
    EXPECT_EQ(squashed->cellAtIndex(2)->convertToWorldSpace(Vec2::zero()), Vec2(0, 50));

    // A table without a data source can be put on the stage and reloaded; it just has no cells.
    TableView* orphan = TableView::create(nullptr, {100, 250});
    scene->addChild(orphan);
    orphan->reloadData();
    EXPECT_EQ(orphan->getNumberOfCells(), 0);
}

// A panel that serves its table as data source and delegate, and counts every call.
struct ServingPanel : Node, TableViewDataSource, TableViewDelegate {
    static ServingPanel* create() { return createAndInit<ServingPanel>(); }
    // Static, so that the count can still be read after the panel has been destroyed, and a call
    // that reaches a freed panel can show up.
    static int calls;

    // The comma operator counts the call first and then yields the answer.
    Size tableCellSizeForIndex(TableView*, ssize_t) override { return ++calls, Size(100, 100); }
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t) override
    {
        ++calls;
        TableViewCell* cell = table->dequeueCell();
        return cell != nullptr ? cell : TableViewCell::create();
    }
    ssize_t numberOfCellsInTableView(TableView*) override { return ++calls, 10; }
    void tableCellTouched(TableView*, TableViewCell*) override { ++calls; }
    void tableCellHighlight(TableView*, TableViewCell*) override { ++calls; }
    void scrollViewDidScroll(ScrollView*) override { ++calls; }
};
int ServingPanel::calls = 0;

TEST_F(TableViewTest, ADataSourceOrDelegateFreedByASceneSwitchIsForgotten)
{
    // The table outlives the panel that served it (moved on to the next scene): the
    // panel, freed with its scene, hears nothing more.
    struct Role {
        const char* name;
        bool servesCells;
        bool hearsTaps;
    };
    const Role roles[] = {{"data source", true, false}, {"delegate", false, true}, {"both", true, true}};
    for (const Role& role : roles) {
        SCOPED_TRACE(role.name);
        // `rows` and `local` are declared before `table` and so are destroyed after it. The table
        // points to them without owning them.
        Rows rows = Rows::uniform(10, 100);
        Taps local;
        ServingPanel* panel = ServingPanel::create();
        scene->addChild(panel);
        // The RefPtr carries the table through the scene switch. The cast is needed because the
        // two branches are pointers to different classes, and the conditional operator finds no
        // common type without it.
        RefPtr<TableView> table(TableView::create(role.servesCells ? static_cast<TableViewDataSource*>(panel) : &rows,
                                                  {100, 250}));
        table->setDelegate(role.hearsTaps ? static_cast<TableViewDelegate*>(panel) : &local);
        table->setBounceable(false);
        scene->addChild(table.get());
        // One frame lets the pool drop its reference to the panel, so that the old scene is the
        // last to hold it.
        runFrames(1);
        ServingPanel::calls = 0;
        scrollDown(table.get(), 150); // brings a new cell into view
        EXPECT_GT(ServingPanel::calls, 0) << "the live panel is asked";

        // Taken out before the switch, so that the table does not go down with the old scene and
        // can be added to the next.
        table->removeFromParentAndCleanup(false);
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene); // frees the panel with the old scene
        scene->addChild(table.get());
        // Calls made during the switch itself are left out; from here on the panel is gone and a
        // single call is one too many.
        ServingPanel::calls = 0;

        // The role the panel played reads as null, while the one played by `rows` or `local` is
        // untouched: losing one must not clear the other.
        EXPECT_EQ(table->getDataSource(), role.servesCells ? nullptr : &rows);
        EXPECT_EQ(table->getDelegate(), role.hearsTaps ? nullptr : &local);
        // Reload, scroll, tap and two plain frames are the ways in which the table would turn to
        // its data source or delegate, so all of them are tried against the freed panel.
        table->reloadData();
        scrollDown(table.get(), 320);
        Finger finger({50, 240});
        finger.down(table.get());
        finger.up(table.get());
        runFrames(2);
        EXPECT_EQ(ServingPanel::calls, 0);
        EXPECT_EQ(cellsInView(table.get()).empty(), role.servesCells) << "no source, no cells";
        // Expected empty in all three roles, for two reasons: with the panel as data source there
        // is no cell left to tap, and with the panel as delegate `local` was not the one
        // listening.
        EXPECT_EQ(local.touched.empty(), role.hearsTaps || role.servesCells);
        table->removeFromParent();
    }
}
