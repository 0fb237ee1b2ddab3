// The step completion panel: balloons rise while the scene below cannot be touched.
// Only its shell exists so far: an empty view of its scene.
#pragma once

#include "game/frame/VexoUIView.h"

namespace game {

class StepEndView : public VexoUIView {
public:
    static StepEndView* create();
    void onRun() override;
    const char* getTypeName() const override { return "StepEndView"; }
};

} // namespace game
