// Touch and key delivery in priority order, with per-touch claims.
#include "engine/events/EventDispatcher.h"

#include <algorithm>

#include "engine/base/Assert.h"
#include "engine/core/Node.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

namespace lark {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create()
{
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

EventListenerKeyboard* EventListenerKeyboard::create()
{
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

EventDispatcher::~EventDispatcher()
{
    removeAllEventListeners();
}

// [SECTION] registration -------------------------------------------------------------

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    LARK_ASSERT(listener != nullptr && node != nullptr, "listener and node required");
    LARK_ASSERT(listener == nullptr || !listener->_registered, "listener registered twice");
    if (listener == nullptr || node == nullptr || listener->_registered) {
        return;
    }
    listener->_node = node;
    listener->_fixedPriority = 0;
    listener->_registered = true;
    listener->_paused = !node->isRunning();
    listener->_order = _nextOrder++;
    _listeners.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority)
{
    LARK_ASSERT(listener != nullptr, "listener required");
    LARK_ASSERT(priority != 0, "fixed priority 0 is reserved for scene-graph listeners");
    LARK_ASSERT(listener == nullptr || !listener->_registered, "listener registered twice");
    if (listener == nullptr || priority == 0 || listener->_registered) {
        return;
    }
    listener->_node = nullptr;
    listener->_fixedPriority = priority;
    listener->_registered = true;
    listener->_paused = false;
    listener->_order = _nextOrder++;
    _listeners.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (listener == nullptr) {
        return;
    }
    auto it = std::find_if(_listeners.begin(), _listeners.end(),
                           [&](const RefPtr<EventListener>& l) { return l.get() == listener; });
    if (it == _listeners.end()) {
        return;
    }
    RefPtr<EventListener> keep = *it;
    _listeners.erase(it);
    listener->_registered = false;
    listener->_node = nullptr;
    if (listener->getType() == EventListener::Type::TouchOneByOne) {
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener);
        touchListener->_claimed.clear();
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive)
{
    if (node == nullptr) {
        return;
    }
    std::vector<EventListener*> doomed;
    for (auto& listener : _listeners) {
        if (listener->_node == node) {
            doomed.push_back(listener.get());
        }
    }
    for (EventListener* listener : doomed) {
        removeEventListener(listener);
    }
    if (recursive) {
        for (Node* child : node->getChildren()) {
            removeEventListenersForTarget(child, true);
        }
    }
}

void EventDispatcher::removeAllEventListeners()
{
    std::vector<RefPtr<EventListener>> listeners;
    listeners.swap(_listeners);
    for (auto& listener : listeners) {
        listener->_registered = false;
        listener->_node = nullptr;
    }
    _touches.clear();
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive)
{
    for (auto& listener : _listeners) {
        if (listener->_node == node) {
            listener->_paused = true;
        }
    }
    if (recursive && node != nullptr) {
        for (Node* child : node->getChildren()) {
            pauseEventListenersForTarget(child, true);
        }
    }
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive)
{
    for (auto& listener : _listeners) {
        if (listener->_node == node) {
            listener->_paused = false;
        }
    }
    if (recursive && node != nullptr) {
        for (Node* child : node->getChildren()) {
            resumeEventListenersForTarget(child, true);
        }
    }
}

// [SECTION] ordering -----------------------------------------------------------------

namespace {

// Position of every node of the running tree in draw order (later draws on top).
void collectDrawOrder(Node* node, std::vector<Node*>& out)
{
    node->sortAllChildren();
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        collectDrawOrder(children[i], out);
    }
    out.push_back(node);
    for (; i < children.size(); ++i) {
        collectDrawOrder(children[i], out);
    }
}

Node* rootOf(Node* node)
{
    while (node->getParent() != nullptr) {
        node = node->getParent();
    }
    return node;
}

} // namespace

bool EventDispatcher::isNodeListening(const EventListener& listener)
{
    if (listener._node == nullptr) {
        return true;
    }
    return listener._node->isRunning();
}

std::vector<RefPtr<EventListener>> EventDispatcher::sortedListeners(int type) const
{
    std::vector<EventListener*> negative, sceneGraph, positive;
    for (const auto& listener : _listeners) {
        if (static_cast<int>(listener->getType()) != type) {
            continue;
        }
        if (listener->_node != nullptr) {
            sceneGraph.push_back(listener.get());
        } else if (listener->_fixedPriority < 0) {
            negative.push_back(listener.get());
        } else {
            positive.push_back(listener.get());
        }
    }
    auto byFixed = [](const EventListener* a, const EventListener* b) {
        if (a->_fixedPriority != b->_fixedPriority) {
            return a->_fixedPriority < b->_fixedPriority;
        }
        return a->_order < b->_order;
    };
    std::stable_sort(negative.begin(), negative.end(), byFixed);
    std::stable_sort(positive.begin(), positive.end(), byFixed);

    if (!sceneGraph.empty()) {
        // Rank each listener's node by its place in the draw order of its tree: the
        // node drawn last (on top) hears first.
        std::vector<Node*> roots;
        for (EventListener* listener : sceneGraph) {
            Node* root = rootOf(listener->_node);
            if (std::find(roots.begin(), roots.end(), root) == roots.end()) {
                roots.push_back(root);
            }
        }
        std::vector<Node*> order;
        for (Node* root : roots) {
            collectDrawOrder(root, order);
        }
        auto rank = [&](const EventListener* l) {
            return static_cast<std::size_t>(std::find(order.begin(), order.end(), l->_node) - order.begin());
        };
        std::stable_sort(sceneGraph.begin(), sceneGraph.end(), [&](const EventListener* a, const EventListener* b) {
            std::size_t ra = rank(a), rb = rank(b);
            if (ra != rb) {
                return ra > rb;
            }
            return a->_order > b->_order; // the later listener on the same node first
        });
    }

    std::vector<RefPtr<EventListener>> result;
    result.reserve(negative.size() + sceneGraph.size() + positive.size());
    for (auto* l : negative) result.emplace_back(l);
    for (auto* l : sceneGraph) result.emplace_back(l);
    for (auto* l : positive) result.emplace_back(l);
    return result;
}

// [SECTION] delivery -----------------------------------------------------------------

void EventDispatcher::handleTouchDown(int id, Vec2 location)
{
    if (_touches.count(id) != 0) {
        handleTouchCancel(id);
    }
    _touches[id] = RefPtr<Touch>(new Touch(id, location));
    _touches[id]->release(); // the map holds the only reference
    dispatchTouch(id, location, static_cast<int>(EventTouch::EventCode::Began));
}

void EventDispatcher::handleTouchMove(int id, Vec2 location)
{
    dispatchTouch(id, location, static_cast<int>(EventTouch::EventCode::Moved));
}

void EventDispatcher::handleTouchUp(int id, Vec2 location)
{
    dispatchTouch(id, location, static_cast<int>(EventTouch::EventCode::Ended));
}

void EventDispatcher::handleTouchCancel(int id)
{
    auto it = _touches.find(id);
    if (it == _touches.end()) {
        return;
    }
    dispatchTouch(id, it->second->getLocation(), static_cast<int>(EventTouch::EventCode::Cancelled));
}

void EventDispatcher::dispatchTouch(int id, Vec2 location, int codeValue)
{
    auto found = _touches.find(id);
    if (found == _touches.end()) {
        return; // a move or up without a down
    }
    RefPtr<Touch> touch = found->second;
    const auto code = static_cast<EventTouch::EventCode>(codeValue);
    if (code != EventTouch::EventCode::Began && code != EventTouch::EventCode::Cancelled) {
        touch->moveTo(location);
    }
    const bool finishing = code == EventTouch::EventCode::Ended || code == EventTouch::EventCode::Cancelled;
    if (finishing) {
        _touches.erase(id);
    }
    if (!_enabled && code == EventTouch::EventCode::Began) {
        return;
    }

    EventTouch event(code);
    auto listeners = sortedListeners(static_cast<int>(EventListener::Type::TouchOneByOne));
    for (auto& base : listeners) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base.get());
        if (!listener->_registered) {
            continue; // removed by an earlier listener during this delivery
        }
        if (code == EventTouch::EventCode::Began) {
            if (!listener->isEnabled() || listener->_paused || !isNodeListening(*listener) || !listener->onTouchBegan) {
                continue;
            }
            bool claimed = listener->onTouchBegan(touch.get(), &event);
            if (claimed && listener->_registered) {
                listener->_claimed.push_back(touch.get());
                if (listener->_swallow) {
                    break;
                }
            }
        } else {
            auto& claimed = listener->_claimed;
            auto it = std::find(claimed.begin(), claimed.end(), touch.get());
            if (it == claimed.end()) {
                continue;
            }
            // A claim holds through pause and disable: the finger is still down on it.
            if (finishing) {
                claimed.erase(it);
            }
            switch (code) {
            case EventTouch::EventCode::Moved:
                if (listener->onTouchMoved) listener->onTouchMoved(touch.get(), &event);
                break;
            case EventTouch::EventCode::Ended:
                if (listener->onTouchEnded) listener->onTouchEnded(touch.get(), &event);
                break;
            case EventTouch::EventCode::Cancelled:
                if (listener->onTouchCancelled) listener->onTouchCancelled(touch.get(), &event);
                break;
            default:
                break;
            }
            if (listener->_swallow) {
                break;
            }
        }
        if (event.isStopped()) {
            break;
        }
    }
}

void EventDispatcher::handleKey(KeyCode code, bool pressed)
{
    if (!_enabled) {
        return;
    }
    EventKeyboard event(code, pressed);
    auto listeners = sortedListeners(static_cast<int>(EventListener::Type::Keyboard));
    for (auto& base : listeners) {
        auto* listener = static_cast<EventListenerKeyboard*>(base.get());
        if (!listener->_registered || !listener->isEnabled() || listener->_paused || !isNodeListening(*listener)) {
            continue;
        }
        if (pressed && listener->onKeyPressed) {
            listener->onKeyPressed(code, &event);
        } else if (!pressed && listener->onKeyReleased) {
            listener->onKeyReleased(code, &event);
        }
        if (event.isStopped()) {
            break;
        }
    }
}

} // namespace lark
