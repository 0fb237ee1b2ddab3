// Menus: the touch listener's lifetime on the stage, the press-tracking of one
// touch, and the search for the item under a finger.
#include "engine/widgets/Menu.h"

#include "engine/core/Director.h"
#include "engine/events/Touch.h"

namespace lark {

Menu* Menu::create()
{
    return createAndInit<Menu>();
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items)
{
    auto* menu = new Menu();
    if (menu->initWithArray(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

bool Menu::init()
{
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items)
{
    if (!Node::init()) {
        return false;
    }
    setContentSize(Director::getInstance()->getWinSize());

    _listener = RefPtr<EventListenerTouchOneByOne>(EventListenerTouchOneByOne::create());
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](Touch* touch, Event*) { return handleTouchBegan(touch); };
    _listener->onTouchMoved = [this](Touch* touch, Event*) { handleTouchMoved(touch); };
    _listener->onTouchEnded = [this](Touch* touch, Event*) { handleTouchEnded(touch); };
    _listener->onTouchCancelled = [this](Touch* touch, Event*) { handleTouchCancelled(touch); };
    // Heard while the menu is on the stage, again after every entry.
    addEventListener(_listener.get());

    for (MenuItem* item : items) {
        if (item != nullptr) {
            addChild(item);
        }
    }
    return true;
}

void Menu::setAnchorPoint(const Vec2&)
{
    // The position is the items' origin; an anchor would shift them by the window's size.
}

// [SECTION] stage --------------------------------------------------------------------

void Menu::onExit()
{
    // Off the stage no end will come for a held touch (the listener's claim goes with
    // its registration): let its item go now.
    releaseTrackedItem();
    Node::onExit();
}

// [SECTION] hit test -----------------------------------------------------------------

namespace {

// The first pressable item under `point` in reverse draw order (topmost first) in
// the subtree of `node`, the node itself included. Hidden subtrees and nested menus
// are passed over.
MenuItem* findItem(Node* node, Vec2 point, bool isRoot)
{
    if (!node->isVisible()) {
        return nullptr;
    }
    if (!isRoot && dynamic_cast<Menu*>(node) != nullptr) {
        return nullptr;
    }
    node->sortAllChildren();
    const auto& children = node->getChildren();
    std::size_t firstAbove = 0;
    while (firstAbove < children.size() && children[firstAbove]->getLocalZOrder() < 0) {
        ++firstAbove;
    }
    for (std::size_t i = children.size(); i > firstAbove; --i) {
        if (MenuItem* found = findItem(children[i - 1], point, false)) {
            return found;
        }
    }
    if (!isRoot) {
        auto* item = dynamic_cast<MenuItem*>(node);
        if (item != nullptr && item->isEnabled() && item->containsWorldPoint(point)) {
            return item;
        }
    }
    for (std::size_t i = firstAbove; i > 0; --i) {
        if (MenuItem* found = findItem(children[i - 1], point, false)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

bool Menu::isShownOnStage() const
{
    if (!isRunning()) {
        return false;
    }
    for (const Node* node = this; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

MenuItem* Menu::getItemForTouch(Vec2 worldPoint)
{
    if (!_enabled || !isShownOnStage()) {
        return nullptr;
    }
    return findItem(this, worldPoint, true);
}

// [SECTION] touch tracking -----------------------------------------------------------

bool Menu::handleTouchBegan(Touch* touch)
{
    if (_tracking) {
        return false;
    }
    MenuItem* item = getItemForTouch(touch->getLocation());
    if (item == nullptr) {
        return false;
    }
    _tracking = true;
    _trackedTouchId = touch->getId();
    _trackedItem = RefPtr<MenuItem>(item);
    item->selected();
    return true;
}

void Menu::handleTouchMoved(Touch* touch)
{
    if (!_tracking || touch->getId() != _trackedTouchId) {
        return;
    }
    // Only the item the touch went down on follows the finger; sliding onto another
    // item does not hand the press over.
    RefPtr<MenuItem> item = _trackedItem;
    const bool onItem = getItemForTouch(touch->getLocation()) == item.get();
    if (onItem && !item->isSelected()) {
        item->selected();
    } else if (!onItem && item->isSelected()) {
        item->unselected();
    }
}

void Menu::handleTouchEnded(Touch* touch)
{
    if (!_tracking || touch->getId() != _trackedTouchId) {
        return;
    }
    // The callback may remove this menu, free the item or switch scenes.
    RefPtr<Menu> keepMenu(this);
    RefPtr<MenuItem> item = _trackedItem;
    const bool endsOnItem = getItemForTouch(touch->getLocation()) == item.get();
    releaseTrackedItem();
    if (endsOnItem) {
        item->activate();
    }
}

void Menu::handleTouchCancelled(Touch* touch)
{
    if (!_tracking || touch->getId() != _trackedTouchId) {
        return;
    }
    RefPtr<Menu> keepMenu(this);
    releaseTrackedItem();
}

void Menu::releaseTrackedItem()
{
    if (!_tracking) {
        return;
    }
    _tracking = false;
    _trackedTouchId = -1;
    RefPtr<MenuItem> item = std::move(_trackedItem);
    if (item->isSelected()) {
        item->unselected();
    }
}

} // namespace lark
