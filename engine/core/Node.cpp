// Node transform, tree and lifecycle; the node's requests to the director's services.
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Assert.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"

namespace lark {

namespace {
// Keeps a tree of nodes in which a parent holds a reference to each child and a child has a plain
// pointer back. Entering the stage goes down the tree and turns on a node's schedules, actions and
// listeners; leaving turns them off again, and cleanup drops the schedules and actions for good.
// Transforms, colour and opacity are worked out from the ancestors on request, while visit()
// carries the same products down the tree as it draws. Timers, actions and event delivery live in
// the director's services, which know the node as their target.
std::uint64_t g_nextArrival = 1;
const std::string kUpdateKey = "__update";
} // namespace

Node::Node() = default;

Node* Node::create()
{
    return createAndInit<Node>();
}

bool Node::init()
{
    return true;
}

Node::~Node()
{
    // Children outlive their parent link only through their own references.
    for (Node* child : _children) {
        // Cleared before the release, because a child someone else still holds lives on and would
        // otherwise point at a destroyed parent.
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    Director* director = Director::getInstance();
    // The scheduled update captures this node's plain pointer, so it must be gone before the
    // memory is.
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
    // The action manager holds its targets, so a node with actions cannot get here.
}

// [SECTION] transform ----------------------------------------------------------------

void Node::setPosition(const Vec2& position)
{
    // The setters only store: the transform is computed from these fields each time it is asked
    // for, so there is no cached matrix to mark stale.
    _position = position;
}

void Node::setAnchorPoint(const Vec2& anchor)
{
    _anchorPoint = anchor;
}

void Node::setContentSize(const Size& size)
{
    _contentSize = size;
}

void Node::setScale(float scaleX, float scaleY)
{
    _scaleX = scaleX;
    _scaleY = scaleY;
}

void Node::setRotation(float degrees)
{
    _rotation = degrees;
}

AffineTransform Node::getNodeToParentTransform() const
{
    const float radians = degreesToRadians(_rotation);
    const float cosR = std::cos(radians);
    const float sinR = std::sin(radians);
    AffineTransform t;
    // Clockwise rotation in a y-up space, after the scale.
    t.a = cosR * _scaleX;
    // At 90 degrees and scale 1 this gives a = 0, b = -1, c = 1, d = 0, so the node's point (1, 0)
    // lands at (0, -1): right turns to down.
    t.b = -sinR * _scaleX;
    t.c = sinR * _scaleY;
    t.d = cosR * _scaleY;
    const Vec2 anchor = getAnchorPointInPoints();
    // Chosen so that the anchor, after scaling and turning, lands exactly on the position. With
    // position (200, 100), anchor (50, 25) in points, scale 2 and no rotation, the offset is (200
    // - 100, 100 - 50) = (100, 50), and the anchor maps back to (200, 100).
    t.tx = _position.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = _position.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const
{
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor goes on the left, so a point passes through the node's own transform first and
    // the root's last. The cost grows with the depth of the node, as the whole chain is rebuilt on
    // every call.
    for (const Node* p = _parent; p != nullptr; p = p->_parent) {
        t = p->getNodeToParentTransform().concat(t);
    }
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    // Measured from the anchor instead of the lower left corner: with the anchor at (50, 25), the
    // node point (60, 25) comes out as (10, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const
{
    // The rectangle starts at the node's own origin, not at its anchor, because the transform
    // already contains the anchor offset. The result is in the parent's space.
    return getNodeToParentTransform().apply(Rect(0.0f, 0.0f, _contentSize.width, _contentSize.height));
}

Rect Node::getWorldBoundingBox() const
{
    return getNodeToWorldTransform().apply(Rect(0.0f, 0.0f, _contentSize.width, _contentSize.height));
}

// [SECTION] hit tests ----------------------------------------------------------------

namespace {

bool hasArea(const Rect& r)
{
    return r.size.width > 0.0f && r.size.height > 0.0f;
}

} // namespace

bool Node::hitTestContent(Vec2 worldPoint) const
{
    return hitTestRect(worldPoint, Rect(0.0f, 0.0f, _contentSize.width, _contentSize.height));
}

bool Node::hitTestRect(Vec2 worldPoint, const Rect& nodeRect) const
{
    // The point is taken back into the node's space and tested against the unturned rectangle, so
    // a rotated node answers only inside its real outline; hitTestBoundingBoxEx() tests the
    // upright box around it instead.
    if (!hasArea(nodeRect)) {
        return false;
    }
    // Not inverse(): its identity for a flat transform would put a point of a scale-0
    // node back at its unscaled place.
    const std::optional<AffineTransform> toLocal = getNodeToWorldTransform().tryInverse();
    return toLocal && nodeRect.containsPoint(toLocal->apply(worldPoint));
}

bool Node::hitTestBoundingBox(Vec2 worldPoint) const
{
    // Size 0 asks for the plain point test.
    return hitTestBoundingBoxEx(worldPoint, 0.0f);
}

bool Node::hitTestBoundingBoxEx(Vec2 worldPoint, float size) const
{
    // The box of a scale-0 node shrinks to a point, and a point on an edge counts as
    // inside: without an area the node would answer a tap right on its anchor.
    const Rect box = getBoundingBox();
    if (!hasArea(box)) {
        return false;
    }
    // The box is in the parent's space, so the point has to be brought there too. For a node
    // without a parent that space is the world, and the point is used as it came.
    Vec2 local = worldPoint;
    if (_parent != nullptr) {
        const std::optional<AffineTransform> parentToLocal = _parent->getNodeToWorldTransform().tryInverse();
        if (!parentToLocal) {
            return false;
        }
        local = parentToLocal->apply(worldPoint);
    }
    if (size <= 0.0f) {
        return box.containsPoint(local);
    }
    // A square of the given size centred on the point, measured in the parent's units and so
    // scaled along with the parent. A touch at (100, 100) with size 20 covers 90 to 110 on both
    // axes and reaches a box that starts at x = 105.
    return box.intersectsRect(Rect(local.x - size * 0.5f, local.y - size * 0.5f, size, size));
}

// [SECTION] look ---------------------------------------------------------------------

void Node::setVisible(bool visible)
{
    _visible = visible;
}

void Node::setOpacity(std::uint8_t opacity)
{
    _opacity = opacity;
}

void Node::setColor(const Color3B& color)
{
    _color = color;
}

std::uint8_t Node::getDisplayedOpacity() const
{
    // Held in an unsigned, as the product of two bytes does not fit in one. Each level divides by
    // 255 and drops the fraction: 128 below a parent of 128 gives 16384 / 255 = 64. Visibility
    // plays no part here.
    unsigned value = _opacity;
    for (const Node* p = _parent; p != nullptr; p = p->_parent) {
        value = value * p->_opacity / 255;
    }
    return static_cast<std::uint8_t>(value);
}

Color3B Node::getDisplayedColor() const
{
    // Each channel is multiplied up the chain on its own, so white (255) in an ancestor leaves it
    // unchanged and 0 blacks it out: 200 below 100 gives 20000 / 255 = 78.
    unsigned r = _color.r, g = _color.g, b = _color.b;
    for (const Node* p = _parent; p != nullptr; p = p->_parent) {
        r = r * p->_color.r / 255;
        g = g * p->_color.g / 255;
        b = b * p->_color.b / 255;
    }
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
}

// [SECTION] tree ---------------------------------------------------------------------

void Node::addChild(Node* child)
{
    // Keeps the z order the child was given before it had a parent. A null child is passed on, so
    // that the check stands in one place.
    addChild(child, child != nullptr ? child->_localZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder)
{
    LARK_ASSERT(child != nullptr, "addChild of null");
    LARK_ASSERT(child == nullptr || child->_parent == nullptr, "child already has a parent");
    // Repeats the asserted conditions, so that the tree stays as it was if execution goes on past
    // the assert. A child has to leave its old parent before it can be added here.
    if (child == nullptr || child->_parent != nullptr || child == this) {
        return;
    }
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag)
{
    if (child != nullptr) {
        // Set before the insertion, since adding to a running parent calls the child's onEnter(),
        // which can then already read its tag.
        child->setTag(tag);
    }
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name)
{
    if (child != nullptr) {
        child->setName(name);
    }
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder)
{
    // The parent's own reference, given back by detachChild(), removeAllChildrenWithCleanup() or
    // the destructor.
    child->retain();
    child->_parent = this;
    child->_localZOrder = localZOrder;
    // One counter serves all nodes, so later arrivals have higher numbers; sortAllChildren() uses
    // them to order children of equal z.
    child->_orderOfArrival = g_nextArrival++;
    _children.push_back(child);
    // The child is simply appended; the list is put in z order by the next sortAllChildren(), so
    // adding many children costs one sort.
    _childrenDirty = true;
    markDrawOrderChanged();
    // Comes last because onEnter() may run game code, which has to find the child fully linked.
    if (_running) {
        child->onEnter();
    }
}

Node* Node::getChildByName(const std::string& name) const
{
    // With duplicate names the first in the list wins, and sorting for a draw can change which one
    // that is.
    for (Node* child : _children) {
        if (child->_name == name) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByTag(int tag) const
{
    for (Node* child : _children) {
        if (child->_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::findDescendantByName(const std::string& name) const
{
    // Searches depth first: a match anywhere below the first child is returned before the second
    // child is looked at. The node itself is not tested.
    for (Node* child : _children) {
        if (child->_name == name) {
            return child;
        }
        if (Node* found = child->findDescendantByName(name)) {
            return found;
        }
    }
    return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (_parent != nullptr) {
        // The parent may hold the last reference, in which case this node is destroyed before the
        // call returns; it must not be used afterwards without a reference of one's own.
        _parent->removeChild(this, cleanup);
    }
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (child == nullptr) {
        return;
    }
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) {
        return;
    }
    detachChild(child, static_cast<std::size_t>(it - _children.begin()), cleanup);
}

void Node::detachChild(Node* child, std::size_t index, bool cleanup)
{
    // Keep the child alive through its own onExit, whoever else lets go meanwhile.
    RefPtr<Node> keep(child);
    // The exit runs while the parent link is still in place, so handlers can still reach the
    // parent and the scene.
    if (child->_running) {
        child->onExit();
    }
    // Without cleanup the node keeps its actions and schedules. onExit() has paused them, and they
    // go on when the node is added to a running parent again.
    if (cleanup) {
        child->cleanup();
    }
    // onExit may have changed the list: look the child up again.
    if (index >= _children.size() || _children[index] != child) {
        auto it = std::find(_children.begin(), _children.end(), child);
        if (it == _children.end()) {
            // A handler has already taken the child out and given back the list's reference;
            // releasing here again would drop one that belongs to someone else.
            return;
        }
        index = static_cast<std::size_t>(it - _children.begin());
    }
    _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(index));
    child->_parent = nullptr;
    markDrawOrderChanged();
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup)
{
    removeChild(getChildByName(name), cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    // Take the list first: exit handlers may add or remove children.
    std::vector<Node*> children;
    // From here on the node looks childless. A child that a handler adds goes into the new list
    // and stays after the call.
    children.swap(_children);
    markDrawOrderChanged();
    for (Node* child : children) {
        if (child->_running) {
            child->onExit();
        }
        if (cleanup) {
            child->cleanup();
        }
        child->_parent = nullptr;
    }
    // Released in a second pass, so that all the removed children are still alive while any of
    // their exit handlers runs.
    for (Node* child : children) {
        child->release();
    }
}

void Node::setLocalZOrder(int z)
{
    if (_localZOrder == z) {
        return;
    }
    // The arrival number stays, so among siblings of the new z the node keeps its place by age.
    // Use reorderChild() to put it after them.
    _localZOrder = z;
    if (_parent != nullptr) {
        _parent->_childrenDirty = true;
        markDrawOrderChanged();
    }
}

void Node::reorderChild(Node* child, int localZOrder)
{
    if (child == nullptr || child->_parent != this) {
        return;
    }
    // A fresh arrival number puts the child last among equals even if z does not change: with A
    // (arrival 1) and B (arrival 2) both at z 0, reordering A to 0 makes it 3 and draws it over B.
    child->_orderOfArrival = g_nextArrival++;
    child->_localZOrder = localZOrder;
    _childrenDirty = true;
    markDrawOrderChanged();
}

void Node::sortAllChildren()
{
    if (!_childrenDirty) {
        return;
    }
    // Lower z comes first and so is drawn first; equal z falls back to arrival, the older child
    // first.
    std::stable_sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) {
            return a->_localZOrder < b->_localZOrder;
        }
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _childrenDirty = false;
}

Scene* Node::getScene() const
{
    const Node* node = this;
    while (node->_parent != nullptr) {
        node = node->_parent;
    }
    // Null when the topmost node is not a Scene, as in a tree that has not been put on the stage.
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

// [SECTION] stage --------------------------------------------------------------------

void Node::onEnter()
{
    // Set before anything else, because runAction(), schedule() and addChild() look at it to
    // decide whether to start at once or wait. Parents enter before their children.
    _running = true;
    resume();
    registerOwnListeners();
    // Children that join during an enter handler get their own onEnter from addChild.
    std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    for (auto& child : children) {
        // An earlier sibling's handler may have removed this child, or removed and added it again
        // so that it has already entered; both are passed over.
        if (child->_parent == this && !child->_running) {
            child->onEnter();
        }
    }
}

void Node::onExit()
{
    // The reverse of onEnter(): the children leave first, while this node is still running. The
    // copy holds references, so a handler may change the list or let a sibling go.
    std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    for (auto& child : children) {
        if (child->_parent == this && child->_running) {
            child->onExit();
        }
    }
    pause();
    _running = false;
    // Only the dispatcher forgets the listeners; the node's own list keeps them for the next
    // onEnter().
    unregisterOwnListeners();
}

void Node::cleanup()
{
    // Needed before the node can be freed: the action manager holds its targets, so a removed node
    // with an endless action would otherwise stay alive.
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    // Goes through the whole subtree whether or not it is running. The node's own listener list is
    // left alone.
    for (auto& child : children) {
        child->cleanup();
    }
}

// [SECTION] actions ------------------------------------------------------------------

Action* Node::runAction(Action* action)
{
    LARK_ASSERT(action != nullptr, "runAction of null");
    if (action == nullptr) {
        return nullptr;
    }
    // Off the stage the action is added paused and waits at its start until onEnter() resumes the
    // node, so actions may be set up before the node is shown.
    Director::getInstance()->getActionManager()->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions()
{
    Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action)
{
    // Unlike the calls by tag, this does not pass the node on: the action alone says what to
    // remove.
    Director::getInstance()->getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag)
{
    Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag)
{
    Director::getInstance()->getActionManager()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const
{
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const
{
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// [SECTION] schedules ----------------------------------------------------------------

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key)
{
    // Started paused off the stage, as actions are, so the delay and interval do not run down
    // before the node enters.
    Director::getInstance()->getScheduler()->schedule(std::move(callback), this, interval, repeat, delay,
                                                      !_running, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key)
{
    schedule(std::move(callback), interval, kRepeatForever, 0.0f, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key)
{
    // Repeat 0 leaves a single firing, so only the delay sets its time.
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key)
{
    Director::getInstance()->getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const
{
    return Director::getInstance()->getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks()
{
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

void Node::scheduleUpdate()
{
    // Captures the plain pointer without holding the node, which is why cleanup() and the
    // destructor both remove it.
    Director::getInstance()->getScheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, 0, !_running);
}

void Node::unscheduleUpdate()
{
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

void Node::update(float)
{
}

// [SECTION] listeners ----------------------------------------------------------------

void Node::addEventListener(EventListener* listener)
{
    // Priority 0 is the mark for scene-graph order that registerOwnListeners() checks, hence the
    // refusal of 0 as a fixed priority below.
    addOwnListener(listener, 0);
}

void Node::addEventListenerWithFixedPriority(EventListener* listener, int priority)
{
    LARK_ASSERT(priority != 0, "fixed priority 0 is reserved for scene-graph listeners");
    if (priority != 0) {
        addOwnListener(listener, priority);
    }
}

void Node::addOwnListener(EventListener* listener, int fixedPriority)
{
    LARK_ASSERT(listener != nullptr, "addEventListener of null");
    if (listener == nullptr) {
        return;
    }
    for (const OwnListener& own : _ownListeners) {
        // Adding the same listener twice changes nothing, and the priority given first stays.
        if (own.listener.get() == listener) {
            return;
        }
    }
    _ownListeners.push_back({RefPtr<EventListener>(listener), fixedPriority});
    // Off the stage the listener is only remembered, with a reference held, and onEnter()
    // registers it.
    if (_running) {
        registerOwnListeners();
    }
}

void Node::removeEventListener(EventListener* listener)
{
    auto it = std::find_if(_ownListeners.begin(), _ownListeners.end(),
                           [&](const OwnListener& own) { return own.listener.get() == listener; });
    if (it == _ownListeners.end()) {
        return;
    }
    // Kept to the end of the call: a delivery may be inside the listener's handler.
    RefPtr<EventListener> keep = it->listener;
    _ownListeners.erase(it);
    // The listener may be registered for another node, or for none while this one is off the
    // stage; only a registration of this node's is undone.
    if (listener->getNode() == this) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    }
}

void Node::registerOwnListeners()
{
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    for (const OwnListener& own : _ownListeners) {
        EventListener* listener = own.listener.get();
        // This walks the whole list each time one listener is added, so those already with the
        // dispatcher must be passed over.
        if (listener->isRegistered()) {
            continue;
        }
        if (own.fixedPriority == 0) {
            dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
        } else {
            dispatcher->addEventListenerWithFixedPriority(listener, own.fixedPriority, this);
        }
    }
}

void Node::unregisterOwnListeners()
{
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    for (const OwnListener& own : _ownListeners) {
        // Leaves a listener that is currently registered for another node where it is.
        if (own.listener->getNode() == this) {
            dispatcher->removeEventListener(own.listener.get());
        }
    }
}

void Node::pause()
{
    Director* director = Director::getInstance();
    // Covers this node only. Children keep running unless they are paused too, as happens when
    // onExit() goes through the tree.
    director->getScheduler()->pauseTarget(this);
    director->getActionManager()->pauseTarget(this);
    director->getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume()
{
    Director* director = Director::getInstance();
    director->getScheduler()->resumeTarget(this);
    director->getActionManager()->resumeTarget(this);
    director->getEventDispatcher()->resumeEventListenersForTarget(this);
}

// [SECTION] drawing ------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, Color4B parentDisplayed)
{
    // Hides the children as well, since they are reached only from here.
    if (!_visible) {
        return;
    }
    const AffineTransform toWorld = parentToWorld.concat(getNodeToParentTransform());
    // The product is formed in int, so it does not wrap at 255. The parent's values already
    // contain all the ancestors above it, which saves each node the walk that getDisplayedColor()
    // makes.
    const Color4B displayed(static_cast<std::uint8_t>(_color.r * parentDisplayed.r / 255),
                            static_cast<std::uint8_t>(_color.g * parentDisplayed.g / 255),
                            static_cast<std::uint8_t>(_color.b * parentDisplayed.b / 255),
                            static_cast<std::uint8_t>(_opacity * parentDisplayed.a / 255));
    if (displayed.a == 0) {
        return; // nothing below can show through a transparent node
    }
    // Has to come before the copy: the loops below rely on the children with negative z standing
    // first.
    sortAllChildren();
    // Drawing must not change the tree, but keep the children alive all the same.
    std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    std::size_t i = 0;
    // Children with negative z go behind the node's own picture and the others in front: with z
    // -1, 0 and 2 the order is -1, the node itself, 0, 2.
    for (; i < children.size() && children[i]->_localZOrder < 0; ++i) {
        children[i]->visit(renderer, toWorld, displayed);
    }
    draw(renderer, toWorld, displayed);
    for (; i < children.size(); ++i) {
        children[i]->visit(renderer, toWorld, displayed);
    }
}

// A plain node has no picture of its own and only groups its children.
void Node::draw(Renderer&, const AffineTransform&, Color4B)
{
}

// [SECTION] scene and layer ----------------------------------------------------------

Scene* Scene::create()
{
    return createAndInit<Scene>();
}

bool Scene::init()
{
    // The window size at creation; runWithScene() sets it again, so a scene made before a size
    // change still enters with the current one.
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer* Layer::create()
{
    return createAndInit<Layer>();
}

bool Layer::init()
{
    // Taken once, at creation. runWithScene() resizes the scene only, so a layer made earlier
    // keeps this size until someone sets another.
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace lark
