// The item list: its table and cells, the touch rules that tell a scroll, a tap and a
// drag out of the strip apart, and the panel's slides. Taps and releases call out to
// the scenes, which may rebuild the list or switch the scene underneath: every call
// out holds what it still needs afterwards and reads the rest again.
#include "game/interaction/VexoListView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "game/interaction/VexoListIconView.h"
#include "game/platform/LockView.h"
#include "game/platform/VexoLockManager.h"
#include "game/state/CollectionManager.h"

using namespace lark;

namespace game {

VexoListView::~VexoListView() = default;

// [SECTION] stage ----------------------------------------------------------------------

void VexoListView::onEnter()
{
    if (!_listListener) {
        _listListener = RefPtr<EventListenerTouchOneByOne>(EventListenerTouchOneByOne::create());
        _listListener->setSwallowTouches(true);
        // The view owns the listener, which leaves the dispatcher with it: the bare
        // `this` never outlives it.
        _listListener->onTouchBegan = [this](Touch* touch, Event* event) { return onListTouchBegan(touch, event); };
        _listListener->onTouchMoved = [this](Touch* touch, Event* event) { onListTouchMoved(touch, event); };
        _listListener->onTouchEnded = [this](Touch* touch, Event* event) { onListTouchEnded(touch, event); };
        _listListener->onTouchCancelled = [this](Touch* touch, Event* event) {
            onListTouchCancelled(touch, event);
        };
        addEventListenerWithFixedPriority(_listListener.get(), kTouchPriority);
    }
    if (Node* ui = getUINode()) {
        _homePosition = ui->getPosition();
    }
    VexoDropView::onEnter();
}

void VexoListView::onExit()
{
    // The finger's touch leaves the dispatcher with the listener and will never be
    // released here: a dragged icon comes home without being chosen.
    _selectedIcon.reset();
    if (_dragging) {
        _dragging = false;
        onRemoveDropView(DROP_NODE_SHOW);
    }
    VexoDropView::onExit();
}

// [SECTION] building -------------------------------------------------------------------

void VexoListView::addIconView(const std::vector<VexoListIconView*>* icons, LIST_DIRECTION direction)
{
    if (RefPtr<TableView> old = _tableView.lock()) {
        // The old table may live on a moment (a tap it is delivering holds it): it must
        // neither ask for the new icons nor report to the list any more.
        old->setDataSource(nullptr);
        old->setDelegate(nullptr);
        old->removeFromParent();
    }
    _tableView.reset();

    std::vector<RefPtr<VexoListIconView>> adopted;
    if (icons != nullptr) {
        adopted.reserve(icons->size());
        for (VexoListIconView* icon : *icons) {
            if (icon != nullptr) {
                adopted.emplace_back(icon);
                icon->release(); // the caller's reference, now held by the vector
            }
        }
    }
    _icons.swap(adopted); // the old icons lose the list's reference here
    _chosenIcon.reset();
    _direction = direction;

    Node* ui = getUINode();
    Node* area = getArea();
    if (area == nullptr) {
        logf("item list: no \"%s\" area in the list's layout; the list stays empty", kAreaName);
        return;
    }
    TableView* table = TableView::create(this, area->getContentSize());
    table->setDirection(isVertical() ? ScrollView::Direction::Vertical : ScrollView::Direction::Horizontal);
    table->setPosition(Vec2::zero());
    table->setDelegate(this);
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
    // Every touch comes through the list, which decides whether it scrolls.
    table->setTouchEnabled(false);
    area->addChild(table);
    _tableView = table;

    const float sx = ui->getScaleX();
    const float sy = ui->getScaleY();
    if (sx != 0.0f && sy != 0.0f) {
        area->setScale(1.0f / sx, 1.0f / sy);
        table->setScale(sx, sy);
    }
}

Node* VexoListView::getArea() const
{
    Node* ui = getUINode();
    return ui != nullptr ? ui->getChildByName(kAreaName) : nullptr;
}

VexoListIconView* VexoListView::iconAt(ssize_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= _icons.size()) {
        return nullptr;
    }
    return _icons[static_cast<std::size_t>(index)].get();
}

Size VexoListView::getIconSize(ssize_t index) const
{
    const VexoListIconView* icon = iconAt(index);
    const Size iconSize = icon != nullptr ? icon->getContentSize() : Size();
    const Node* area = getArea();
    const Size areaSize = area != nullptr ? area->getContentSize() : Size();
    if (isVertical()) {
        return {areaSize.width, std::max(iconSize.height, kMinCellLength)};
    }
    return {std::max(iconSize.width, kMinCellLength), areaSize.height};
}

// [SECTION] table callbacks ------------------------------------------------------------

void VexoListView::scrollViewDidScroll(ScrollView*) {}

void VexoListView::scrollViewDidZoom(ScrollView*) {}

Size VexoListView::tableCellSizeForIndex(TableView*, ssize_t idx)
{
    return getIconSize(idx);
}

ssize_t VexoListView::numberOfCellsInTableView(TableView*)
{
    return static_cast<ssize_t>(_icons.size());
}

TableViewCell* VexoListView::tableCellAtIndex(TableView* table, ssize_t idx)
{
    if (TableViewCell* shown = table->cellAtIndex(idx)) {
        return shown;
    }
    TableViewCell* cell = table->dequeueCell();
    if (cell != nullptr) {
        cell->removeAllChildrenWithCleanup(false); // the icon it showed before; held by the list
    } else {
        cell = TableViewCell::create();
    }
    const Size size = getIconSize(idx);
    cell->setContentSize(size);
    if (VexoListIconView* icon = iconAt(idx)) {
        RefPtr<VexoListIconView> keep(icon);
        if (icon->getParent() != nullptr) {
            icon->removeFromParentAndCleanup(false);
        }
        icon->setPosition(size.width * 0.5f, size.height * 0.5f);
        cell->addChild(icon);
        // Leaving the view cleaned the cell up, the chosen icon's pulse with it.
        if (icon == _chosenIcon.get()) {
            icon->onClickEffect(true);
        }
        if (auto* badge = icon->getChildByName<LockView>(LockView::kName)) {
            badge->changeLockPng();
        }
    }
    return cell;
}

void VexoListView::tableCellTouched(TableView*, TableViewCell* cell)
{
    if (cell == nullptr) {
        return;
    }
    RefPtr<VexoListView> keep(this);
    RefPtr<VexoListIconView> icon(iconAt(cell->getIdx()));
    if (!icon) {
        return;
    }
    if (icon->getIsLock()) {
        VexoLockManager::getInstance()->onClickIconLock(icon.get());
        return;
    }
    CollectionManager::getInstance()->onOpenCollect();
    icon->onClick();
    showChosen(icon.get());
}

void VexoListView::showChosen(VexoListIconView* chosen)
{
    _chosenIcon = chosen;
    // A copy: an icon's effect calls nothing out, but the list may have been rebuilt.
    const std::vector<RefPtr<VexoListIconView>> icons = _icons;
    for (const RefPtr<VexoListIconView>& icon : icons) {
        icon->onClickEffect(icon.get() == chosen);
    }
}

// [SECTION] touches --------------------------------------------------------------------

bool VexoListView::isDragOut(Vec2 moved) const
{
    switch (_direction) {
    case LIST_VERTICAL:
        return std::fabs(moved.x) > kDragOutDistance;
    case LIST_HORIZONTAL:
        return moved.y > kDragOutDistance;
    }
    return false;
}

bool VexoListView::onListTouchBegan(Touch* touch, Event* event)
{
    RefPtr<TableView> table = _tableView.lock();
    if (!table || !table->onTouchBegan(touch, event)) {
        return false;
    }
    _touchStart = touch->getLocation();
    // A touch between cells selects nothing, rather than the icon of an earlier touch.
    TableViewCell* cell = table->getTouchedCell();
    _selectedIcon = cell != nullptr ? iconAt(cell->getIdx()) : nullptr;
    return true;
}

void VexoListView::onListTouchMoved(Touch* touch, Event* event)
{
    if (_dragging) {
        onDropListMoved(touch);
        return;
    }
    RefPtr<VexoListView> keep(this);
    RefPtr<TableView> table = _tableView.lock();
    const VexoListIconView* icon = _selectedIcon.get();
    if (getIsDroped() && icon != nullptr && !icon->getIsLock() && icon->getIconNum() >= 0 &&
        isDragOut(touch->getLocation() - _touchStart)) {
        if (table) {
            table->clearTouchedCell(); // so that the touch-up it gets reports no tap
            table->onTouchEnded(touch, event);
        }
        _dragging = true;
        onDropListBegan(touch);
        return;
    }
    if (table) {
        table->onTouchMoved(touch, event);
    }
}

void VexoListView::onListTouchEnded(Touch* touch, Event* event)
{
    RefPtr<VexoListView> keep(this);
    if (_dragging) {
        _dragging = false;
        onDropListEnded(touch);
        return;
    }
    if (RefPtr<TableView> table = _tableView.lock()) {
        table->onTouchEnded(touch, event); // may report a tap, which may rebuild the list
    }
    _selectedIcon.reset();
}

void VexoListView::onListTouchCancelled(Touch* touch, Event* event)
{
    RefPtr<VexoListView> keep(this);
    if (_dragging) {
        _dragging = false;
        onDropListEnded(touch);
        return;
    }
    if (RefPtr<TableView> table = _tableView.lock()) {
        table->onTouchCancelled(touch, event);
    }
    _selectedIcon.reset();
}

// [SECTION] dragging an icon out -------------------------------------------------------

void VexoListView::onDropListBegan(Touch* touch)
{
    VexoListIconView* icon = _selectedIcon.get();
    if (icon == nullptr) {
        return;
    }
    setDropNode(icon);
    onDropBegin(touch, icon->getFileName(), false);
}

void VexoListView::onDropListMoved(Touch* touch)
{
    onDropMove(touch);
}

void VexoListView::onDropListEnded(Touch* touch)
{
    RefPtr<VexoListView> keep(this);
    RefPtr<VexoListIconView> icon = _selectedIcon.lock();
    showChosen(icon.get());
    const bool hasCopy = getDropingView() != nullptr;
    if (Sprite* copy = getDropingView()) {
        copy->setVisible(false);
    }
    if (icon) {
        icon->onClick();
    }
    onDropEnd(touch);
    // Without a copy (its picture could not be made) nothing flies back to show the icon.
    if (!hasCopy && icon && getDropNode() == icon.get()) {
        icon->setVisible(true);
        setDropNode(nullptr);
    }
}

// [SECTION] panel slides ---------------------------------------------------------------

void VexoListView::onListVisible(bool visible, int side)
{
    Node* ui = getUINode();
    if (!_tableView.get() || ui == nullptr) {
        return;
    }
    ui->stopAllActions();
    if (visible) {
        setVisible(true);
        ui->runAction(EaseBackOut::create(MoveTo::create(kSlideSeconds, _homePosition)));
        return;
    }
    const Node* bg = ui->getChildByName(kBgName);
    const Size bgSize = bg != nullptr ? bg->getContentSize() : Size();
    Vec2 target = _homePosition;
    if (!isVertical()) {
        target.y -= bgSize.height * ui->getScaleY();
    } else if (side == 1) {
        target.x -= bgSize.width * ui->getScaleX();
    } else {
        target.x += bgSize.width * ui->getScaleX();
    }
    ui->runAction(Sequence::create(DelayTime::create(kSlideOutDelay),
                                   EaseBackOut::create(MoveTo::create(kSlideSeconds, target)),
                                   CallFunc::create(whileAlive(this, [this] { setVisible(false); }))));
}

void VexoListView::onRunEndSlideStart()
{
    RefPtr<TableView> table = _tableView.lock();
    if (!table) {
        return;
    }
    table->reloadData();
    const Vec2 end = isVertical() ? table->maxContainerOffset() : table->minContainerOffset();
    const Vec2 start = isVertical() ? table->minContainerOffset() : table->maxContainerOffset();
    table->setContentOffset(end);
    table->setContentOffsetInDuration(start, kRunBackSeconds);
}

} // namespace game
