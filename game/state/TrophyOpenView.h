// The notice of a newly won trophy, on the effect layer; it leads to the trophy
// scene after a while and claims no touches.
// Only its shell exists so far: an empty view of its scene.
#pragma once

#include "game/frame/VexoBaseView.h"

namespace game {

class TrophyOpenView : public VexoBaseView {
public:
    static TrophyOpenView* create();
    void onRun() override;
    const char* getTypeName() const override { return "TrophyOpenView"; }
};

} // namespace game
