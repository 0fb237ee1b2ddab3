// The notice of a newly won trophy, on the effect layer: the trophy springs up under a
// turning light with confetti and a cheer, and 4 s later the trophy shelf opens. It
// clears the pending number at once and claims no touches, so the screen below stays
// usable while it is up.
#pragma once

#include "game/frame/VexoBaseView.h"

namespace game {

class TrophyOpenView : public VexoBaseView {
public:
    static constexpr const char* kLayoutFile = "jiangbei_open.csb";
    static constexpr const char* kTrophyName = "jiangbei";
    static constexpr const char* kLightName = "guang";
    static constexpr float kGrowTime = 0.5f;
    static constexpr float kPulseTime = 0.5f;
    static constexpr float kTurnTime = 1.0f;
    static constexpr float kShelfDelay = 4.0f;

    static TrophyOpenView* create();
    void onRun() override;
    const char* getTypeName() const override { return "TrophyOpenView"; }

    // The newly won trophy grows in with confetti, then the light shows and the trophy
    // pulses for ever.
    void onJiangBei();
};

} // namespace game
