// The consent panel.
#include "game/publisher/YinSiView.h"

namespace game {

YinSiView* YinSiView::create()
{
    return lark::createAndInit<YinSiView>();
}

void YinSiView::onRun()
{
    // TODO(consent): sound, "yinsizhengce_res/yinsi_view_shu.csb", the pop-in of "di",
    // hide the button bar; built in the next step.
}

bool YinSiView::onTouchBegan(lark::Touch*, lark::Event*)
{
    // TODO(consent): "agree", "disagree" and "yinsi_lianjie" once ready.
    return true;
}

} // namespace game
