// ShowView: only the empty view for now.
#include "game/show/ShowView.h"

namespace game {

ShowView* ShowView::create()
{
    return lark::createAndInit<ShowView>();
}

void ShowView::onRun()
{
    // TODO(show): build the view from its layouts.
}

} // namespace game
