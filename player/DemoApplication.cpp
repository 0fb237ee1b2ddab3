// Launch, background and foreground of the demo.
#include "player/DemoApplication.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "player/DemoScene.h"

namespace lark::player {

bool DemoApplication::applicationDidFinishLaunching()
{
    Director* director = Director::getInstance();
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);
    // As in the game: the layout names particle files without their folder.
    FileUtils::getInstance().addSearchPath("particle");
    DemoScene* scene = DemoScene::create();
    if (scene == nullptr) {
        log("demo: the demo scene could not be built");
        return false;
    }
    director->runWithScene(scene);
    log("demo launched");
    return true;
}

void DemoApplication::applicationDidEnterBackground()
{
    Director::getInstance()->stopAnimation();
    log("demo background");
}

void DemoApplication::applicationWillEnterForeground()
{
    Director::getInstance()->startAnimation();
    log("demo foreground");
}

} // namespace lark::player
