// The rate button's build and tap.
#include "game/publisher/RateUsView.h"

#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/VexoReaderManager.h"
#include "game/platform/VexoSDKManager.h"

using namespace lark;

namespace game {

// Builds the looping button and passes a tap on to VexoSDKManager. The loaded layout becomes the
// UI node, in which onTouchBegan looks the button up by name; a hit is stored as the click node
// for onTouchEnded to read.
RateUsView* RateUsView::create()
{
    return createAndInit<RateUsView>();
}

void RateUsView::onRun()
{
    Node* ui = VexoReaderManager::getActionNodeFromStudio680_1024(kLayoutFile, ALIGN_BOTTOM_LEFT, SCALE_FIT, true);
    if (ui == nullptr) {
        return;
    }
    setUINode(ui);
    addChild(ui);
    if (auto* button = ui->getChildByName<Sprite>(kButtonName)) {
        button->setTexture(kButtonPicture);
    }
}

bool RateUsView::onTouchBegan(Touch* touch, Event*)
{
    Node* button = getUINode() != nullptr ? getUINode()->getChildByName(kButtonName) : nullptr;
    if (!getIsClickNode(button, touch->getLocation())) {
        return false;
    }
    // Stored anew by each claimed touch, so the node left over from the last tap does no harm; a
    // miss is not claimed.
    setClickNode(button);
    return true;
}

void RateUsView::onTouchEnded(Touch*, Event*)
{
    Node* button = getClickNode();
    if (button != nullptr && button->getName() == kButtonName) {
        VexoSDKManager::onCommon();
    }
}

} // namespace game
