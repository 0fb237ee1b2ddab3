// StepEndView: only the empty view for now.
#include "game/state/StepEndView.h"

namespace game {

StepEndView* StepEndView::create()
{
    return lark::createAndInit<StepEndView>();
}

void StepEndView::onRun()
{
    // TODO(step-end): build the view from its layouts.
}

} // namespace game
