// The application object the player launches until the game's own start-up exists:
// it shows the demo scene and turns background and foreground into stopping and
// restarting the engine's frame loop.
#pragma once

#include "engine/core/Application.h"

namespace lark::player {

class DemoApplication : public Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

} // namespace lark::player
