// The application object the engine launches, and the native start-up hook that
// makes it. Launch: the composition root's wiring, frame interval, VexoMain, then the
// consent panel or the logo.
// Background and foreground only stop and restart the frame loop.
#pragma once

#include "engine/core/Application.h"

#define LARK_GAME_EXPORT __attribute__((visibility("default")))

namespace game {

// What the game asks of the drawing surface before the window exists.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

class GameApplication : public lark::Application {
public:
    static constexpr const char* kConsentKey = "yinsi_agree";

    GameApplication() = default;

    static GLContextAttrs initGLContextAttrs() { return {}; }

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

// Drops every game singleton (layers, managers, the state store) and the root's
// wiring, so that the next launch starts from nothing: for a player that starts a new
// run, and for tests. The director is the caller's to reset.
void resetGameForNewRun();

} // namespace game

// The native start-up hook: the platform calls it once, before anything else. It
// makes the application object, which takes the process-wide slot.
extern "C" LARK_GAME_EXPORT void lark_game_main();
