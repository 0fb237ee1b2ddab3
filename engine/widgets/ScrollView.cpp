// Scroll view: offset limits, finger tracking, coasting and timed scrolls stepped by
// the scheduler frame by frame, and the clip pushed around the subtree's drawing.
#include "engine/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Assert.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/Renderer.h"

namespace lark {

namespace {

// Starting and stopping a scroll must use the same key; separate keys let stopScrolling drop
// either step without touching the other.
const char* const kAnimationKey = "lark.scrollview.animate";
const char* const kDecelerationKey = "lark.scrollview.decelerate";

// A boundary counts as reached within this, as for timed actions: 9 frames of 1/60 s
// summed in floats may fall a hair short of 0.15 s.
constexpr double kTimeEpsilon = 1e-4;
// Past a limit the coasting speed is cut this much more per frame, so that a bounce
// overshoots by a little only.
constexpr float kOvershootDamping = 0.5f;

// The linear part of `t` applied to a vector (no translation).
Vec2 applyLinear(const AffineTransform& t, Vec2 v)
{
    // Finger travel is a difference of two points, in which the translation cancels out; adding it
    // would throw the content off by the view's position.
    return {t.a * v.x + t.c * v.y, t.b * v.x + t.d * v.y};
}

} // namespace

// [SECTION] creation -----------------------------------------------------------------

ScrollView* ScrollView::create(Size viewSize, Node* container)
{
    auto* view = new ScrollView();
    if (!view->initWithViewSize(viewSize, container)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool ScrollView::init()
{
    return initWithViewSize(Size(), nullptr);
}

bool ScrollView::initWithViewSize(Size viewSize, Node* container)
{
    if (!Node::init()) {
        return false;
    }
    // Negative sizes count as zero, here and in setViewSize, so the view rectangle is never
    // inverted.
    _viewSize = Size(std::max(viewSize.width, 0.0f), std::max(viewSize.height, 0.0f));
    // From here on _container is not null, which the offset, limit and zoom methods rely on: they
    // dereference it unchecked.
    setContainer(container != nullptr ? container : Node::create());

    _listener = EventListenerTouchOneByOne::create();
    _listener->setSwallowTouches(_swallowTouches);
    // Virtual calls, so that a table view's rules apply to touches heard here too.
    _listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    _listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    _listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    _listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    // The listener is made even when touches are off, so that setTouchEnabled can register it
    // later.
    if (_touchEnabled) {
        addEventListener(_listener.get());
    }
    return true;
}

ScrollView::~ScrollView() = default;

// [SECTION] geometry -----------------------------------------------------------------

void ScrollView::setViewSize(Size size)
{
    size = Size(std::max(size.width, 0.0f), std::max(size.height, 0.0f));
    if (size == _viewSize) {
        return;
    }
    _viewSize = size;
    onViewChanged();
}

void ScrollView::setContainer(Node* container)
{
    if (container == nullptr) {
        container = Node::create();
    }
    if (container == _container) {
        return;
    }
    // A scroll still under way would carry the new container towards the old one's target.
    stopScrolling();
    // Held across the removals below: the old container or the former parent may own the only
    // reference to it.
    RefPtr<Node> keep(container);
    if (_container != nullptr) {
        removeChild(_container, true);
        _container = nullptr;
    }
    if (container->getParent() != nullptr) {
        container->removeFromParentAndCleanup(false);
    }
    // The container's position doubles as the content offset, and the limits assume its origin
    // corner sits exactly there, so any anchor or position it came with is reset.
    container->setAnchorPoint(Vec2::zero());
    container->setPosition(Vec2::zero());
    addChild(container);
    _container = container;
    // The base version is called on purpose: the view takes over the container's size, while the
    // override would write it back to the container.
    Node::setContentSize(container->getContentSize());
    onViewChanged();
}

void ScrollView::setContentSize(const Size& size)
{
    Node::setContentSize(size);
    // There is no container until initWithViewSize has set one.
    if (_container != nullptr) {
        _container->setContentSize(size);
    }
}

void ScrollView::setDirection(Direction direction)
{
    // The direction only filters finger travel, and thereby the coasting that follows from it;
    // setContentOffset still moves the content on both axes.
    _direction = direction;
}

// [SECTION] offset -------------------------------------------------------------------

Vec2 ScrollView::getContentOffset() const
{
    // Zero puts the content's origin corner on the view's own; larger content scrolls towards
    // negative offsets.
    return _container->getPosition();
}

void ScrollView::setContentOffset(Vec2 offset, bool animated)
{
    if (animated) {
        setContentOffsetInDuration(offset, kAnimationDuration);
        return;
    }
    stopScrolling();
    // A bounceable view takes an offset beyond the limits as it stands, and nothing here pulls it
    // back.
    applyContentOffset(_bounceable ? offset : clampOffset(offset));
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float duration)
{
    // Stopping first makes the new scroll start from where the content is now.
    stopScrolling();
    const Vec2 target = _bounceable ? offset : clampOffset(offset);
    // Written as a negation so that a NaN duration also jumps straight to the target.
    if (!(duration > 0.0f)) {
        applyContentOffset(target);
        return;
    }
    _animating = true;
    _animationFrom = getContentOffset();
    _animationTo = target;
    _animationElapsed = 0.0;
    _animationDuration = duration;
    schedule([this](float dt) { stepAnimation(dt); }, 0.0f, kAnimationKey);
}

Vec2 ScrollView::minContainerOffset() const
{
    // The offset at which the content's far edges meet the view's: a 100 x 200 view over 300 x 500
    // content gives (-200, -300), and (-50, -50) when the container is scaled to 0.5. Content
    // smaller than the view gives a positive value, above the maximum of zero.
    const Size content = _container->getContentSize();
    return {_viewSize.width - content.width * _container->getScaleX(),
            _viewSize.height - content.height * _container->getScaleY()};
}

Vec2 ScrollView::maxContainerOffset() const
{
    return Vec2::zero();
}

Vec2 ScrollView::clampOffset(Vec2 offset) const
{
    const Vec2 lo = minContainerOffset();
    const Vec2 hi = maxContainerOffset();
    // std::clamp requires lo <= hi, so content smaller than the view is handled apart: on x it
    // rests at 0, on y at the minimum. Content 50 high in a view 200 high stays at y = 150, its
    // upper edge on the view's.
    const float x = lo.x <= hi.x ? std::clamp(offset.x, lo.x, hi.x) : hi.x;
    const float y = lo.y <= hi.y ? std::clamp(offset.y, lo.y, hi.y) : lo.y;
    return {x, y};
}

void ScrollView::stopScrolling()
{
    // Both ways of starting a scroll call this first, so an animation and a coast never run
    // together. The content stays where it is, even beyond the limits, and a held finger stays
    // tracked.
    if (_animating) {
        _animating = false;
        unschedule(kAnimationKey);
    }
    if (_decelerating) {
        _decelerating = false;
        unschedule(kDecelerationKey);
    }
}

bool ScrollView::applyContentOffset(Vec2 offset)
{
    // An unchanged offset notifies nobody, and the false answer tells setZoomScale that it must
    // refresh the view itself.
    if (offset == getContentOffset()) {
        return false;
    }
    _container->setPosition(offset);
    notifyScrolled();
    return true;
}

void ScrollView::relocateContainer(bool animated)
{
    const Vec2 target = clampOffset(getContentOffset());
    // Content already within the limits is left alone, and so is any scroll still running.
    if (target == getContentOffset()) {
        return;
    }
    if (animated) {
        setContentOffsetInDuration(target, kAnimationDuration);
    } else {
        stopScrolling();
        applyContentOffset(target);
    }
}

void ScrollView::notifyScrolled()
{
    // The view brings itself up to date before the delegate hears of the move, as the delegate may
    // query it or start another scroll.
    onViewChanged();
    if (_delegate) {
        _delegate->scrollViewDidScroll(this);
    }
}

void ScrollView::stepAnimation(float dt)
{
    if (!_animating) {
        return;
    }
    RefPtr<ScrollView> keep(this); // the delegate may drop the view from the tree
    _animationElapsed += dt;
    // The last step lands on the exact target instead of a computed fraction, so no rounding
    // remains.
    if (_animationElapsed + kTimeEpsilon >= _animationDuration) {
        // Unscheduled first: what the delegate starts on arrival must survive.
        _animating = false;
        unschedule(kAnimationKey);
        applyContentOffset(_animationTo);
        return;
    }
    // Each position is worked out from the fixed end points, so errors do not add up: from 0 to
    // -200 in 0.15 s, 0.05 s in gives t = 1/3 and about -66.7.
    const float t = static_cast<float>(_animationElapsed / _animationDuration);
    applyContentOffset(_animationFrom + (_animationTo - _animationFrom) * t);
}

void ScrollView::startDeceleration(Vec2 perFrame)
{
    stopScrolling();
    // The speed is in the view's units per 1/60 s, not per second.
    _velocity = perFrame;
    _decelerating = true;
    schedule([this](float dt) { stepDeceleration(dt); }, 0.0f, kDecelerationKey);
}

void ScrollView::stepDeceleration(float dt)
{
    if (!_decelerating) {
        return;
    }
    RefPtr<ScrollView> keep(this);
    // Rates are per frame of 1/60 s; a longer frame counts as several.
    const float frames = dt * 60.0f;
    // At a speed of 10, a frame of 1/30 s counts as two and moves the content by 20.
    Vec2 offset = getContentOffset() + _velocity * frames;
    const Vec2 inside = clampOffset(offset);
    // Without bounce the content halts at the limit on the axis that hit it while the other axis
    // coasts on. The offset then equals `inside`, so the overshoot damping below does not apply.
    if (!_bounceable) {
        if (inside.x != offset.x) {
            _velocity.x = 0.0f;
        }
        if (inside.y != offset.y) {
            _velocity.y = 0.0f;
        }
        offset = inside;
    }
    // Raising the rate to the number of frames makes one long frame slow the content as much as
    // the short ones it replaces.
    _velocity = _velocity * std::pow(kDecelerationRate, frames);
    const float overshoot = std::pow(kOvershootDamping, frames);
    // Damping comes on top of the normal decay and only on the axis beyond its limit: each 1/60 s
    // there also halves the speed.
    if (inside.x != offset.x) {
        _velocity.x *= overshoot;
    }
    if (inside.y != offset.y) {
        _velocity.y *= overshoot;
    }
    const bool stop = std::fabs(_velocity.x) < kStopSpeed && std::fabs(_velocity.y) < kStopSpeed;
    // The coast is ended before the offset is applied, so that a scroll the delegate starts in
    // response is not cancelled here.
    if (stop) {
        _decelerating = false;
        unschedule(kDecelerationKey);
    }
    applyContentOffset(offset);
    // Asked again after the delegate has run: only when it began no scroll and no finger holds the
    // content is an overshoot eased back within the limits.
    if (stop && !isScrolling() && !isDragging()) {
        relocateContainer(true);
    }
}

// [SECTION] zoom ---------------------------------------------------------------------

float ScrollView::getZoomScale() const
{
    return _container->getScaleX();
}

void ScrollView::setZoomScale(float scale)
{
    LARK_ASSERT(scale > 0.0f && std::isfinite(scale), "zoom scale must be positive");
    // The test is repeated as plain code, so a bad scale changes nothing even where the assertion
    // lets execution go on.
    if (!(scale > 0.0f) || !std::isfinite(scale) || scale == getZoomScale()) {
        return;
    }
    RefPtr<ScrollView> keep(this);
    stopScrolling();
    const Vec2 centre(_viewSize.width * 0.5f, _viewSize.height * 0.5f);
    // The content point under the view's centre must be found with the old scale, before setScale.
    // In a view 100 wide at offset -50 and scale 1 it is 100; at scale 2 the offset becomes 50 -
    // 200 = -150, which keeps that point centred.
    const Vec2 contentPoint = (centre - getContentOffset()) / getZoomScale();
    _container->setScale(scale);
    Vec2 offset = centre - contentPoint * scale;
    if (!_bounceable) {
        // The container already has its new scale here, so the limits are those of the zoomed
        // content.
        offset = clampOffset(offset);
    }
    // When the offset happens to stay the same, no scroll is announced, yet the zoom has changed
    // what shows, so the view is refreshed directly.
    if (!applyContentOffset(offset)) {
        onViewChanged();
    }
    if (_delegate) {
        _delegate->scrollViewDidZoom(this);
    }
}

// [SECTION] touches ------------------------------------------------------------------

void ScrollView::setTouchEnabled(bool enabled)
{
    // Returning early keeps the listener from being added twice.
    if (enabled == _touchEnabled) {
        return;
    }
    _touchEnabled = enabled;
    if (enabled) {
        addEventListener(_listener.get());
    } else {
        removeEventListener(_listener.get());
    }
}

void ScrollView::setSwallowTouches(bool swallow)
{
    _swallowTouches = swallow;
    // Before initialisation there is no listener; the stored flag is applied when it is made.
    if (_listener) {
        _listener->setSwallowTouches(swallow);
    }
}

bool ScrollView::containsWorldPoint(Vec2 worldPoint) const
{
    // The view's window is tested, not the node's content size, which is the container's and may
    // reach far beyond what shows.
    return hitTestRect(worldPoint, Rect(Vec2::zero(), _viewSize));
}

bool ScrollView::hasVisibleAncestors() const
{
    // Starts at the parent; onTouchBegan checks the view's own visibility separately.
    for (const Node* node = getParent(); node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

Vec2 ScrollView::alongScrollAxes(Vec2 v) const
{
    switch (_direction) {
    case Direction::Horizontal:
        return {v.x, 0.0f};
    case Direction::Vertical:
        return {0.0f, v.y};
    case Direction::Both:
        break;
    }
    return v;
}

bool ScrollView::onTouchBegan(Touch* touch, Event*)
{
    if (touch == nullptr) {
        return false;
    }
    // One finger at a time: another is refused, while a repeated call for the held one answers
    // true without restarting the drag.
    if (_tracked) {
        return _tracked.get() == touch;
    }
    if (!isVisible() || !hasVisibleAncestors() || !containsWorldPoint(touch->getLocation())) {
        return false;
    }
    stopScrolling(); // a finger catches coasting content
    _tracked = touch;
    _touchStart = touch->getLocation();
    _lastLocation = _touchStart;
    _touchMoved = false;
    _lastScroll = Vec2::zero();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*)
{
    if (touch == nullptr || touch != _tracked.get()) {
        return;
    }
    const Vec2 location = touch->getLocation();
    if (location == _lastLocation) {
        return;
    }
    RefPtr<ScrollView> keep(this);
    // The offset lives in the view's space while touches are in world space: in a view scaled by
    // 2, a finger moving 10 moves the content by 5.
    const AffineTransform worldToNode = getWorldToNodeTransform();
    Vec2 delta;
    if (!_touchMoved) {
        // Measured from where the finger went down, so that a slow drag of tiny steps still adds
        // up to a move.
        const Vec2 travelled = alongScrollAxes(applyLinear(worldToNode, location - _touchStart));
        _lastLocation = location;
        // Taken back to world space, so the threshold means the same finger travel at any scale.
        // Travel across the scroll direction has already been removed and does not count.
        if (applyLinear(getNodeToWorldTransform(), travelled).length() <= kMoveThreshold) {
            return;
        }
        // The content catches up with the whole way the finger has come.
        _touchMoved = true;
        delta = travelled;
    } else {
        delta = alongScrollAxes(applyLinear(worldToNode, location - _lastLocation));
        _lastLocation = location;
    }
    const Vec2 before = getContentOffset();
    Vec2 target = before + delta;
    if (!_bounceable) {
        target = clampOffset(target);
    }
    // Taken after clamping: a drag pushing against the limit of a view without bounce records no
    // movement, and so starts no coasting on release.
    _lastScroll = target - before;
    applyContentOffset(target);
}

void ScrollView::onTouchEnded(Touch* touch, Event*)
{
    if (touch == nullptr || touch != _tracked.get()) {
        return;
    }
    RefPtr<ScrollView> keep(this);
    // The drag's results are copied and its state cleared first, so that the view no longer counts
    // as held when the release starts a scroll.
    const bool moved = _touchMoved;
    const Vec2 speed = _lastScroll;
    _tracked.reset();
    _touchMoved = false;
    if (moved && (std::fabs(speed.x) >= kStopSpeed || std::fabs(speed.y) >= kStopSpeed)) {
        startDeceleration(speed);
    } else {
        // A tap, or a release too slow to coast, only eases the content back if it lies beyond the
        // limits.
        relocateContainer(true);
    }
}

void ScrollView::onTouchCancelled(Touch* touch, Event*)
{
    if (touch == nullptr || touch != _tracked.get()) {
        return;
    }
    RefPtr<ScrollView> keep(this);
    _tracked.reset();
    _touchMoved = false;
    // A cancelled touch never coasts, whatever its speed; the content only returns within its
    // limits.
    relocateContainer(true);
}

// [SECTION] node ---------------------------------------------------------------------

void ScrollView::onExit()
{
    // A finger that was down when the view left the stage will never lift here.
    if (_tracked) {
        // Cancelling resets _tracked, so a second reference keeps the touch alive for the length
        // of the call.
        RefPtr<Touch> touch = _tracked;
        onTouchCancelled(touch.get(), nullptr);
    }
    Node::onExit();
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld, Color4B parentDisplayed)
{
    if (!isVisible()) {
        return;
    }
    if (!_clipping) {
        Node::visit(renderer, parentToWorld, parentDisplayed);
        return;
    }
    // Computed for the clip alone: Node::visit is still given the parent's transform, as it
    // expects.
    const AffineTransform toWorld = parentToWorld.concat(getNodeToParentTransform());
    renderer.pushClip(toWorld.apply(Rect(Vec2::zero(), _viewSize)));
    Node::visit(renderer, parentToWorld, parentDisplayed);
    // Popped only after the whole subtree is drawn; a push without its pop would leave the clip on
    // whatever is drawn next.
    renderer.popClip();
}

} // namespace lark
