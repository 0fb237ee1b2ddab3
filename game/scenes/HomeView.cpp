// HomeView: only the empty view for now.
#include "game/scenes/HomeView.h"

namespace game {

HomeView* HomeView::create()
{
    return lark::createAndInit<HomeView>();
}

void HomeView::onRun()
{
    // TODO(home): build the view from its layouts.
}

} // namespace game
