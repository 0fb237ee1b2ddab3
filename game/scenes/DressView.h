// The dress-up scene: the bride dressed from ten item lists.
// Only its shell exists so far: an empty view of its scene.
#pragma once

#include "game/frame/VexoBaseView.h"

namespace game {

class DressView : public VexoBaseView {
public:
    static DressView* create();
    void onRun() override;
    const char* getTypeName() const override { return "DressView"; }
};

} // namespace game
