// The picture that covers a scene switch. It preloads the common sound effects
// shortly after it appears and claims no touches. The switcher runs the loading
// sequence on it and it removes itself at the end.
#pragma once

#include "game/frame/VexoBaseView.h"

namespace game {

class LoadingView : public VexoBaseView {
public:
    static constexpr float kPreloadDelay = 0.1f;

    static LoadingView* create();
    void onRun() override;
    const char* getTypeName() const override { return "LoadingView"; }
};

} // namespace game
