// The step completion panel and its balloon burst.
#include "game/state/StepEndView.h"

#include <cstdlib>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoSoundManager.h"

using namespace lark;

namespace game {

// Fills the completion panel with balloons and plays one sound as it is built, then claims each
// touch it is offered. The balloon burst is static and works on the parent it is given, so other
// code can use it without the panel. Each balloon carries its own action sequence and needs no
// later call to remove it.
StepEndView* StepEndView::create()
{
    return lark::createAndInit<StepEndView>();
}

void StepEndView::onRun()
{
    addBalloons(this);
    VexoSoundManager::getInstance()->onPlayEffect("hecai.mp3");
}

bool StepEndView::onTouchBegan(Touch*, Event*)
{
    return true;
}

void StepEndView::addBalloons(Node* parent)
{
    if (parent == nullptr) {
        return;
    }
    const Size win = Director::getInstance()->getWinSize();
    const float scale = 2.0f * VexoScreenManager::getScreenSmallScale(768.0f, 1024.0f);
    for (int i = 0; i < kBalloonCount; ++i) {
        const int k = i % 4 + 1;
        Sprite* balloon = Sprite::create("common/qiu" + std::to_string(k) + ".png");
        if (balloon == nullptr) {
            continue;
        }
        parent->addChild(balloon);
        balloon->setScale(scale);
        // Needs the scale set above: the scaled half height puts the balloon just below the bottom
        // edge.
        const float halfHeight = balloon->getContentSize().height * 0.5f * balloon->getScaleY();
        const Vec2 start(win.width / 5.0f * static_cast<float>(k), -halfHeight);
        balloon->setPosition(start);
        // One of 1.0, 1.1, ... 2.9 s, drawn for each balloon.
        const float duration = static_cast<float>(std::rand() % 20 + 10) / 10.0f;
        // The half height cancels out, so the rise ends at y = win.height. With i = 5, k is 2: x
        // is two fifths of the width, after the late delay.
        FiniteTimeAction* rise = MoveTo::create(duration, Vec2(start.x, start.y + win.height + halfHeight));
        balloon->runAction(i < 4 ? Sequence::create(rise, RemoveSelf::create())
                                 : Sequence::create(DelayTime::create(kLateBalloonDelay), rise, RemoveSelf::create()));
    }
}

} // namespace game
