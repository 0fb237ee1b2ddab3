// Table view: cell positions from the data source, the cells in view kept in step
// with the offset, recycling, and the tap rule on top of the scroll view's touches.
// Data-source and delegate callbacks may reload or scroll the table; every walk
// checks the layout serial after a callback and starts over when it changed.
#include "engine/widgets/TableView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/events/Touch.h"

namespace lark {

namespace {

// A data source that lays the table out again from every callback would never let a
// walk finish; after this many rounds the cells stay as they are until the next scroll.
constexpr int kMaxUpdateRounds = 16;

auto isCell(const TableViewCell* cell)
{
    return [cell](const RefPtr<TableViewCell>& held) { return held.get() == cell; };
}

} // namespace

// [SECTION] cell ---------------------------------------------------------------------

TableViewCell* TableViewCell::create()
{
    return createAndInit<TableViewCell>();
}

// [SECTION] creation -----------------------------------------------------------------

TableView* TableView::create(TableViewDataSource* dataSource, Size viewSize)
{
    auto* table = new TableView();
    if (!table->initWithViewSize(dataSource, viewSize)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    return table;
}

bool TableView::initWithViewSize(TableViewDataSource* dataSource, Size viewSize)
{
    if (!ScrollView::initWithViewSize(viewSize, nullptr)) {
        return false;
    }
    _dataSource = dataSource;
    ScrollView::setDirection(Direction::Vertical);
    layOut(false);
    return true;
}

void TableView::setDelegate(TableViewDelegate* delegate)
{
    _tableDelegate = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setDirection(Direction direction)
{
    if (direction == getDirection()) {
        return;
    }
    ScrollView::setDirection(direction);
    layOut(false);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order)
{
    if (order == _fillOrder) {
        return;
    }
    _fillOrder = order;
    layOut(false);
}

// [SECTION] layout -------------------------------------------------------------------

void TableView::reloadData()
{
    layOut(true);
}

void TableView::layOut(bool keepPlace)
{
    RefPtr<TableView> keep(this);
    const unsigned serial = ++_layoutSerial;
    const float distance = keepPlace && _laidOut ? distanceFromStart(_layoutViewSize) : 0.0f;
    clearTouchedCell();
    while (!_cellsUsed.empty()) {
        recycleCell(_cellsUsed.size() - 1);
        if (serial != _layoutSerial) {
            return; // a callback laid the table out itself
        }
    }

    ssize_t count = _dataSource ? _dataSource->numberOfCellsInTableView(this) : 0;
    if (serial != _layoutSerial) {
        return;
    }
    if (count < 0) {
        logf("table view: %zd cells asked for, none shown", count);
        count = 0;
    }
    std::vector<float> positions;
    positions.reserve(static_cast<std::size_t>(count) + 1);
    positions.push_back(0.0f);
    bool badSize = false;
    for (ssize_t i = 0; i < count; ++i) {
        TableViewDataSource* source = _dataSource.get();
        if (source == nullptr) {
            positions.resize(1); // freed by one of its own answers: no cells
            break;
        }
        const Size size = source->tableCellSizeForIndex(this, i);
        if (serial != _layoutSerial) {
            return;
        }
        float extent = isVerticalLayout() ? size.height : size.width;
        if (!(extent >= 0.0f) || !std::isfinite(extent)) {
            badSize = true;
            extent = 0.0f;
        }
        positions.push_back(positions.back() + extent);
    }
    if (badSize) {
        log("table view: a cell size is negative or not a number; such cells take no room");
    }
    _positions = std::move(positions);

    const float total = _positions.back();
    const Size view = getViewSize();
    setContentSize(isVerticalLayout() ? Size(view.width, total) : Size(total, view.height));
    _laidOut = true;
    _layoutViewSize = view;
    _layoutContainer = getContainer();
    stopScrolling();
    if (!applyContentOffset(clampOffset(offsetForDistance(distance)))) {
        updateCellsInView();
    }
}

float TableView::distanceFromStart(Size view) const
{
    const Vec2 offset = getContentOffset();
    if (!isVerticalLayout()) {
        return -offset.x;
    }
    if (_fillOrder == VerticalFillOrder::TopDown) {
        // From the top edge of the view to the top of the content.
        const Node* container = getContainer();
        return offset.y - (view.height - container->getContentSize().height * container->getScaleY());
    }
    return -offset.y;
}

Vec2 TableView::offsetForDistance(float distance) const
{
    const Vec2 offset = getContentOffset();
    if (!isVerticalLayout()) {
        return {-distance, offset.y};
    }
    if (_fillOrder == VerticalFillOrder::TopDown) {
        return {offset.x, minContainerOffset().y + distance};
    }
    return {offset.x, -distance};
}

float TableView::distanceOfPoint(Vec2 containerPoint) const
{
    if (!isVerticalLayout()) {
        return containerPoint.x;
    }
    if (_fillOrder == VerticalFillOrder::TopDown) {
        return _positions.back() - containerPoint.y;
    }
    return containerPoint.y;
}

Vec2 TableView::offsetFromIndex(ssize_t idx) const
{
    if (idx < 0 || idx >= getNumberOfCells()) {
        return Vec2::zero();
    }
    const auto i = static_cast<std::size_t>(idx);
    if (!isVerticalLayout()) {
        return {_positions[i], 0.0f};
    }
    if (_fillOrder == VerticalFillOrder::TopDown) {
        return {0.0f, _positions.back() - _positions[i + 1]};
    }
    return {0.0f, _positions[i]};
}

ssize_t TableView::indexFromOffset(Vec2 containerPoint) const
{
    const float d = distanceOfPoint(containerPoint);
    if (getNumberOfCells() <= 0 || !(d >= 0.0f) || d >= _positions.back()) {
        return TableViewCell::kInvalidIndex;
    }
    // Cells are half-open along the axis: a shared edge belongs to the later cell.
    const auto it = std::upper_bound(_positions.begin(), _positions.end(), d);
    return static_cast<ssize_t>(it - _positions.begin()) - 1;
}

// [SECTION] cells in view ------------------------------------------------------------

void TableView::onViewChanged()
{
    // A new view size changes the cells' cross extent and keeps the place; a new
    // container has lost the cells and starts over.
    if (_laidOut && (getViewSize() != _layoutViewSize || getContainer() != _layoutContainer)) {
        layOut(getContainer() == _layoutContainer);
        return;
    }
    updateCellsInView();
}

TableViewCell* TableView::cellAtIndex(ssize_t idx) const
{
    const auto it = std::lower_bound(_cellsUsed.begin(), _cellsUsed.end(), idx,
                                     [](const RefPtr<TableViewCell>& c, ssize_t i) { return c->getIdx() < i; });
    return it != _cellsUsed.end() && (*it)->getIdx() == idx ? it->get() : nullptr;
}

TableViewCell* TableView::dequeueCell()
{
    if (_cellsFreed.empty()) {
        return nullptr;
    }
    RefPtr<TableViewCell> cell = std::move(_cellsFreed.back());
    _cellsFreed.pop_back();
    // The pool holds it until the data source hands it back or the frame ends.
    cell->retain();
    cell->autorelease();
    return cell.get();
}

void TableView::updateCellsInView()
{
    if (!_laidOut) {
        return;
    }
    if (_updating > 0) {
        _updateAgain = true; // a callback scrolled: the outer walk starts over
        return;
    }
    RefPtr<TableView> keep(this);
    ++_updating;
    int rounds = 0;
    do {
        _updateAgain = false;
        const unsigned serial = _layoutSerial;
        const ssize_t count = getNumberOfCells();

        // The view rectangle in the container's space, as distances from the start.
        const Vec2 offset = getContentOffset();
        const Size view = getViewSize();
        const float sx = getContainer()->getScaleX();
        const float sy = getContainer()->getScaleY();
        float from = 0.0f;
        float to = 0.0f;
        if (!isVerticalLayout()) {
            from = -offset.x / sx;
            to = (view.width - offset.x) / sx;
        } else {
            const float y0 = -offset.y / sy;
            const float y1 = (view.height - offset.y) / sy;
            const bool topDown = _fillOrder == VerticalFillOrder::TopDown;
            from = topDown ? _positions.back() - y1 : y0;
            to = topDown ? _positions.back() - y0 : y1;
        }
        // Cell i shows when [p(i), p(i+1)) overlaps (from, to); one that only touches an
        // edge of the view does not.
        ssize_t first = 0;
        ssize_t last = -1;
        if (count > 0 && std::isfinite(from) && std::isfinite(to)) {
            first = std::upper_bound(_positions.begin() + 1, _positions.end(), from) - (_positions.begin() + 1);
            last = (std::lower_bound(_positions.begin(), _positions.end() - 1, to) - _positions.begin()) - 1;
        }

        for (std::size_t i = _cellsUsed.size(); i-- > 0 && !_updateAgain;) {
            if (i >= _cellsUsed.size()) {
                continue; // a callback shortened the list
            }
            const ssize_t idx = _cellsUsed[i]->getIdx();
            if (idx < first || idx > last) {
                recycleCell(i);
                if (serial != _layoutSerial) {
                    _updateAgain = true;
                }
            }
        }
        for (ssize_t idx = first; idx <= last && !_updateAgain; ++idx) {
            if (cellAtIndex(idx) == nullptr) {
                placeCell(idx);
                if (serial != _layoutSerial) {
                    _updateAgain = true;
                }
            }
        }
    } while (_updateAgain && ++rounds < kMaxUpdateRounds);
    _updateAgain = false;
    --_updating;
}

void TableView::recycleCell(std::size_t usedIndex)
{
    RefPtr<TableViewCell> cell = _cellsUsed[usedIndex];
    _cellsUsed.erase(_cellsUsed.begin() + static_cast<std::ptrdiff_t>(usedIndex));
    if (_touchedCell.get() == cell.get()) {
        clearTouchedCell();
    }
    if (_tableDelegate) {
        _tableDelegate->tableCellWillRecycle(this, cell.get());
    }
    if (cell->getParent() != nullptr) {
        cell->removeFromParentAndCleanup(true);
    }
    cell->reset();
    if (std::none_of(_cellsFreed.begin(), _cellsFreed.end(), isCell(cell.get()))) {
        _cellsFreed.push_back(cell);
    }
}

void TableView::placeCell(ssize_t idx)
{
    if (!_dataSource) {
        return;
    }
    const unsigned serial = _layoutSerial;
    RefPtr<TableViewCell> cell(_dataSource->tableCellAtIndex(this, idx));
    if (serial != _layoutSerial || cellAtIndex(idx) != nullptr) {
        return; // the callback laid out or filled this slot itself
    }
    if (!cell) {
        logf("table view: no cell for index %zd", idx);
        return;
    }
    // A cell handed out again without dequeueCell() leaves its old slot or the queue.
    std::erase_if(_cellsUsed, isCell(cell.get()));
    std::erase_if(_cellsFreed, isCell(cell.get()));

    cell->setIdx(idx);
    cell->setPosition(offsetFromIndex(idx) + cell->getAnchorPointInPoints());
    Node* container = getContainer();
    if (cell->getParent() != container) {
        if (cell->getParent() != nullptr) {
            cell->removeFromParentAndCleanup(false);
        }
        container->addChild(cell.get());
    }
    const auto at = std::lower_bound(_cellsUsed.begin(), _cellsUsed.end(), idx,
                                     [](const RefPtr<TableViewCell>& c, ssize_t i) { return c->getIdx() < i; });
    _cellsUsed.insert(at, cell);
}

// [SECTION] touches ------------------------------------------------------------------

void TableView::clearTouchedCell()
{
    if (!_touchedCell) {
        return;
    }
    RefPtr<TableViewCell> cell = std::move(_touchedCell);
    _touchedCell.reset();
    if (_tableDelegate) {
        _tableDelegate->tableCellUnhighlight(this, cell.get());
    }
}

bool TableView::onTouchBegan(Touch* touch, Event* event)
{
    RefPtr<TableView> keep(this);
    const bool again = touch != nullptr && touch == getTrackedTouch();
    if (!ScrollView::onTouchBegan(touch, event)) {
        return false;
    }
    if (again) {
        return true; // the same touch handed in a second time keeps its cell
    }
    TableViewCell* cell = cellAtIndex(indexFromOffset(getContainer()->convertToNodeSpace(touch->getLocation())));
    if (cell != nullptr) {
        _touchedCell = cell;
        if (_tableDelegate) {
            _tableDelegate->tableCellHighlight(this, cell);
        }
    }
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event)
{
    RefPtr<TableView> keep(this);
    ScrollView::onTouchMoved(touch, event);
    if (_touchedCell && isTouchMoved()) {
        clearTouchedCell(); // a drag is no tap
    }
}

void TableView::onTouchEnded(Touch* touch, Event* event)
{
    if (touch == nullptr || touch != getTrackedTouch()) {
        return;
    }
    RefPtr<TableView> keep(this);
    RefPtr<TableViewCell> cell = std::move(_touchedCell);
    _touchedCell.reset();
    const bool tap = cell && !isTouchMoved() && containsWorldPoint(touch->getLocation());
    // The scroll view settles first: the tap may rebuild or remove the table.
    ScrollView::onTouchEnded(touch, event);
    if (!cell) {
        return;
    }
    if (_tableDelegate) {
        _tableDelegate->tableCellUnhighlight(this, cell.get());
    }
    if (tap && _tableDelegate && cellAtIndex(cell->getIdx()) == cell.get()) {
        _tableDelegate->tableCellTouched(this, cell.get());
    }
}

void TableView::onTouchCancelled(Touch* touch, Event* event)
{
    if (touch == nullptr || touch != getTrackedTouch()) {
        return;
    }
    RefPtr<TableView> keep(this);
    RefPtr<TableViewCell> cell = std::move(_touchedCell);
    _touchedCell.reset();
    ScrollView::onTouchCancelled(touch, event);
    if (cell && _tableDelegate) {
        _tableDelegate->tableCellUnhighlight(this, cell.get());
    }
}

} // namespace lark
