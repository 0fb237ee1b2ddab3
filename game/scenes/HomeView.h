// The title screen of the home scene; its start button leads to the map.
// Only its shell exists so far: an empty view of its scene.
#pragma once

#include "game/frame/VexoBaseView.h"

namespace game {

class HomeView : public VexoBaseView {
public:
    static HomeView* create();
    void onRun() override;
    const char* getTypeName() const override { return "HomeView"; }
};

} // namespace game
