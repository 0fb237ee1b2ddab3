// A scroll view of cells in one row or column: the data source says how many cells
// there are, how big each is and makes them; only cells in view exist as children of
// the container, and those that leave it wait for reuse. A tap on a cell goes to the
// delegate. What a cell shows is the data source's.
#pragma once

#include <sys/types.h>

#include <vector>

#include "engine/widgets/ScrollView.h"

namespace lark {

class TableView;

// One cell: a node with the index it stands for (kInvalidIndex while it waits for
// reuse). Its content size is for the data source to set.
class TableViewCell : public Node {
public:
    static constexpr ssize_t kInvalidIndex = -1;

    static TableViewCell* create();
    const char* getTypeName() const override { return "TableViewCell"; }

    ssize_t getIdx() const { return _idx; }
    void setIdx(ssize_t idx) { _idx = idx; }
    // Forgets the index, as when the cell leaves the view.
    void reset() { _idx = kInvalidIndex; }

private:
    ssize_t _idx = kInvalidIndex;
};

// Asked during reloadData() and whenever scrolling brings cells into view. Not
// retained: a data source that is an engine object (a node, say) is forgotten when it
// is freed, and the table shows no cells from then on; any other must be cleared by
// its owner before it goes. The delegate is held the same way.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    // Only the extent along the scrolling axis counts (height for a vertical table).
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t idx) = 0;
    // A cell for `idx`: new, or one taken back with table->dequeueCell().
    virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    // A tap: the touch went down and up on the cell and never moved the content.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    // The finger is down on the cell / no longer counts as on it.
    virtual void tableCellHighlight(TableView*, TableViewCell*) {}
    virtual void tableCellUnhighlight(TableView*, TableViewCell*) {}
    // The cell has left the view and is about to wait for reuse.
    virtual void tableCellWillRecycle(TableView*, TableViewCell*) {}
};

class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TopDown, BottomUp };

    // A vertical table, filled top-down, laid out from the data source at once.
    static TableView* create(TableViewDataSource* dataSource, Size viewSize);
    bool initWithViewSize(TableViewDataSource* dataSource, Size viewSize);
    const char* getTypeName() const override { return "TableView"; }

    TableViewDataSource* getDataSource() const { return _dataSource.get(); }
    void setDataSource(TableViewDataSource* dataSource) { _dataSource = dataSource; }
    TableViewDelegate* getDelegate() const { return _tableDelegate.get(); }
    // Also the scroll view's delegate.
    void setDelegate(TableViewDelegate* delegate);

    // A change of direction or fill order lays the table out again from its start.
    void setDirection(Direction direction) override;
    VerticalFillOrder getVerticalFillOrder() const { return _fillOrder; }
    void setVerticalFillOrder(VerticalFillOrder order);

    // Asks the data source again for everything. Cells in view are recycled and made
    // anew; the table keeps its distance from its start (the top of a top-down table,
    // the left end of a horizontal one) as far as the new content allows, and forgets
    // the touched cell.
    void reloadData();
    // The cell in view for `idx`, or null.
    TableViewCell* cellAtIndex(ssize_t idx) const;
    // A recycled cell for the data source to fill, or null when none waits.
    TableViewCell* dequeueCell();
    ssize_t getNumberOfCells() const { return static_cast<ssize_t>(_positions.size()) - 1; }
    // Cell `idx`'s bottom-left corner in the container.
    Vec2 offsetFromIndex(ssize_t idx) const;
    // The index of the cell at a point of the container, or kInvalidIndex.
    ssize_t indexFromOffset(Vec2 containerPoint) const;

    // The cell the current touch went down on, while that touch still counts as a tap.
    TableViewCell* getTouchedCell() const { return _touchedCell.get(); }
    // Forgets the touched cell, so that the touch-up that follows reports no tap.
    // An owner that takes the gesture over (a cell dragged out of the list) calls this
    // and then onTouchEnded.
    void clearTouchedCell();

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    void onViewChanged() override;

private:
    bool isVerticalLayout() const { return getDirection() != Direction::Horizontal; }
    void layOut(bool keepPlace);
    // Distance of the view from the table's start, along the scrolling axis, for a
    // view of `view` size over the container as it stands.
    float distanceFromStart(Size view) const;
    Vec2 offsetForDistance(float distance) const;
    // Along the scrolling axis, from the start of the first cell.
    float distanceOfPoint(Vec2 containerPoint) const;
    void updateCellsInView();
    void recycleCell(std::size_t usedIndex);
    void placeCell(ssize_t idx);

    WeakInterfacePtr<TableViewDataSource> _dataSource;
    WeakInterfacePtr<TableViewDelegate> _tableDelegate;
    VerticalFillOrder _fillOrder = VerticalFillOrder::TopDown;
    bool _laidOut = false;
    // What the layout was made for; compared only, never followed.
    Size _layoutViewSize;
    const Node* _layoutContainer = nullptr;
    // _positions[i] is where cell i starts along the axis; the last entry is the end.
    std::vector<float> _positions{0.0f};
    std::vector<RefPtr<TableViewCell>> _cellsUsed; // sorted by index
    std::vector<RefPtr<TableViewCell>> _cellsFreed;
    RefPtr<TableViewCell> _touchedCell;
    // Changes on every layout, so that a walk over the cells can tell that a callback
    // laid the table out underneath it.
    unsigned _layoutSerial = 0;
    int _updating = 0;
    bool _updateAgain = false;
};

} // namespace lark
