// The more-games button of the main button bar: the home screen's button, smaller
// and without the pulse. Only its shell exists so far.
#pragma once

#include "game/publisher/MoreGamesView.h"

namespace game {

class MoreGamesBtnView : public MoreGamesView {
public:
    static MoreGamesBtnView* create();
    void onRun() override;
    const char* getTypeName() const override { return "MoreGamesBtnView"; }
};

} // namespace game
