// TrophyView: only the empty view for now.
#include "game/state/TrophyView.h"

namespace game {

TrophyView* TrophyView::create()
{
    return lark::createAndInit<TrophyView>();
}

void TrophyView::onRun()
{
    // TODO(trophies): build the view from its layouts.
}

} // namespace game
