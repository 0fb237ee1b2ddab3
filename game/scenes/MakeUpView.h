// The make-up scene: the face painted with seven kinds of make-up. Leaving it
// captures the face for the later scenes (SaveFaceView::onSaveFace).
// Its stage is not built yet: the view of its scene holds no layout so far.
#pragma once

#include "game/interaction/SaveFaceView.h"

namespace game {

class MakeUpView : public SaveFaceView {
public:
    // The live view, set in onRun and cleared when it dies.
    static MakeUpView* MakeUpViewInstance;

    static MakeUpView* create();
    ~MakeUpView() override;
    void onRun() override;
    // Leaving make-up takes the face snapshot the later scenes paste.
    void onLeaveScene() override { onSaveFace(); }
    const char* getTypeName() const override { return "MakeUpView"; }
};

} // namespace game
