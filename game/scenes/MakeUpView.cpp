// MakeUpView: the view of its scene, its stage still to be built.
#include "game/scenes/MakeUpView.h"

namespace game {

MakeUpView* MakeUpView::MakeUpViewInstance = nullptr;

MakeUpView* MakeUpView::create()
{
    return lark::createAndInit<MakeUpView>();
}

MakeUpView::~MakeUpView()
{
    if (MakeUpViewInstance == this) {
        MakeUpViewInstance = nullptr;
    }
}

void MakeUpView::onRun()
{
    // TODO(make-up): build the view from its layouts.
    MakeUpViewInstance = this;
}

} // namespace game
