// SelectBoyView: only the empty view for now.
#include "game/scenes/SelectBoyView.h"

namespace game {

SelectBoyView* SelectBoyView::SelectBoyViewInstance = nullptr;

SelectBoyView* SelectBoyView::create()
{
    return lark::createAndInit<SelectBoyView>();
}

SelectBoyView::~SelectBoyView()
{
    if (SelectBoyViewInstance == this) {
        SelectBoyViewInstance = nullptr;
    }
}

void SelectBoyView::onRun()
{
    // TODO(groom): build the view from its layouts.
    SelectBoyViewInstance = this;
}

void SelectBoyView::SclectBoylAction()
{
    // TODO(groom): send the grooms off, then the step completion panel and the map.
}

} // namespace game
