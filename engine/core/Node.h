// The scene-graph node: transform, visibility, opacity and colour, depth order,
// children owned by reference, stage enter/leave, and the node's share of the
// director's services (actions, schedules, touch listeners). Drawing itself is the
// renderer's; a node only says what it draws.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace lark {

class Action;
class EventListener;
class Renderer;
class Scene;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // ---- identity --------------------------------------------------------------
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    // What kind of node this is, for dumps and the layout loader ("Node", "Sprite", ...).
    virtual const char* getTypeName() const { return "Node"; }

    // ---- transform ----------------------------------------------------------------
    // Position of the anchor point in the parent's space.
    const Vec2& getPosition() const { return _position; }
    void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }

    // Normalised: (0, 0) bottom-left of the content, (1, 1) top-right.
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    virtual void setAnchorPoint(const Vec2& anchor);
    Vec2 getAnchorPointInPoints() const
    {
        return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
    }

    const Size& getContentSize() const { return _contentSize; }
    virtual void setContentSize(const Size& size);

    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX) { setScale(scaleX, _scaleY); }
    void setScaleY(float scaleY) { setScale(_scaleX, scaleY); }

    // Degrees; positive turns clockwise on screen.
    float getRotation() const { return _rotation; }
    void setRotation(float degrees);

    // Parent space <- node space: anchor moved to the position, scaled, rotated.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, with node-space points measured from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;

    // The content rectangle mapped into the parent's space (axis-aligned hull).
    Rect getBoundingBox() const;
    // The same in world space.
    Rect getWorldBoundingBox() const;

    // ---- hit tests (world points, edges included) -------------------------------------
    // A node squashed flat on the way to the world (a scale of 0 on it or an ancestor)
    // and an empty rectangle cover nothing.
    // Whether the point lies on the content rectangle as drawn: turned and scaled.
    bool hitTestContent(Vec2 worldPoint) const;
    // The same for any rectangle of the node's own space.
    bool hitTestRect(Vec2 worldPoint, const Rect& nodeRect) const;
    // Whether the point, taken into the parent's space, lies in getBoundingBox(): the
    // upright rectangle round the content, so a turned node also answers beside its
    // corners.
    bool hitTestBoundingBox(Vec2 worldPoint) const;
    // The same with a tolerance: whether a square of side `size` centred on the point
    // (in the parent's space) meets the bounding box.
    bool hitTestBoundingBoxEx(Vec2 worldPoint, float size) const;

    // ---- look ---------------------------------------------------------------------
    bool isVisible() const { return _visible; }
    virtual void setVisible(bool visible);

    // The node's own opacity; what is drawn also multiplies in every ancestor's.
    std::uint8_t getOpacity() const { return _opacity; }
    virtual void setOpacity(std::uint8_t opacity);
    const Color3B& getColor() const { return _color; }
    virtual void setColor(const Color3B& color);
    // Opacity and colour as drawn: own values multiplied by the ancestors'.
    std::uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;

    // ---- tree ---------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);

    Node* getParent() const { return _parent; }
    const std::vector<Node*>& getChildren() const { return _children; }
    std::size_t getChildrenCount() const { return _children.size(); }
    // First direct child with that name / tag, or null.
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;
    // First node of the subtree (depth first, this node excluded) with that name, or null.
    Node* findDescendantByName(const std::string& name) const;
    template <typename T>
    T* getChildByName(const std::string& name) const { return dynamic_cast<T*>(getChildByName(name)); }

    // Removal with clean-up also stops the node's actions, schedules and listeners
    // and those of its subtree; without it they stay, paused while off the stage.
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    // Depth among siblings: lower drawn first (below); ties keep the order of adding.
    int getLocalZOrder() const { return _localZOrder; }
    void setLocalZOrder(int z);
    void reorderChild(Node* child, int localZOrder);
    // Children in draw order (stable by depth, then order of adding).
    void sortAllChildren();
    std::uint64_t getOrderOfArrival() const { return _orderOfArrival; }
    // Changes whenever the draw order of any tree may have changed: a child added or
    // removed, a depth changed. Whoever keeps an order of nodes compares it.
    static std::uint64_t getDrawOrderSerial() { return s_drawOrderSerial; }

    Scene* getScene() const;

    // ---- stage --------------------------------------------------------------------
    // Called when the node joins a running scene: the node first, then its children.
    virtual void onEnter();
    // Called when it leaves: children first, then the node.
    virtual void onExit();
    bool isRunning() const { return _running; }
    // Stops actions, schedules and listeners of this node and its subtree.
    virtual void cleanup();

    // ---- actions ------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // ---- schedules ----------------------------------------------------------------
    static constexpr unsigned kRepeatForever = 0xffffffffu - 1;
    // Every `interval` seconds (0: every frame) after `delay`, `repeat` + 1 times in all
    // (kRepeatForever: until unscheduled). A second schedule under the same key
    // only changes the interval.
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // ---- listeners ----------------------------------------------------------------
    // Touch and key listeners that belong to the node: each is registered with the
    // director's dispatcher while the node is on the stage (scene-graph priority, or a
    // fixed one) and taken out, with its claims, when the node leaves. The node keeps
    // them over a leave and a clean-up, so that entering again brings each back once,
    // and drops them when it dies. A listener already the node's is not added twice.
    void addEventListener(EventListener* listener);
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);

    // Pauses / resumes this node's actions, schedules and touch listeners (not its
    // children's).
    virtual void pause();
    virtual void resume();

    // ---- drawing ------------------------------------------------------------------
    // Walks the subtree in draw order: children of negative depth, this node, the rest.
    // `parentToWorld` maps the parent's space to the target; colour and opacity are the
    // parent's displayed ones.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld, Color4B parentDisplayed);
    // Draws this node's own content; `nodeToWorld` maps its content space to the target.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld, Color4B displayed);

    // Free slot for owners (the player's stand-ins, tests); not used by the engine.
    void* getUserData() const { return _userData; }
    void setUserData(void* data) { _userData = data; }

    Node();

protected:
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, std::size_t index, bool cleanup);
    static void markDrawOrderChanged() { ++s_drawOrderSerial; }

    std::string _name;
    int _tag = kInvalidTag;
    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _rotation = 0.0f;
    bool _visible = true;
    std::uint8_t _opacity = 255;
    Color3B _color;
    int _localZOrder = 0;
    std::uint64_t _orderOfArrival = 0;
    Node* _parent = nullptr;
    std::vector<Node*> _children;
    bool _childrenDirty = false;
    bool _running = false;
    void* _userData = nullptr;

private:
    struct OwnListener {
        RefPtr<EventListener> listener;
        int fixedPriority = 0; // 0: scene-graph priority
    };
    void addOwnListener(EventListener* listener, int fixedPriority);
    void registerOwnListeners();
    void unregisterOwnListeners();

    std::vector<OwnListener> _ownListeners;
    static inline std::uint64_t s_drawOrderSerial = 1;
};

// The root of a running tree; its content size is the window's.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    const char* getTypeName() const override { return "Scene"; }
};

// A plain full-window container.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    const char* getTypeName() const override { return "Layer"; }
};

} // namespace lark
