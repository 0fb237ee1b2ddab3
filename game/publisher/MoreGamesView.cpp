// MoreGamesView: only the empty view for now.
#include "game/publisher/MoreGamesView.h"

namespace game {

MoreGamesView* MoreGamesView::create()
{
    return lark::createAndInit<MoreGamesView>();
}

void MoreGamesView::onRun()
{
    // TODO(more-games): build the view from its layouts.
}

} // namespace game
