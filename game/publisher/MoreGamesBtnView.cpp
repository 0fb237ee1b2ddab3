// The bar's more-games button: its own layout, the same animations but the pulse.
#include "game/publisher/MoreGamesBtnView.h"

namespace game {

MoreGamesBtnView* MoreGamesBtnView::create()
{
    return lark::createAndInit<MoreGamesBtnView>();
}

void MoreGamesBtnView::onRun()
{
    if (!addButtonLayout(kBarLayoutFile, ALIGN_NONE, SCALE_FIT, true)) {
        return;
    }
    if (lark::Node* button = getButton()) {
        button->setScale(kBarScale);
    }
    addAction();
}

} // namespace game
