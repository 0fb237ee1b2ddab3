// DanGaoView: only the empty view for now.
#include "game/scenes/DanGaoView.h"

namespace game {

DanGaoView* DanGaoView::create()
{
    return lark::createAndInit<DanGaoView>();
}

void DanGaoView::onRun()
{
    // TODO(cake): build the view from its layouts.
}

} // namespace game
