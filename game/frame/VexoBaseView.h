// The base of every screen, panel and list: built once by onRun inside its
// initialisation, touches wired to four overridable handlers while on the stage, the
// hit tests every view uses, and the shared effects (gray backdrop, tool flash,
// throttled sound, panel pop-in and pop-out). VexoUIView and SUIView change only
// how touches are taken.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Node.h"
#include "engine/events/EventListener.h"
#include "game/frame/VexoReaderManager.h"

namespace lark {
class Event;
class Touch;
} // namespace lark

namespace game {

// How addSUINode / removeSUINode animate a panel.
enum ADD_UI_TYPE : std::int32_t {
    ADD_UI_POP = 1,          // the panel's UI node as a whole
    ADD_UI_POP_CHILDREN = 2, // the UI node's direct children one after another
};

class VexoBaseView : public lark::Node {
public:
    // Ticks of updateEffect a throttled sound waits for (10 × 0.05 s = 0.5 s).
    static constexpr int kEffectTicks = 10;
    static constexpr float kEffectInterval = 0.05f;
    // Depth of a panel added with addSUINode.
    static constexpr int kPanelDepth = 100;

    ~VexoBaseView() override;

    // Runs onRun once and succeeds; the plain node's own init is not run again.
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // ---- virtual slots, in their fixed order -----------------------------------------
    virtual void updateEffect(float dt);
    virtual void onRun();
    virtual bool onTouchBegan(lark::Touch* touch, lark::Event* event);
    virtual void onTouchMoved(lark::Touch* touch, lark::Event* event);
    virtual void onTouchEnded(lark::Touch* touch, lark::Event* event);
    virtual void onTouchCancelled(lark::Touch* touch, lark::Event* event);
    virtual lark::Node* getClickNode() const { return _clickNode; }
    virtual void setClickNode(lark::Node* node) { _clickNode = node; }
    virtual lark::Node* getUINode() const { return _uiNode; }
    virtual void setUINode(lark::Node* node) { _uiNode = node; }
    virtual lark::Node* getUIBgNode() const { return _uiBgNode; }
    virtual void setUIBgNode(lark::Node* node) { _uiBgNode = node; }
    virtual bool getIsClose() const { return _isClose; }
    virtual void setIsClose(bool close) { _isClose = close; }
    // The scene of this view is being left: the switcher calls it on the view
    // VexoMainLayer holds, before anything is removed, so that what the view leaves to
    // the later scenes is settled while it still stands. Nothing by default.
    virtual void onLeaveScene() {}

    // Calls onLeaveScene the first time only: a second switch while the old view is
    // still up does not leave its scene again.
    void leaveScene();

    // ---- hit tests (world points) ---------------------------------------------------------
    // False for null, hidden, fully transparent nodes and nodes under a hidden ancestor;
    // else whether the node's bounding box holds the point (a node squashed to no area
    // holds none).
    static bool getIsClickNode(lark::Node* node, lark::Vec2 point);
    // The same with a tolerance: a square of side `size` around the point meets the box.
    static bool getIsClickNodeRect(lark::Node* node, lark::Vec2 point, float size);

    // ---- the view's own layouts -----------------------------------------------------------
    // A layout loaded through VexoReaderManager::getNodeFromStudio, added as a child and
    // kept as the UI node (or the UI background node); null, and nothing kept, when it
    // does not load.
    lark::Node* addUINodeFromStudio(const std::string& file, ALIGNTYPE align, SCALETYPE scale, float w, float h);
    lark::Node* addUIBgNodeFromStudio(const std::string& file, ALIGNTYPE align, SCALETYPE scale, float w, float h);

    // ---- shared effects -------------------------------------------------------------------
    // A "common/hui.png" sprite named "grayLayer" covering the window exactly.
    void addGrayLayer();
    // Gray (166, 166, 166) tinted back to white over 0.5 s, the node and its children.
    static void changeGRAYNodeToWhite(lark::Node* node);
    // At most one sound per kEffectTicks ticks of this view.
    void onPlayEffect(const std::string& file);
    // Adds `panel` at kPanelDepth and pops it in by `type`.
    void addSUINode(VexoBaseView* panel, ADD_UI_TYPE type);
    // Pops `panel` out by `type`, then calls `callback` and removes the panel; fades the
    // gray backdrops. A second request while the panel is closing is ignored.
    void removeSUINode(VexoBaseView* panel, ADD_UI_TYPE type, std::function<void()> callback = {});

    const char* getTypeName() const override { return "VexoBaseView"; }

protected:
    VexoBaseView() = default;
    // Makes a listener bound to the four virtual handlers, swallowing what it claims.
    lark::EventListenerTouchOneByOne* makeTouchListener();

    int _effectTick = 0;
    // Plain references into this view's own subtree; the tree owns them.
    lark::Node* _clickNode = nullptr;
    lark::Node* _uiNode = nullptr;
    lark::Node* _uiBgNode = nullptr;
    bool _isClose = false;

private:
    bool _isSceneLeft = false;
    // The view's own listener, made once: entering again does not add a second one.
    lark::RefPtr<lark::EventListenerTouchOneByOne> _sceneGraphListener;
};

} // namespace game
