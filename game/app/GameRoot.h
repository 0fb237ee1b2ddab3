// The composition root: the one place that knows every scene, panel and manager of
// the game. At start-up it hands the frame what the frame cannot know from below:
// the scene table, the services of the platform bridge and the state store, the
// panels of the button bar, the exit panel of the back key and the privacy-policy
// panel of the platform bridge.
#pragma once

#include "game/frame/VexoSceneTable.h"

namespace game {

class GameRoot {
public:
    // Wires the whole game into the frame; again after the reset between runs, which
    // drops the wiring with the singletons. Installing twice replaces the first.
    static void install();
    // One row per scene of the game.
    static VexoSceneTable makeSceneTable();
};

} // namespace game
