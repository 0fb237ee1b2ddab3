// The show scene: the posed couple beside the cake, photographed at the end.
// Only its shell exists so far: an empty view of its scene.
#pragma once

#include "game/frame/VexoBaseView.h"

namespace game {

class ShowView : public VexoBaseView {
public:
    static ShowView* create();
    void onRun() override;
    const char* getTypeName() const override { return "ShowView"; }
};

} // namespace game
