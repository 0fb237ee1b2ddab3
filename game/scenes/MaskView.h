// The skin-care scene, the first play step.
// Only its shell exists so far: an empty view of its scene.
#pragma once

#include "game/frame/VexoBaseView.h"

namespace game {

class MaskView : public VexoBaseView {
public:
    // The live view, set in onRun and cleared when it dies.
    static MaskView* MaskViewInstance;

    static MaskView* create();
    ~MaskView() override;
    void onRun() override;
    const char* getTypeName() const override { return "MaskView"; }
};

} // namespace game
