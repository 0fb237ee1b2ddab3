// The trophy shelf: won trophies stand where the player dragged them.
// Only its shell exists so far: an empty view of its scene.
#pragma once

#include "engine/base/Geometry.h"
#include "game/frame/VexoBaseView.h"

namespace game {

class TrophyView : public VexoBaseView {
public:
    static TrophyView* create();
    void onRun() override;
    const char* getTypeName() const override { return "TrophyView"; }

private:
    lark::Vec2 _touchStart;
    lark::Vec2 _touchLast;
};

} // namespace game
