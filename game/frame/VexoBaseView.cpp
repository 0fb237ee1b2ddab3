// Building, touch wiring, hit tests and the shared effects of every view.
#include "game/frame/VexoBaseView.h"

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Assert.h"
#include "engine/core/Director.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/VexoReaderManager.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoSoundManager.h"

using namespace lark;

namespace game {

namespace {

// Names the schedule made in onEnter so that onExit can remove exactly that one; both must use the
// same key.
constexpr const char* kEffectKey = "updateEffect";
// The backdrop is kept in no field; removeSUINode finds it again by this name.
constexpr const char* kGrayLayerName = "grayLayer";
constexpr float kPopInTime = 0.5f;
constexpr float kPopChildTime = 0.3f;
constexpr float kPopChildStagger = 0.15f;
constexpr float kBackdropFadeTime = 0.5f;
constexpr float kFlashTime = 0.5f;

} // namespace

VexoBaseView::~VexoBaseView() = default;

// Runs the subclass's onRun and reports success whatever happened there, so a missing picture or
// layout file does not make the creation fail.
bool VexoBaseView::init()
{
    onRun();
    return true;
}

void VexoBaseView::leaveScene()
{
    if (_isSceneLeft) {
        return;
    }
    // Set before the hook runs, so a hook that leads back into leaveScene returns at once and
    // onLeaveScene runs only once per view.
    _isSceneLeft = true;
    onLeaveScene();
}

// Only builds the listener; the caller registers it. onEnter ties it to this node, while
// SUIView::onEnter registers it at a fixed priority instead.
EventListenerTouchOneByOne* VexoBaseView::makeTouchListener()
{
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Handed to the view itself (addEventListener), which takes it out of the
    // dispatcher when it leaves the stage or dies: the bare `this` never outlives it.
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    return listener;
}

void VexoBaseView::onEnter()
{
    // Made on the first entry; the node brings it back on every later one.
    if (!_sceneGraphListener) {
        _sceneGraphListener = RefPtr<EventListenerTouchOneByOne>(makeTouchListener());
        addEventListener(_sceneGraphListener.get());
    }
    // Scheduled anew on every entry because onExit removes it. It drives the counter that
    // onPlayEffect checks.
    schedule([this](float dt) { updateEffect(dt); }, kEffectInterval, kRepeatForever, 0.0f, kEffectKey);
    Node::onEnter();
}

void VexoBaseView::onExit()
{
    unschedule(kEffectKey);
    Node::onExit();
}

void VexoBaseView::updateEffect(float)
{
    ++_effectTick;
}

void VexoBaseView::onRun() {}

// Returns null and adds nothing when the layout gives no node. Otherwise the node is also recorded
// as the UI node, the one addSUINode and removeSUINode animate.
Node* VexoBaseView::addUINodeFromStudio(const std::string& file, ALIGNTYPE align, SCALETYPE scale, float w, float h)
{
    Node* node = VexoReaderManager::getNodeFromStudio(file, align, scale, w, h);
    if (node != nullptr) {
        setUINode(node);
        addChild(node);
    }
    return node;
}

Node* VexoBaseView::addUIBgNodeFromStudio(const std::string& file, ALIGNTYPE align, SCALETYPE scale, float w, float h)
{
    Node* node = VexoReaderManager::getNodeFromStudio(file, align, scale, w, h);
    if (node != nullptr) {
        setUIBgNode(node);
        addChild(node);
    }
    return node;
}

// A plain view claims no touch; a subclass has to return true to take one.
bool VexoBaseView::onTouchBegan(Touch*, Event*)
{
    return false;
}

void VexoBaseView::onTouchMoved(Touch*, Event*) {}

void VexoBaseView::onTouchEnded(Touch*, Event*) {}

// A cancelled touch ends like a lifted one, so a subclass needs only onTouchEnded to let go of a
// drag. Whatever that override triggers therefore also happens on a cancel.
void VexoBaseView::onTouchCancelled(Touch* touch, Event* event)
{
    onTouchEnded(touch, event);
}

// [SECTION] hit tests

namespace {

// A node that is hidden, fully transparent or not visible on the screen cannot be clicked, even
// when the point lies within its box. Null counts as a miss, so callers may pass the result of a
// failed lookup.
bool isHittable(Node* node)
{
    return node != nullptr && node->isVisible() && node->getOpacity() != 0 &&
           VexoScreenManager::getScreenNodeVisible(node);
}

} // namespace

bool VexoBaseView::getIsClickNode(Node* node, Vec2 point)
{
    if (!isHittable(node)) {
        return false;
    }
    return node->hitTestBoundingBox(point);
}

bool VexoBaseView::getIsClickNodeRect(Node* node, Vec2 point, float size)
{
    if (!isHittable(node)) {
        return false;
    }
    return node->hitTestBoundingBoxEx(point, size);
}

// [SECTION] shared effects

void VexoBaseView::addGrayLayer()
{
    Sprite* gray = Sprite::create("common/hui.png");
    if (gray == nullptr) {
        return;
    }
    Size win = Director::getInstance()->getWinSize();
    Size image = gray->getContentSize();
    gray->setName(kGrayLayerName);
    gray->setPosition(win.width * 0.5f, win.height * 0.5f);
    // Guards the division against an empty picture. Width and height are scaled separately to fill
    // the window: a 64 by 64 picture in a 768 by 1024 window gets the factors 12 and 16.
    if (!image.isEmpty()) {
        gray->setScale(win.width / image.width, win.height / image.height);
    }
    addChild(gray);
}

// Reaches the node and its direct children, not anything deeper. All of them end up white,
// whatever tint they had before.
void VexoBaseView::changeGRAYNodeToWhite(Node* node)
{
    if (node == nullptr) {
        return;
    }
    auto flash = [](Node* target) {
        target->setColor(Color3B::gray());
        target->runAction(TintTo::create(kFlashTime, Color3B::white()));
    };
    flash(node);
    // A copy holding references, so the loop does not depend on the child list staying unchanged.
    std::vector<RefPtr<Node>> children(node->getChildren().begin(), node->getChildren().end());
    for (auto& child : children) {
        flash(child.get());
    }
}

void VexoBaseView::onPlayEffect(const std::string& file)
{
    // Limits how often this view makes a sound. A call that comes too early is dropped, not
    // queued, and the count is shared by all files, so one effect can silence a different one
    // right after it.
    if (_effectTick < kEffectTicks) {
        return;
    }
    _effectTick = 0;
    VexoSoundManager::getInstance()->onPlayEffect(file);
}

// [SECTION] panel pop-in and pop-out

namespace {

FiniteTimeAction* scaleWithBackOut(float duration, float sx, float sy)
{
    return EaseBackOut::create(ScaleTo::create(duration, sx, sy));
}

FiniteTimeAction* shrinkWithBackIn(float duration)
{
    return EaseBackIn::create(ScaleTo::create(duration, 0.0f));
}

} // namespace

void VexoBaseView::addSUINode(VexoBaseView* panel, ADD_UI_TYPE type)
{
    LARK_ASSERT(panel != nullptr, "addSUINode needs a panel");
    if (panel == nullptr) {
        return;
    }
    addChild(panel, kPanelDepth);
    Node* ui = panel->getUINode();
    // Without a UI node there is nothing to animate; the panel is already added and simply
    // appears.
    if (ui == nullptr) {
        return;
    }
    if (type == ADD_UI_POP) {
        // The scale has to be read before it is set to zero, because the pop-in must end at the
        // layout's own scale, which need not be 1.
        float sx = ui->getScaleX();
        float sy = ui->getScaleY();
        ui->setScale(0.0f);
        ui->runAction(scaleWithBackOut(kPopInTime, sx, sy));
    } else if (type == ADD_UI_POP_CHILDREN) {
        std::vector<RefPtr<Node>> children(ui->getChildren().begin(), ui->getChildren().end());
        for (std::size_t k = 0; k < children.size(); ++k) {
            Node* child = children[k].get();
            float sx = child->getScaleX();
            float sy = child->getScaleY();
            child->setScale(0.0f);
            if (k == 0) {
                child->runAction(scaleWithBackOut(kPopInTime, sx, sy));
            } else {
                // The first child takes 0.5 seconds and the others follow 0.15 apart: the second
                // starts at 0.5, the third at 0.65, the fourth at 0.8.
                float wait = kPopInTime + static_cast<float>(k - 1) * kPopChildStagger;
                child->runAction(
                    Sequence::create(DelayTime::create(wait), scaleWithBackOut(kPopChildTime, sx, sy)));
            }
        }
    }
}

void VexoBaseView::removeSUINode(VexoBaseView* panel, ADD_UI_TYPE type, std::function<void()> callback)
{
    // A panel already closing is ignored, so a second tap neither restarts the animation nor runs
    // the callback twice.
    if (panel == nullptr || panel->getIsClose()) {
        return;
    }
    panel->setIsClose(true);

    // Held by the action, not by the tree: a panel cleared away with its layer stops
    // the action and lets go; otherwise the panel lives until its own removal is done.
    RefPtr<VexoBaseView> held(panel);
    auto finish = [held, callback = std::move(callback)]() {
        RefPtr<VexoBaseView> keep = held; // the removal may drop the last tree reference
        if (callback) {
            // Runs before the removal, while the panel is still in the tree.
            callback();
        }
        keep->removeFromParent();
    };

    Node* ui = panel->getUINode();
    if (type == ADD_UI_POP) {
        // Without a UI node the panel itself shrinks, so the closing still has an action to end
        // on.
        Node* target = ui != nullptr ? ui : panel;
        target->runAction(Sequence::create(shrinkWithBackIn(kPopInTime), CallFunc::create(finish)));
    } else if (type == ADD_UI_POP_CHILDREN) {
        std::vector<RefPtr<Node>> children;
        if (ui != nullptr) {
            children.assign(ui->getChildren().begin(), ui->getChildren().end());
        }
        const int n = static_cast<int>(children.size());
        for (int k = 0; k < n; ++k) {
            // Children leave in reverse, the last one first. With four, the last starts at 0, the
            // third at 0.15 and the second at 0.3. The first waits 2 * 0.15 + 0.3 = 0.6, the
            // moment the second is gone, and then takes 0.5.
            const int c = n - 1 - k; // counts down to the last child
            Node* child = children[static_cast<std::size_t>(k)].get();
            // Tested first, so a single child, which is both first and last, shrinks at once.
            if (c == 0) {
                child->runAction(shrinkWithBackIn(kPopChildTime));
            } else if (c == n - 1) {
                float wait = static_cast<float>(c - 1) * kPopChildStagger + kPopChildTime;
                child->runAction(Sequence::create(DelayTime::create(wait), shrinkWithBackIn(kPopInTime)));
            } else {
                float wait = static_cast<float>(c) * kPopChildStagger;
                child->runAction(Sequence::create(DelayTime::create(wait), shrinkWithBackIn(kPopChildTime)));
            }
        }
        // The moment the first child is gone: 0.8 is kPopChildTime plus kPopInTime and has to
        // change with them. Four children give 2 * 0.15 + 0.8 = 1.1, matching 0.6 + 0.5 above.
        // With no children it comes to 0.5, so the panel is still removed.
        float end = static_cast<float>(n - 2) * kPopChildStagger + 0.8f;
        panel->runAction(Sequence::create(DelayTime::create(end > 0.0f ? end : 0.0f), CallFunc::create(finish)));
    }

    // The backdrop may have been added by this view or by the panel, so both are searched; it
    // fades while the panel closes.
    for (Node* owner : {static_cast<Node*>(this), static_cast<Node*>(panel)}) {
        if (Node* gray = owner->getChildByName(kGrayLayerName)) {
            gray->runAction(FadeTo::create(kBackdropFadeTime, 0));
        }
    }
}

} // namespace game
