// The more-games button of the main button bar: the home screen's button at 0.72 of
// its size, without the pulse.
#pragma once

#include "game/publisher/MoreGamesView.h"

namespace game {

class MoreGamesBtnView : public MoreGamesView {
public:
    static constexpr const char* kBarLayoutFile = "moregames/moregames_btn.csb";
    static constexpr float kBarScale = 0.72f;

    static MoreGamesBtnView* create();
    void onRun() override;
    const char* getTypeName() const override { return "MoreGamesBtnView"; }
};

} // namespace game
