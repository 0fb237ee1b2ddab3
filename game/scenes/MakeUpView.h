// The make-up scene: the face painted with seven kinds of make-up. Leaving it
// captures the face for the later scenes (onSaveFace).
// Only its shell exists so far: an empty view of its scene.
#pragma once

#include "game/frame/VexoBaseView.h"

namespace game {

class MakeUpView : public VexoBaseView {
public:
    // The live view, set in onRun and cleared when it dies.
    static MakeUpView* MakeUpViewInstance;

    static MakeUpView* create();
    ~MakeUpView() override;
    void onRun() override;
    // Captures the finished face into VexoData; called when the scene is left.
    virtual void onSaveFace();
    // Leaving make-up takes the face snapshot the later scenes paste.
    void onLeaveScene() override { onSaveFace(); }
    const char* getTypeName() const override { return "MakeUpView"; }
};

} // namespace game
