// The logo screen: the logo picture covering the window, and the switch to the home
// scene through the loading screen half a second later.
#pragma once

#include "game/frame/VexoBaseView.h"

namespace game {

class LogoView : public VexoBaseView {
public:
    static constexpr float kHomeDelay = 0.5f;

    static LogoView* create();
    void onRun() override;
    const char* getTypeName() const override { return "LogoView"; }
};

} // namespace game
