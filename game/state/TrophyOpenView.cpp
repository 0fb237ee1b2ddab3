// TrophyOpenView: only the empty view for now.
#include "game/state/TrophyOpenView.h"

namespace game {

TrophyOpenView* TrophyOpenView::create()
{
    return lark::createAndInit<TrophyOpenView>();
}

void TrophyOpenView::onRun()
{
    // TODO(trophies): build the view from its layouts.
}

} // namespace game
