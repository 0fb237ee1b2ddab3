// Blend mode "cover", a soft round brush: a pixel at distance d from a footprint's
// centre moves towards the source by t = (radius − d) / radius, once per footprint.
#pragma once

#include "game/interaction/VexoDrawClearManager.h"

namespace game {

class VexoDrawCoverManager : public VexoDrawClearManager {
protected:
    VexoDrawCoverManager() = default;

    // One pass per footprint, in order, over the checked pictures.
    void applyCover();
};

} // namespace game
