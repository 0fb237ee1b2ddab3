// The privacy consent panel of the first launch, on VexoMainLayer: agree stores the
// consent and goes on to the logo, disagree ends the app, the link opens the policy
// text. It takes every touch, and answers none during its pop-in.
#pragma once

#include "game/frame/VexoBaseView.h"

namespace game {

class YinSiView : public VexoBaseView {
public:
    static constexpr const char* kConsentKey = "yinsi_agree";
    static constexpr float kLogoDelay = 0.2f;

    static YinSiView* create();
    void onRun() override;
    bool onTouchBegan(lark::Touch* touch, lark::Event* event) override;
    const char* getTypeName() const override { return "YinSiView"; }

private:
    // Set when the pop-in has ended; touches count only from then on.
    bool _ready = false;
};

} // namespace game
