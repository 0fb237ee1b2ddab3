// The trophy notice's build, its reveal and its way to the shelf.
#include "game/state/TrophyOpenView.h"

#include "engine/actions/Actions.h"
#include "engine/nodes/ParticleSystem.h"
#include "game/frame/VexoReaderManager.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoSoundManager.h"
#include "game/state/TrophyManager.h"

using namespace lark;

namespace game {

namespace {

// Builds the notice over a gray layer, reveals the trophy whose number is pending in
// TrophyManager, and switches to the shelf after a delay. The reveal reads the pending number, so
// it must run before onRun resets it; the reset in turn must come before the switch, which a
// pending number would hold back. Without a matching trophy there is no reveal, but the number is
// still cleared and the switch still follows.
constexpr float kDesignWidth = 768.0f;
constexpr float kDesignHeight = 1024.0f;

FiniteTimeAction* backOutScale(float duration, float scale)
{
    return EaseBackOut::create(ScaleTo::create(duration, scale));
}

} // namespace

TrophyOpenView* TrophyOpenView::create()
{
    return createAndInit<TrophyOpenView>();
}

void TrophyOpenView::onRun()
{
    addGrayLayer();
    addUINodeFromStudio(kLayoutFile, ALIGN_CENTER, SCALE_FIT, kDesignWidth, kDesignHeight);
    Node* light = getUINode() != nullptr ? getUINode()->getChildByName(kLightName) : nullptr;
    if (light != nullptr) {
        // Hidden until the trophy has grown in; onJiangBei shows it again. It turns meanwhile,
        // half a turn per second, and the reset to 0 lets each round start from the same angle.
        light->setVisible(false);
        light->runAction(RepeatForever::create(Sequence::create(RotateTo::create(kTurnTime, 180.0f),
                                                                RotateTo::create(kTurnTime, 360.0f),
                                                                CallFunc::create([light] { light->setRotation(0.0f); }))));
    }
    onJiangBei();
    // From here on switches go through again: the notice is the announcement.
    TrophyManager::getInstance()->setNewOpenTrophy(0);

    VexoSoundManager::getInstance()->onPlayEffect("hecai.mp3");
    runAction(Sequence::create(DelayTime::create(kShelfDelay), CallFunc::create([this] {
                                   // The switch clears the effect layer, this panel with it.
                                   RefPtr<TrophyOpenView> hold(this);
                                   // The hold keeps this view alive through the switch, so that
                                   // removeFromParent below still has a valid object when the
                                   // switch has already taken the panel out.
                                   VexoScreenManager::getInstance()->changeScene(SCENE_TROPHY, true);
                                   removeFromParent();
                               })));
}

void TrophyOpenView::onJiangBei()
{
    Node* ui = getUINode();
    if (ui == nullptr) {
        return;
    }
    const int newlyWon = TrophyManager::getInstance()->getNewOpenTrophy();
    Node* trophy = nullptr;
    for (Node* child : ui->getChildren()) {
        // The trophies share one name, so the tag tells which one was won.
        if (child->getName() == kTrophyName && child->getTag() == newlyWon) {
            trophy = child;
            break;
        }
    }
    if (trophy == nullptr) {
        return;
    }
    trophy->setVisible(true);
    VexoSoundManager::getInstance()->onPlayEffect("sanhua.mp3");
    if (ParticleSystem* confetti = ParticleSystem::create("sanhua1.plist")) {
        confetti->setPosition(trophy->getPosition());
        ui->addChild(confetti);
    }
    trophy->setScale(0.0f);
    // The pulse starts only after the growth ends, so two scale actions never compete. It then
    // swings between 1.2 and 0.8, one second per round.
    trophy->runAction(Sequence::create(backOutScale(kGrowTime, 1.0f), CallFunc::create(whileAlive(ui, [ui, trophy] {
                                           if (Node* light = ui->getChildByName(kLightName)) {
                                               light->setVisible(true);
                                           }
                                           trophy->runAction(RepeatForever::create(Sequence::create(
                                               backOutScale(kPulseTime, 1.2f), backOutScale(kPulseTime, 0.8f))));
                                       }))));
}

} // namespace game
