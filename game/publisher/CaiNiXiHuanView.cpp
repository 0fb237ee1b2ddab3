// CaiNiXiHuanView: nothing to build yet.
#include "game/publisher/CaiNiXiHuanView.h"

namespace game {

CaiNiXiHuanView* CaiNiXiHuanView::create()
{
    return lark::createAndInit<CaiNiXiHuanView>();
}

} // namespace game
