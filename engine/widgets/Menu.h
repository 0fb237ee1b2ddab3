// A menu: the container that turns touches into presses of its items. It listens
// with one swallowing, scene-graph-priority touch listener while on the stage and
// fires an item's callback when a touch that went down on the item ends on it.
// Laying items out is the game's: it positions each item itself.
#pragma once

#include <vector>

#include "engine/core/Node.h"
#include "engine/events/EventListener.h"
#include "engine/widgets/MenuItem.h"

namespace lark {

class Event;
class Touch;

// The menu's position is the origin its items are placed from: its anchor stays at
// (0, 0) whatever is asked, and it starts at (0, 0) with the window's size. Items
// may sit anywhere below it in the tree; a menu inside the menu keeps its own items.
//
// A touch is claimed only when it goes down on an item that can be pressed: enabled,
// visible with every node up to the menu, and the menu enabled, on the stage and
// visible with every ancestor up to the root (checked at each touch, so hiding a
// parent layer silences its menus). Unclaimed touches fall through to the listeners
// below. One touch at a time: while one is held, other fingers fall through too.
class Menu : public Node {
public:
    static Menu* create();
    // Menu::create(home, map, next); null entries are left out.
    template <typename... Items>
    static Menu* create(MenuItem* first, Items... rest)
    {
        return createWithArray(std::vector<MenuItem*>{first, rest...});
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);

    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);
    const char* getTypeName() const override { return "Menu"; }

    void setAnchorPoint(const Vec2& anchor) override;

    // A disabled menu claims nothing; a press under way when it is disabled does not fire.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // The item a touch at `worldPoint` would press now (the topmost one drawn that
    // can be pressed), or null.
    MenuItem* getItemForTouch(Vec2 worldPoint);
    // The item the held touch went down on, while it is held.
    MenuItem* getTrackedItem() const { return _trackedItem.get(); }

    void onExit() override;

private:
    bool isShownOnStage() const;
    bool handleTouchBegan(Touch* touch);
    void handleTouchMoved(Touch* touch);
    void handleTouchEnded(Touch* touch);
    void handleTouchCancelled(Touch* touch);
    // Drops the held touch; the tracked item is unselected if it still shows pressed.
    void releaseTrackedItem();

    RefPtr<EventListenerTouchOneByOne> _listener;
    RefPtr<MenuItem> _trackedItem; // retained: the game may remove it mid-touch
    int _trackedTouchId = -1;
    bool _tracking = false;
    bool _enabled = true;
};

} // namespace lark
