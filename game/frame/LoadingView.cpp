// The loading screen's picture and its sound preloads.
#include "game/frame/LoadingView.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoSoundManager.h"

using namespace lark;

namespace game {

LoadingView* LoadingView::create()
{
    return createAndInit<LoadingView>();
}

// Called from the base view's init(). The layout is taken from the window size, so it needs no
// parent.
void LoadingView::onRun()
{
    Size win = Director::getInstance()->getWinSize();
    // Without the picture the view stays empty, but the preload below still runs.
    if (Sprite* picture = Sprite::create("loading.png")) {
        picture->setPosition(win.width * 0.5f, win.height * 0.5f);
        picture->setScale(VexoScreenManager::getScreenBigScale(768.0f, 1024.0f));
        addChild(picture);
    }
    // Every loading screen preloads again; an effect already loaded stays as it is.
    runAction(Sequence::create(DelayTime::create(kPreloadDelay), CallFunc::create([] {
                                   // The lambda captures nothing, so it does not depend on this
                                   // view; the sound manager is fetched only once the delay of 0.1
                                   // seconds is over.
                                   VexoSoundManager* sound = VexoSoundManager::getInstance();
                                   for (const char* file : {"click_btn.mp3", "lingling.mp3", "shua.mp3", "tumo.mp3",
                                                            "xiangji.mp3", "xingxing.mp3"}) {
                                       sound->onPreloadEffect(file);
                                   }
                               })));
}

} // namespace game
