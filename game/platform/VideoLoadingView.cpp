// The reward video's spinner panel.
#include "game/platform/VideoLoadingView.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/VexoScreenManager.h"

using namespace lark;

namespace game {

// Builds a panel that blocks input: onRun lays down the gray backdrop and then the turning ring,
// while onTouchBegan claims each touch even when the ring could not be made.
VideoLoadingView* VideoLoadingView::create()
{
    return createAndInit<VideoLoadingView>();
}

void VideoLoadingView::onRun()
{
    addGrayLayer();
    Sprite* spinner = Sprite::create(kSpinnerPicture);
    if (spinner == nullptr) {
        return; // the texture cache has said which picture is missing; the panel still blocks
    }
    const Size win = Director::getInstance()->getWinSize();
    spinner->setPosition(win.width * 0.5f, win.height * 0.5f);
    spinner->setScale(VexoScreenManager::getScreenBigScale680_1024());
    addChild(spinner);
    // Both angles are absolute, so one turn takes two steps of kHalfTurnSeconds; the ring is set
    // back to 0 after 360 so that each pass starts from the same angle.
    spinner->runAction(RepeatForever::create(Sequence::create(RotateTo::create(kHalfTurnSeconds, 180.0f),
                                                              RotateTo::create(kHalfTurnSeconds, 360.0f),
                                                              CallFuncN::create([](Node* ring) { ring->setRotation(0.0f); }))));
}

bool VideoLoadingView::onTouchBegan(Touch*, Event*)
{
    return true;
}

} // namespace game
