// The animated more-games button of the home screen; it opens the app panel.
// Only its shell exists so far: an empty view of its scene.
#pragma once

#include "game/frame/VexoBaseView.h"

namespace game {

class MoreGamesView : public VexoBaseView {
public:
    static MoreGamesView* create();
    void onRun() override;
    const char* getTypeName() const override { return "MoreGamesView"; }
};

} // namespace game
