// Blend mode "clear": every footprint moves the pixels it covers 40 % of the way
// towards the source picture, so overlapping footprints act more strongly.
#pragma once

#include "game/interaction/VexoDrawImageManager.h"

namespace game {

class VexoDrawClearManager : public VexoDrawImageManager {
protected:
    VexoDrawClearManager() = default;

    // One pass per footprint, in order, over the checked pictures.
    void applyClear();
};

} // namespace game
