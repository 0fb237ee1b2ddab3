// MoreGamesBtnView: only the empty view for now.
#include "game/publisher/MoreGamesBtnView.h"

namespace game {

MoreGamesBtnView* MoreGamesBtnView::create()
{
    return lark::createAndInit<MoreGamesBtnView>();
}

void MoreGamesBtnView::onRun()
{
    // TODO(more-games): load "moregames/moregames_btn.csb" and start its animations.
}

} // namespace game
