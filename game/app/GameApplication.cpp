// Launch, background and foreground; the start-up hook; the reset between runs.
#include "game/app/GameApplication.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/services/JavaBridge.h"
#include "engine/services/SettingsStore.h"
#include "game/app/GameRoot.h"
#include "game/frame/VexoMain.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoSingletons.h"
#include "game/platform/VexoSDKManager.h"
#include "game/publisher/YinSiView.h"

using namespace lark;

namespace game {

bool GameApplication::applicationDidFinishLaunching()
{
    // Everything the frame is to switch to, open and ask for, before any of it is made.
    GameRoot::install();

    // The engine has no separate drawing view to create: the window comes with the
    // director, and its geometry is set before launch.
    Director* director = Director::getInstance();
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0f / 60.0f);

    JavaBridge::setEventHandler(&VexoSDKManager::onJavaEvent);

    static VexoMain main; // made once, owns nothing
    main.onRun();

    if (SettingsStore::getInstance().getBoolForKey(kConsentKey, false)) {
        VexoSDKManager::showSplash();
        VexoScreenManager::getInstance()->changeScene(SCENE_LOGO, false);
    } else {
        // The consent panel goes on to the logo itself; no splash before consent.
        VexoMainLayer::getInstance()->addUINode(YinSiView::create());
    }
    return true;
}

void GameApplication::applicationDidEnterBackground()
{
    Director::getInstance()->stopAnimation();
}

void GameApplication::applicationWillEnterForeground()
{
    Director::getInstance()->startAnimation();
}

void resetGameForNewRun()
{
    JavaBridge::setEventHandler({});
    // The last made first: whatever was built on an instance goes before it.
    VexoSingletons::destroyAll();
}

} // namespace game

extern "C" LARK_GAME_EXPORT void lark_game_main()
{
    lark::log("main: lark_game_main");
    // The application object takes the process-wide slot, deleting any earlier one.
    new game::GameApplication();
}
