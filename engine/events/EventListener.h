// Listeners the dispatcher delivers to. A listener has either scene-graph priority
// (the node drawn on top hears first) or a fixed priority (lower first; negative ones
// come before every scene-graph listener, positive ones after). A listener with a
// node hears only while that node is on the stage and not paused.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/Event.h"

namespace lark {

class Node;
class Touch;

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard };

    Type getType() const { return _type; }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled) { _enabled = enabled; }

    // Set by the dispatcher.
    bool isRegistered() const { return _registered; }
    bool isPaused() const { return _paused; }
    // The node whose draw order places the listener; null for a fixed priority.
    Node* getSceneGraphNode() const { return _fixedPriority == 0 ? _node : nullptr; }
    // The node the listener hears for, whatever its priority; null when none.
    Node* getNode() const { return _node; }
    // 0 for scene-graph priority.
    int getFixedPriority() const { return _fixedPriority; }

protected:
    explicit EventListener(Type type) : _type(type) {}

private:
    friend class EventDispatcher;

    Type _type;
    bool _enabled = true;
    bool _registered = false;
    bool _paused = false;
    Node* _node = nullptr; // not retained: the node removes its listeners when it dies
    int _fixedPriority = 0;
    unsigned long long _order = 0; // order of registration, for ties
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    // Answer true to claim the touch: its moves, end and cancel come to this listener.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // A swallowing listener that claims a touch hides it from the listeners after it.
    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }

    const std::vector<Touch*>& getClaimedTouches() const { return _claimed; }

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

    bool _swallow = false;
    std::vector<Touch*> _claimed; // the dispatcher keeps each claimed touch alive
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

} // namespace lark
