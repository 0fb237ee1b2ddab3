// Blend mode "copy": the source pixels replace the covered ones. Copying is
// idempotent, so however the footprints of a segment overlap, the result is their
// union copied once: each touched pixel is written once per segment.
#pragma once

#include <vector>

#include "game/interaction/VexoDrawCoverManager.h"

namespace game {

class VexoDrawCopyManager : public VexoDrawCoverManager {
protected:
    VexoDrawCopyManager() = default;

    // Copies the union of the footprints over the checked pictures.
    void applyCopy();

private:
    // The union of the footprints, one run of columns per picture row, into
    // `_spanFirst` / `_spanLast` (indexed by y − `_spanLowY`). It stands for the union
    // only when each row's footprints join into one run; false when they may not.
    bool buildUnion();

    std::vector<const DrawRect*> _bands;
    std::vector<const DrawRect*> _circles;
    std::vector<int> _spanFirst;
    std::vector<int> _spanLast;
    int _spanLowY = 1;
};

} // namespace game
