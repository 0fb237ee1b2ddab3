// The base of everything a menu can press: an enabled flag, the selected (finger
// on it) state, the callback that receives the item as sender, and the hit test
// against the item's content rectangle. What an item looks like is its subclass's.
#pragma once

#include <functional>

#include "engine/core/Node.h"

namespace lark {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback);
    bool init() override;
    bool initWithCallback(Callback callback);
    const char* getTypeName() const override { return "MenuItem"; }

    void setCallback(Callback callback) { _callback = std::move(callback); }

    // Calls the callback with this item as sender, when the item is enabled.
    virtual void activate();

    // The finger went down on the item or came back onto it / left it or ended.
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return _selected; }

    // A disabled item never claims a touch and never fires.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }

    // Whether `worldPoint` lies on the content rectangle (edges included), after
    // every scale and rotation of the item and its ancestors. An item of no size,
    // or one squashed flat by a zero scale somewhere up the tree, covers nothing.
    bool containsWorldPoint(Vec2 worldPoint) const;

protected:
    Callback _callback;
    bool _selected = false;
    bool _enabled = true;
};

} // namespace lark
