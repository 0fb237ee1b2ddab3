// CollectionView: only the empty view for now.
#include "game/state/CollectionView.h"

namespace game {

CollectionView* CollectionView::create()
{
    return lark::createAndInit<CollectionView>();
}

void CollectionView::onRun()
{
    // TODO(collection): build the view from its layouts.
}

} // namespace game
