// The exit panel opened by the back key on the root scene: promoted apps, a button
// that ends the app and a close button.
// Only its shell exists so far: an empty view of its scene.
#pragma once

#include "game/frame/SUIView.h"

namespace game {

class TuiChuView : public SUIView {
public:
    static TuiChuView* create();
    void onRun() override;
    const char* getTypeName() const override { return "TuiChuView"; }
};

} // namespace game
