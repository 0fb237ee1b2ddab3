// Touch and key delivery in priority order, with per-touch claims; the order is kept
// between events and worked out again after a change.
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Assert.h"
#include "engine/core/Node.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

namespace lark {

// Keeps the registered listeners and delivers touches and keys to them in priority order.
// Registering or removing one raises a flag, and the sorted lists are rebuilt before the next
// delivery if the flag is up or the draw order has changed. A touch down opens a record in
// _touches and is offered down the order; listeners that return true become claimants, and later
// moves, ups and cancels go to claimants alone. A claim stands both in the touch's record and in
// the listener's _claimed, and delivery needs both. Keys have no claims.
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

// Listeners can outlive the dispatcher through other references, so their registered flag and node
// are reset here.
EventDispatcher::~EventDispatcher()
{
    removeAllEventListeners();
}

// [SECTION] registration -------------------------------------------------------------

void EventDispatcher::registerListener(EventListener* listener, Node* node, int priority)
{
    listener->_node = node;
    // Priority 0 is what marks a listener as scene-graph ordered when sorting.
    listener->_fixedPriority = priority;
    listener->_registered = true;
    // A node that is not running yet starts its listener paused; a listener without a node starts
    // active.
    listener->_paused = node != nullptr && !node->isRunning();
    listener->_order = _nextOrder++;
    _listeners.emplace_back(listener);
    _listenersChanged = true;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    LARK_ASSERT(listener != nullptr && node != nullptr, "listener and node required");
    LARK_ASSERT(listener == nullptr || !listener->_registered, "listener registered twice");
    // A second registration would put the listener in the list twice, while removal takes out one
    // entry.
    if (listener == nullptr || node == nullptr || listener->_registered) {
        return;
    }
    registerListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority, Node* node)
{
    LARK_ASSERT(listener != nullptr, "listener required");
    LARK_ASSERT(priority != 0, "fixed priority 0 is reserved for scene-graph listeners");
    LARK_ASSERT(listener == nullptr || !listener->_registered, "listener registered twice");
    // Priority 0 is refused because sorting would then rank the listener by its node, which may be
    // null here.
    if (listener == nullptr || priority == 0 || listener->_registered) {
        return;
    }
    registerListener(listener, node, priority);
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
    // Erasing may drop the last reference, and the listener is still written to below.
    RefPtr<EventListener> keep = *it;
    _listeners.erase(it);
    // The sorted lists hold plain pointers, which may dangle from here on; the flag has them
    // rebuilt before they are next read.
    _listenersChanged = true;
    // Deliveries under way work on copies and test this flag, so a listener removed by an earlier
    // handler is not called.
    listener->_registered = false;
    listener->_node = nullptr;
    if (listener->getType() == EventListener::Type::TouchOneByOne) {
        // Its claims go too: registered again, it hears a held touch no more.
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener);
        // The touch's record still names the listener as a claimant; dispatchTouch() passes it
        // over because the touch is gone from this list.
        touchListener->_claimed.clear();
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive)
{
    if (node == nullptr) {
        return;
    }
    // Collected first, since removeEventListener() erases from the list being walked.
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
    _listenersChanged = true;
    for (auto& listener : listeners) {
        listener->_registered = false;
        listener->_node = nullptr;
    }
    // Touches under way end without a cancel call; later moves and ups for their ids find no
    // record and are dropped.
    _touches.clear();
}

// Pausing keeps new touches and keys away, but touches already claimed are still delivered. A null
// node matches the listeners registered without one; just the recursion needs a real node.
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

// Clearing the flag is not enough to be heard: delivery also asks whether the node is running, so
// a node off the stage stays silent.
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

// Every node of the tree in draw order (later draws on top), numbered from `next`.
void numberDrawOrder(Node* node, std::unordered_map<const Node*, std::size_t>& rank, std::size_t& next)
{
    // The split at depth 0 below relies on sorted children.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    std::size_t i = 0;
    // Children of negative depth are drawn before their parent, so they rank below it: with
    // children at depths -1, 0 and 2 the ranks are 0 for the first, 1 for the node itself, then 2
    // and 3.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        numberDrawOrder(children[i], rank, next);
    }
    rank[node] = next++;
    for (; i < children.size(); ++i) {
        numberDrawOrder(children[i], rank, next);
    }
}

// A node without a parent is its own root, so listeners on detached trees get a rank too.
Node* rootOf(Node* node)
{
    while (node->getParent() != nullptr) {
        node = node->getParent();
    }
    return node;
}

void sortOneType(const std::vector<RefPtr<EventListener>>& listeners, EventListener::Type type,
                 std::vector<EventListener*>& out)
{
    struct Ranked {
        EventListener* listener;
        std::size_t rank;
    };
    // The final order is negative fixed priorities, scene-graph listeners, positive ones. Fixed -5
    // and -1 hear before any node's listener, and 1 and 10 after, lower numbers first within each
    // group.
    std::vector<EventListener*> negative, positive;
    std::vector<Ranked> sceneGraph;
    for (const auto& listener : listeners) {
        if (listener->getType() != type) {
            continue;
        }
        if (listener->getFixedPriority() == 0) {
            sceneGraph.push_back({listener.get(), 0});
        } else if (listener->getFixedPriority() < 0) {
            negative.push_back(listener.get());
        } else {
            positive.push_back(listener.get());
        }
    }
    // Registration order breaks ties; it is also the order of the list.
    auto byFixed = [](const EventListener* a, const EventListener* b) {
        return a->getFixedPriority() < b->getFixedPriority();
    };
    std::stable_sort(negative.begin(), negative.end(), byFixed);
    std::stable_sort(positive.begin(), positive.end(), byFixed);

    if (!sceneGraph.empty()) {
        // Each listener's node ranks by its place in the draw order of its tree, the
        // trees one after another in the order their first listener came: the node
        // drawn last (on top) hears first, and of one node's listeners the later one.
        std::unordered_map<const Node*, std::size_t> rank;
        std::unordered_set<const Node*> roots;
        std::size_t next = 0;
        for (Ranked& entry : sceneGraph) {
            Node* root = rootOf(entry.listener->getSceneGraphNode());
            // Each tree is numbered once, however many listeners it has. The count runs on from
            // tree to tree, so if the first tree takes ranks 0 to 4 and the second 5 to 7, the
            // second tree's listeners hear first.
            if (roots.insert(root).second) {
                numberDrawOrder(root, rank, next);
            }
            entry.rank = rank[entry.listener->getSceneGraphNode()];
        }
        std::stable_sort(sceneGraph.begin(), sceneGraph.end(),
                         [](const Ranked& a, const Ranked& b) { return a.rank > b.rank; });
        // Equal ranks are listeners of one node, still in registration order: later first.
        for (std::size_t i = 0; i < sceneGraph.size();) {
            // Finds the run of equal ranks from i up to j and reverses it: two listeners of a rank
            // 4 node followed by one of rank 2 become second, first, then the rank 2 one.
            std::size_t j = i + 1;
            while (j < sceneGraph.size() && sceneGraph[j].rank == sceneGraph[i].rank) {
                ++j;
            }
            std::reverse(sceneGraph.begin() + static_cast<std::ptrdiff_t>(i),
                         sceneGraph.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }

    out.clear();
    out.reserve(negative.size() + sceneGraph.size() + positive.size());
    out.insert(out.end(), negative.begin(), negative.end());
    for (const Ranked& entry : sceneGraph) {
        out.push_back(entry.listener);
    }
    out.insert(out.end(), positive.begin(), positive.end());
}

} // namespace

// Asked during delivery, not built into the sorted lists, so a node that leaves the stage in an
// earlier handler silences its listeners at once.
bool EventDispatcher::isNodeListening(const EventListener& listener)
{
    if (listener._node == nullptr) {
        return true;
    }
    return listener._node->isRunning();
}

void EventDispatcher::sortListeners()
{
    // Read before sorting, so that a change made meanwhile still shows as a difference next time.
    // The serial covers all trees: a change in an unrelated one costs a needless sort, not a wrong
    // order.
    const std::uint64_t drawOrder = Node::getDrawOrderSerial();
    if (!_listenersChanged && drawOrder == _sortedForDrawOrder) {
        return;
    }
    sortOneType(_listeners, EventListener::Type::TouchOneByOne, _sortedTouch);
    sortOneType(_listeners, EventListener::Type::Keyboard, _sortedKeyboard);
    _listenersChanged = false;
    _sortedForDrawOrder = drawOrder;
}

std::vector<RefPtr<EventListener>> EventDispatcher::listenersInOrder(EventListener::Type type)
{
    sortListeners();
    const auto& sorted = type == EventListener::Type::TouchOneByOne ? _sortedTouch : _sortedKeyboard;
    // A copy, because handlers may add or remove listeners and so cause a new sort in
    // mid-delivery. Its references keep removed listeners readable for the _registered test, and a
    // listener added meanwhile does not get the current event.
    return std::vector<RefPtr<EventListener>>(sorted.begin(), sorted.end());
}

// [SECTION] delivery -----------------------------------------------------------------

void EventDispatcher::handleTouchDown(int id, Vec2 location)
{
    // An id that is still down when it comes again has its old touch cancelled first, so the
    // claimants get a closing call before the record is replaced.
    if (_touches.count(id) != 0) {
        handleTouchCancel(id);
    }
    RefPtr<Touch> touch(new Touch(id, location));
    touch->release(); // the handle holds the only reference
    // The record must be in place before dispatching, which looks the touch up by id.
    _touches[id] = TouchRecord{touch, {}};
    dispatchTouch(id, location, EventTouch::EventCode::Began);
}

void EventDispatcher::handleTouchMove(int id, Vec2 location)
{
    dispatchTouch(id, location, EventTouch::EventCode::Moved);
}

void EventDispatcher::handleTouchUp(int id, Vec2 location)
{
    dispatchTouch(id, location, EventTouch::EventCode::Ended);
}

void EventDispatcher::handleTouchCancel(int id)
{
    auto it = _touches.find(id);
    if (it == _touches.end()) {
        return;
    }
    // A cancel brings no position of its own, so the last known one is passed on.
    dispatchTouch(id, it->second.touch->getLocation(), EventTouch::EventCode::Cancelled);
}

void EventDispatcher::deliverTouchDown(int id, const RefPtr<Touch>& touch)
{
    EventTouch event(EventTouch::EventCode::Began);
    auto listeners = listenersInOrder(EventListener::Type::TouchOneByOne);
    for (auto& base : listeners) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base.get());
        if (!listener->_registered) {
            continue; // removed by an earlier listener during this delivery
        }
        // Without onTouchBegan a listener cannot claim, and so gets no moves or ups either.
        if (!listener->isEnabled() || listener->_paused || !isNodeListening(*listener) || !listener->onTouchBegan) {
            continue;
        }
        // A handler may free the node it belongs to (a tap that switches scenes): the
        // node lives until its handler returns.
        const RefPtr<Node> owner(listener->getNode());
        const bool claimed = listener->onTouchBegan(touch.get(), &event);
        // A handler may have lifted or cancelled this very touch: look it up again.
        auto record = _touches.find(id);
        // The pointer is compared as well as the id: the handler may have ended this touch and
        // started another under the same id, which must not inherit the claim. Listeners further
        // down are not offered a touch that is over.
        if (record == _touches.end() || record->second.touch.get() != touch.get()) {
            return;
        }
        // A listener that removed itself in its handler gets no claim, even if it returned true.
        if (claimed && listener->_registered) {
            listener->_claimed.push_back(touch.get());
            record->second.claimants.emplace_back(listener);
            // A claim without swallowing lets the touch go on. If the first listener claims, the
            // second claims and swallows, and a third waits behind, the claimants are the first
            // two and the third is not asked.
            if (listener->_swallow) {
                break;
            }
        }
        if (event.isStopped()) {
            break;
        }
    }
}

void EventDispatcher::dispatchTouch(int id, Vec2 location, EventTouch::EventCode code)
{
    auto found = _touches.find(id);
    if (found == _touches.end()) {
        return; // a move or up without a down
    }
    RefPtr<Touch> touch = found->second.touch;
    if (code == EventTouch::EventCode::Began) {
        // While disabled, a touch keeps its record but gains no claimants, so enabling again in
        // mid-touch does not bring its moves to anyone. Touches claimed earlier still get theirs.
        if (_enabled) {
            deliverTouchDown(id, touch);
        }
        return;
    }
    if (code != EventTouch::EventCode::Cancelled) {
        touch->moveTo(location);
    }
    const bool finishing = code == EventTouch::EventCode::Ended || code == EventTouch::EventCode::Cancelled;
    // Fixed before delivery: a handler may claim, end or start touches.
    std::vector<RefPtr<EventListenerTouchOneByOne>> claimants;
    if (finishing) {
        // The record goes before the handlers run: one that cancels this id finds nothing to end
        // twice, and one that starts a touch under the same id gets a fresh record.
        claimants = std::move(found->second.claimants);
        _touches.erase(found);
    } else {
        claimants = found->second.claimants;
    }

    EventTouch event(code);
    for (auto& listener : claimants) {
        if (!listener->_registered) {
            continue; // removed since it claimed, or during this delivery
        }
        // A claim holds through pause and disable (the finger is still down on it),
        // not through removal: registered again, the listener has no claim.
        auto& claimed = listener->_claimed;
        auto it = std::find(claimed.begin(), claimed.end(), touch.get());
        if (it == claimed.end()) {
            continue;
        }
        if (finishing) {
            // Erased before the handler is called, since a handler that removes the listener
            // clears this list and would leave the iterator invalid.
            claimed.erase(it);
        }
        const RefPtr<Node> owner(listener->getNode()); // alive until its handler returns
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
        if (listener->_swallow || event.isStopped()) {
            break;
        }
    }
}

void EventDispatcher::handleKey(KeyCode code, bool pressed)
{
    // Presses and releases are both dropped while disabled.
    if (!_enabled) {
        return;
    }
    EventKeyboard event(code, pressed);
    auto listeners = listenersInOrder(EventListener::Type::Keyboard);
    for (auto& base : listeners) {
        auto* listener = static_cast<EventListenerKeyboard*>(base.get());
        if (!listener->_registered || !listener->isEnabled() || listener->_paused || !isNodeListening(*listener)) {
            continue;
        }
        // A release is not tied to whoever took the press: each event goes to those listening at
        // that moment, passing over listeners without the matching callback, until one stops it.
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
