// The small privacy-policy button of the home screen.
// Only its shell exists so far: an empty view of its scene.
#pragma once

#include "game/frame/VexoBaseView.h"

namespace game {

class YinSiZhengCeShuPingView : public VexoBaseView {
public:
    static YinSiZhengCeShuPingView* create();
    void onRun() override;
    const char* getTypeName() const override { return "YinSiZhengCeShuPingView"; }
};

} // namespace game
