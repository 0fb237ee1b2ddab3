// The logo screen.
#include "game/frame/LogoView.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/VexoScreenManager.h"

using namespace lark;

namespace game {

LogoView* LogoView::create()
{
    return createAndInit<LogoView>();
}

void LogoView::onRun()
{
    Size win = Director::getInstance()->getWinSize();
    // A missing logo picture does not stop the start-up: the switch below is set up outside this
    // block and still leads to home.
    if (Sprite* logo = Sprite::create("logo.png")) {
        logo->setScale(VexoScreenManager::getScreenBigScale(768.0f, 1024.0f));
        logo->setPosition(win.width * 0.5f, win.height * 0.5f);
        addChild(logo);
    }
    // The lambda captures nothing and fetches the screen manager only when the half second is
    // over. Passing true goes through the loading screen; launch passes false for the logo itself.
    runAction(Sequence::create(DelayTime::create(kHomeDelay), CallFunc::create([] {
                                   VexoScreenManager::getInstance()->changeScene(SCENE_HOME, true);
                               })));
}

} // namespace game
