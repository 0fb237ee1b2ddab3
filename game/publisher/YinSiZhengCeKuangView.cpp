// YinSiZhengCeKuangView: only the empty view for now.
#include "game/publisher/YinSiZhengCeKuangView.h"

namespace game {

YinSiZhengCeKuangView* YinSiZhengCeKuangView::create()
{
    return lark::createAndInit<YinSiZhengCeKuangView>();
}

void YinSiZhengCeKuangView::onRun()
{
    // TODO(policy): build the view from its layouts.
}

} // namespace game
