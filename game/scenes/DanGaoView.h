// The cake scene: the wedding cake built from four item lists.
// Only its shell exists so far: an empty view of its scene.
#pragma once

#include "game/frame/VexoBaseView.h"

namespace game {

class DanGaoView : public VexoBaseView {
public:
    static DanGaoView* create();
    void onRun() override;
    const char* getTypeName() const override { return "DanGaoView"; }
};

} // namespace game
