// Delivers touches and keys to listeners in priority order: fixed priorities below
// zero (lower first), then scene-graph listeners (the node drawn on top first), then
// fixed priorities above zero. The order is worked out again only after listeners or
// a tree's draw order changed. A touch-down goes through that order; the moves, end
// and cancel of a touch go only to the listeners that claimed it. Listeners may be
// added or removed while an event is being delivered: the list is fixed when delivery
// starts, removed listeners hear nothing more, and new ones hear the next event.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/events/Event.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

namespace lark {

class EventListener;
class Node;
class Touch;

class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The listener is retained until removed. It hears events only while its node is
    // on the stage and not paused.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // `priority` must not be 0. With a node, the listener hears only while the node is
    // on the stage and not paused, and goes when the node is cleaned up or dies.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority, Node* node = nullptr);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    // Turns all delivery on or off.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // Raw input, in world points. A touch-down of an id that is already down is
    // treated as a cancel of the old touch first.
    void handleTouchDown(int id, Vec2 location);
    void handleTouchMove(int id, Vec2 location);
    void handleTouchUp(int id, Vec2 location);
    void handleTouchCancel(int id);
    void handleKey(KeyCode code, bool pressed);

    // Touches currently down, by id.
    bool isTouchDown(int id) const { return _touches.count(id) != 0; }
    std::size_t getListenerCount() const { return _listeners.size(); }

private:
    struct TouchRecord {
        RefPtr<Touch> touch;
        // In the order they claimed it; each still checks its claim when heard.
        std::vector<RefPtr<EventListenerTouchOneByOne>> claimants;
    };

    void registerListener(EventListener* listener, Node* node, int priority);
    // Works the delivery orders out again if listeners or the draw order changed.
    void sortListeners();
    // Listeners in delivery order for events of `type`, retained for the walk.
    std::vector<RefPtr<EventListener>> listenersInOrder(EventListener::Type type);
    void dispatchTouch(int id, Vec2 location, EventTouch::EventCode code);
    void deliverTouchDown(int id, const RefPtr<Touch>& touch);
    static bool isNodeListening(const EventListener& listener);

    std::vector<RefPtr<EventListener>> _listeners;
    std::map<int, TouchRecord> _touches;
    unsigned long long _nextOrder = 0;
    bool _enabled = true;

    // Delivery orders by listener type; bare pointers, valid while nothing changed.
    std::vector<EventListener*> _sortedTouch;
    std::vector<EventListener*> _sortedKeyboard;
    bool _listenersChanged = true;
    std::uint64_t _sortedForDrawOrder = 0; // Node::getDrawOrderSerial() at the last sort
};

} // namespace lark
