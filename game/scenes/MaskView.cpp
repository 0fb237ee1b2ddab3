// MaskView: only the empty view for now.
#include "game/scenes/MaskView.h"

namespace game {

MaskView* MaskView::MaskViewInstance = nullptr;

MaskView* MaskView::create()
{
    return lark::createAndInit<MaskView>();
}

MaskView::~MaskView()
{
    if (MaskViewInstance == this) {
        MaskViewInstance = nullptr;
    }
}

void MaskView::onRun()
{
    // TODO(skin-care): build the view from its layouts.
    MaskViewInstance = this;
}

} // namespace game
