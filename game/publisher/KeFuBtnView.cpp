// The customer-service button's build and tap.
#include "game/publisher/KeFuBtnView.h"

#include "engine/events/Touch.h"
#include "game/frame/VexoReaderManager.h"
#include "game/frame/VexoUiLayer.h"
#include "game/publisher/KeFuView.h"

using namespace lark;

namespace game {

// Loads the button layout as the UI node and splits a tap over two calls: onTouchBegan stores the
// button it hit as the click node and claims the touch, and onTouchEnded opens the panel only if a
// click node is stored.
KeFuBtnView* KeFuBtnView::create()
{
    return createAndInit<KeFuBtnView>();
}

void KeFuBtnView::onRun()
{
    Node* ui = VexoReaderManager::getNodeFromStudio680_1024(kLayoutFile, ALIGN_TOP_LEFT, SCALE_FIT);
    if (ui == nullptr) {
        return;
    }
    setUINode(ui);
    addChild(ui);
}

bool KeFuBtnView::onTouchBegan(Touch* touch, Event*)
{
    // onTouchEnded leaves the click node set, so it is cleared here; otherwise a miss would keep
    // the button of an earlier tap.
    setClickNode(nullptr);
    Node* button = getUINode() != nullptr ? getUINode()->getChildByName(kButtonName) : nullptr;
    if (!getIsClickNode(button, touch->getLocation())) {
        return false;
    }
    setClickNode(button);
    return true;
}

void KeFuBtnView::onTouchEnded(Touch*, Event*)
{
    if (getClickNode() == nullptr) {
        return;
    }
    VexoUiLayer* layer = VexoUiLayer::getInstance();
    KeFuView* panel = KeFuView::create();
    if (layer != nullptr && panel != nullptr) {
        layer->addSUINode(panel, ADD_UI_POP);
    }
}

} // namespace game
