// YinSiZhengCeShuPingView: only the empty view for now.
#include "game/publisher/YinSiZhengCeShuPingView.h"

namespace game {

YinSiZhengCeShuPingView* YinSiZhengCeShuPingView::create()
{
    return lark::createAndInit<YinSiZhengCeShuPingView>();
}

void YinSiZhengCeShuPingView::onRun()
{
    // TODO(policy): build the view from its layouts.
}

} // namespace game
