// The map scene: the route with six steps, the trophy cabinet and drifting clouds;
// tapping a step starts its play scene.
// Only its shell exists so far: an empty view of its scene.
#pragma once

#include "engine/base/Geometry.h"
#include "game/frame/VexoBaseView.h"

namespace game {

class MapView : public VexoBaseView {
public:
    static MapView* create();
    void onRun() override;
    const char* getTypeName() const override { return "MapView"; }

private:
    lark::Vec2 _cloudStart1;
    lark::Vec2 _cloudStart2;
    lark::Vec2 _cloudStart3;
};

} // namespace game
