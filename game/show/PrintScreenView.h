// The screenshot panel: the captured screen in a frame with save, mail and close.
// Only its shell exists so far: an empty view of its scene.
#pragma once

#include "game/frame/VexoBaseView.h"

namespace game {

class PrintScreenView : public VexoBaseView {
public:
    static PrintScreenView* create();
    void onRun() override;
    const char* getTypeName() const override { return "PrintScreenView"; }
};

} // namespace game
