// DressView: only the empty view for now.
#include "game/scenes/DressView.h"

namespace game {

DressView* DressView::create()
{
    return lark::createAndInit<DressView>();
}

void DressView::onRun()
{
    // TODO(dress-up): build the view from its layouts.
}

} // namespace game
