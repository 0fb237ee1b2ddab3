// The card album opened by the button bar's collect button, on VexoUiLayer.
// Only its shell exists so far: an empty view of its scene.
#pragma once

#include "game/frame/VexoBaseView.h"

namespace game {

class CollectionView : public VexoBaseView {
public:
    static CollectionView* create();
    void onRun() override;
    const char* getTypeName() const override { return "CollectionView"; }
};

} // namespace game
