// MapView: only the empty view for now.
#include "game/state/MapView.h"

namespace game {

MapView* MapView::create()
{
    return lark::createAndInit<MapView>();
}

void MapView::onRun()
{
    // TODO(map): build the view from its layouts.
}

} // namespace game
