// The home screen's policy button: its build and its tap.
#include "game/publisher/YinSiZhengCeShuPingView.h"

#include "engine/events/Touch.h"
#include "game/frame/VexoReaderManager.h"
#include "game/frame/VexoSoundManager.h"
#include "game/platform/VexoSDKManager.h"

using namespace lark;

namespace game {

YinSiZhengCeShuPingView* YinSiZhengCeShuPingView::create()
{
    return createAndInit<YinSiZhengCeShuPingView>();
}

void YinSiZhengCeShuPingView::onRun()
{
    // Without a layout no UI node is set, so getGroup finds nothing and onTouchBegan refuses every
    // touch.
    Node* ui = VexoReaderManager::getNodeFromStudio680_1024(kLayoutFile, ALIGN_BOTTOM_CENTER, SCALE_FIT);
    if (ui == nullptr) {
        return;
    }
    setUINode(ui);
    addChild(ui);
    addAction();
}

Node* YinSiZhengCeShuPingView::getGroup() const
{
    // Looked up on each call rather than cached; null both before onRun has set the UI node and
    // when the layout has no such group, so callers check it.
    return getUINode() != nullptr ? getUINode()->getChildByName(kGroupName) : nullptr;
}

void YinSiZhengCeShuPingView::addAction()
{
    if (Node* group = getGroup()) {
        for (Node* child : group->getChildren()) {
            if (child->getTag() != kShownTag) {
                child->setVisible(false);
            }
        }
    }
}

// Tests the group's children in order and keeps the first one hit as the click node, which
// onTouchEnded reads back. Returning false on a miss leaves the touch to others.
bool YinSiZhengCeShuPingView::onTouchBegan(Touch* touch, Event*)
{
    setClickNode(nullptr);
    Node* group = getGroup();
    if (group == nullptr) {
        return false;
    }
    const Vec2 point = touch->getLocation();
    for (Node* child : group->getChildren()) {
        if (getIsClickNode(child, point)) {
            setClickNode(child);
            return true;
        }
    }
    return false;
}

void YinSiZhengCeShuPingView::onTouchEnded(Touch* touch, Event*)
{
    Node* button = getClickNode();
    // Cleared before the checks, so every way out, including the early return, leaves no pressed
    // button behind for the next touch.
    setClickNode(nullptr);
    // A finger that slid off the button before lifting opens nothing.
    if (button == nullptr || !getIsClickNode(button, touch->getLocation())) {
        return;
    }
    VexoSoundManager::getInstance()->onPlayEffect(kTapSound);
    VexoSDKManager::onYinSiZhengCe();
}

} // namespace game
