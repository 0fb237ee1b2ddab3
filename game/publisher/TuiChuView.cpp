// TuiChuView: only the empty view for now.
#include "game/publisher/TuiChuView.h"

namespace game {

TuiChuView* TuiChuView::create()
{
    return lark::createAndInit<TuiChuView>();
}

void TuiChuView::onRun()
{
    // TODO(exit-panel): build the view from its layouts.
}

} // namespace game
