// The feedback effects: the scale pulse and the dress-up burst with its chime.
#include "game/interaction/VexoEffectManager.h"

#include <cstdlib>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Node.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/frame/VexoSingletons.h"
#include "game/frame/VexoSoundManager.h"

using namespace lark;

namespace game {

namespace {

VexoEffectManager* gEffects = nullptr;

constexpr float kPulseFactor = 1.2f;
constexpr float kPulseHalfTime = 0.2f;
constexpr float kCallbackDelay = 0.4f;
constexpr int kDressUpBursts = 3;
constexpr const char* kDressUpSound = "lingling.mp3";

} // namespace

VexoEffectManager* VexoEffectManager::getInstance()
{
    if (gEffects == nullptr) {
        gEffects = new VexoEffectManager();
        VexoSingletons::add("VexoEffectManager", &VexoEffectManager::destroyInstance);
    }
    return gEffects;
}

void VexoEffectManager::destroyInstance()
{
    delete gEffects;
    gEffects = nullptr;
}

void VexoEffectManager::playBigToSmall(Node* node, std::function<void()> callback)
{
    if (node == nullptr) {
        return;
    }
    // Each axis keeps its own scale, so a stretched node pulses without losing its shape.
    const float sx = node->getScaleX();
    const float sy = node->getScaleY();
    node->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(kPulseHalfTime, sx * kPulseFactor,
                                                                         sy * kPulseFactor)),
                                     EaseBackOut::create(ScaleTo::create(kPulseHalfTime, sx, sy))));
    if (callback) {
        // On the node, so that a node taken away before the end takes its callback along.
        node->runAction(Sequence::create(DelayTime::create(kCallbackDelay), CallFunc::create(std::move(callback))));
    }
}

void VexoEffectManager::addDressUpPar(Node* node)
{
    if (node == nullptr) {
        return;
    }
    const std::string file = "sanhua" + std::to_string(std::rand() % kDressUpBursts + 1) + ".plist";
    if (VexoEffectLayer* layer = VexoEffectLayer::getInstance()) {
        layer->addParticle(file, node);
    }
    VexoSoundManager::getInstance()->onPlayEffect(kDressUpSound);
}

} // namespace game
