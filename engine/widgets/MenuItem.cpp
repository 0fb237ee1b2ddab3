// Menu items: enabled and selected state, activation and the world-space hit test.
#include "engine/widgets/MenuItem.h"

namespace lark {

MenuItem* MenuItem::create(Callback callback)
{
    auto* item = new MenuItem();
    if (item->initWithCallback(std::move(callback))) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItem::init()
{
    return initWithCallback(nullptr);
}

bool MenuItem::initWithCallback(Callback callback)
{
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::anchorMiddle());
    _callback = std::move(callback);
    return true;
}

void MenuItem::activate()
{
    if (!_enabled || !_callback) {
        return;
    }
    // The callback may replace itself (setCallback) or drop the last reference to
    // this item: run a copy, on an item kept alive until it returns.
    RefPtr<MenuItem> keep(this);
    Callback callback = _callback;
    callback(this);
}

void MenuItem::selected()
{
    _selected = true;
}

void MenuItem::unselected()
{
    _selected = false;
}

void MenuItem::setEnabled(bool enabled)
{
    _enabled = enabled;
}

bool MenuItem::containsWorldPoint(Vec2 worldPoint) const
{
    return hitTestContent(worldPoint);
}

} // namespace lark
