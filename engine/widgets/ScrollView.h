// A window onto a larger container: the content offset (the container's place in
// the view), its limits, dragging with a finger, deceleration and bounce-back after
// release, timed scrolls, zoom, and clipping of the drawing to the view rectangle.
// What the container holds is its owner's; the table view adds cells on top of this.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Node.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

namespace lark {

class ScrollView;

// Told about every change of the content offset and of the zoom. Not retained: a
// delegate that is an engine object (a node, say) is forgotten when it is freed; any
// other must be cleared by its owner before it goes.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView*) {}
    virtual void scrollViewDidZoom(ScrollView*) {}
};

class ScrollView : public Node {
public:
    enum class Direction { Horizontal, Vertical, Both };

    // A finger must travel this far (world points, along a scrolling axis) before the
    // content follows it; a shorter wobble is still a tap.
    static constexpr float kMoveThreshold = 10.0f;
    // Length of setContentOffset(..., true) and of the spring back to the limits.
    static constexpr float kAnimationDuration = 0.15f;
    // Speed kept per frame of 1/60 s while the content coasts after a release, and the
    // speed (points per frame) below which it stops.
    static constexpr float kDecelerationRate = 0.95f;
    static constexpr float kStopSpeed = 0.5f;

    // `container` (a plain node when null) becomes the scrolled child; its anchor is
    // set to its bottom-left corner and it starts at offset (0, 0).
    static ScrollView* create(Size viewSize, Node* container = nullptr);
    bool init() override;
    bool initWithViewSize(Size viewSize, Node* container = nullptr);
    ~ScrollView() override;
    const char* getTypeName() const override { return "ScrollView"; }

    // ---- geometry -----------------------------------------------------------------
    // The visible rectangle is (0, 0, viewSize) in the scroll view's own space.
    Size getViewSize() const { return _viewSize; }
    void setViewSize(Size size);
    // Children to be scrolled go into the container, not into the scroll view.
    Node* getContainer() const { return _container; }
    void setContainer(Node* container);
    // The container's size (the scroll view's own content size follows it). Does not
    // move the content: the owner places it afterwards (scroll to the top, ...).
    void setContentSize(const Size& size) override;
    Direction getDirection() const { return _direction; }
    virtual void setDirection(Direction direction);

    // ---- offset -------------------------------------------------------------------
    // The container's bottom-left corner in the view's space.
    Vec2 getContentOffset() const;
    // Without bounce the offset is kept within the limits. `animated` scrolls there
    // over kAnimationDuration.
    void setContentOffset(Vec2 offset, bool animated = false);
    // Scrolls linearly to `offset`, arriving in the frame in which `duration` has
    // passed; a duration of 0 or less jumps. Touching the view stops the scroll.
    void setContentOffsetInDuration(Vec2 offset, float duration);
    // viewSize − the container's scaled size: with a vertical list this offset shows
    // the top of the content, with a horizontal one its right end.
    Vec2 minContainerOffset() const;
    // (0, 0): the bottom-left corner of the content at the bottom-left of the view.
    Vec2 maxContainerOffset() const;
    // Where the limits put `offset`. On an axis where the content is smaller than the
    // view it rests at its start: the top of the content at the top of the view, or
    // its left edge at the left.
    Vec2 clampOffset(Vec2 offset) const;
    // Coasting, a timed scroll or a bounce-back is under way.
    bool isScrolling() const { return _animating || _decelerating; }
    // Ends coasting and timed scrolls where the content stands.
    void stopScrolling();

    // ---- zoom ---------------------------------------------------------------------
    float getZoomScale() const;
    // Scales the container about the point of the content at the view's centre.
    void setZoomScale(float scale);

    // ---- behaviour ----------------------------------------------------------------
    // With bounce the content may be dragged past its limits and springs back on
    // release; without, it stops at them.
    bool isBounceable() const { return _bounceable; }
    void setBounceable(bool bounceable) { _bounceable = bounceable; }
    bool isClippingToBounds() const { return _clipping; }
    void setClippingToBounds(bool clipping) { _clipping = clipping; }
    // The view's own touch listener (scene-graph priority, on while the view is on the
    // stage). Off, the handlers below still work when an owner calls them.
    bool isTouchEnabled() const { return _touchEnabled; }
    void setTouchEnabled(bool enabled);
    bool isSwallowTouches() const { return _swallowTouches; }
    void setSwallowTouches(bool swallow);
    ScrollViewDelegate* getDelegate() const { return _delegate.get(); }
    void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }

    // ---- touches ------------------------------------------------------------------
    // One finger at a time. A touch is claimed when it goes down inside the view
    // rectangle while the view and all its ancestors are visible. The same touch
    // handed in twice (by the view's own listener and by an owner) counts once: moves
    // are measured from the last location seen. `event` may be null.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // A claimed touch is down.
    bool isDragging() const { return _tracked.get() != nullptr; }
    // The current touch has passed the move threshold and the content follows it.
    bool isTouchMoved() const { return _touchMoved; }

    // Whether a world point lies on the view rectangle (edges included).
    bool containsWorldPoint(Vec2 worldPoint) const;

    // ---- node ---------------------------------------------------------------------
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, Color4B parentDisplayed) override;

protected:
    // Called after every change of what the view shows (offset, zoom, view size),
    // before the delegate hears.
    virtual void onViewChanged() {}
    // Moves the container without any limit and tells whoever listens; false when
    // the container already stood there.
    bool applyContentOffset(Vec2 offset);
    // Back within the limits, over kAnimationDuration when `animated`.
    void relocateContainer(bool animated);
    Touch* getTrackedTouch() const { return _tracked.get(); }

private:
    void startDeceleration(Vec2 perFrame);
    void stepDeceleration(float dt);
    void stepAnimation(float dt);
    void notifyScrolled();
    // The axis-restricted part of a vector of the view's space.
    Vec2 alongScrollAxes(Vec2 v) const;
    bool hasVisibleAncestors() const;

    Size _viewSize;
    Node* _container = nullptr; // a child, so held by the tree
    Direction _direction = Direction::Both;
    WeakInterfacePtr<ScrollViewDelegate> _delegate;
    bool _bounceable = true;
    bool _clipping = true;
    bool _touchEnabled = true;
    bool _swallowTouches = true;
    RefPtr<EventListenerTouchOneByOne> _listener;

    // The touch being followed.
    RefPtr<Touch> _tracked;
    Vec2 _touchStart;   // world point where it went down
    Vec2 _lastLocation; // world point of the last move applied
    bool _touchMoved = false;
    Vec2 _lastScroll; // offset change of the last move, the speed handed to coasting

    bool _decelerating = false;
    Vec2 _velocity; // points per frame of 1/60 s

    bool _animating = false;
    Vec2 _animationFrom;
    Vec2 _animationTo;
    double _animationElapsed = 0.0;
    double _animationDuration = 0.0;
};

} // namespace lark
