// The customer-service panel's build and its close button.
#include "game/publisher/KeFuView.h"

#include "engine/events/Touch.h"
#include "game/frame/VexoReaderManager.h"
#include "game/frame/VexoUiLayer.h"

using namespace lark;

namespace game {

KeFuView* KeFuView::create()
{
    return createAndInit<KeFuView>();
}

void KeFuView::onRun()
{
    addGrayLayer();
    Node* ui = VexoReaderManager::getNodeFromStudio680_1024(kLayoutFile, ALIGN_CENTER, SCALE_FIT);
    if (ui == nullptr) {
        return;
    }
    setUINode(ui);
    addChild(ui);
}

bool KeFuView::onTouchBegan(Touch* touch, Event*)
{
    setClickNode(nullptr);
    Node* close = getUINode() != nullptr ? getUINode()->getChildByName(kCloseName) : nullptr;
    if (getIsClickNode(close, touch->getLocation())) {
        setClickNode(close);
    }
    return true;
}

void KeFuView::onTouchEnded(Touch*, Event*)
{
    if (getClickNode() == nullptr) {
        return;
    }
    setClickNode(nullptr);
    // A second close while the panel shrinks is ignored by removeSUINode itself.
    if (VexoUiLayer* layer = VexoUiLayer::getInstance()) {
        layer->removeSUINode(this, ADD_UI_POP);
    }
}

} // namespace game
