// PrintScreenView: only the empty view for now.
#include "game/show/PrintScreenView.h"

namespace game {

PrintScreenView* PrintScreenView::create()
{
    return lark::createAndInit<PrintScreenView>();
}

void PrintScreenView::onRun()
{
    // TODO(screenshot): build the view from its layouts.
}

} // namespace game
