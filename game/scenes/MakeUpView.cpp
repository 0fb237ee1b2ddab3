// MakeUpView: only the empty view for now.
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

void MakeUpView::onSaveFace()
{
    // TODO(make-up): capture the face into a render texture kept by VexoData.
}

} // namespace game
