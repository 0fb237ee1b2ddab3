// The feedback effects.
#include "game/interaction/VexoEffectManager.h"

namespace game {

namespace {
VexoEffectManager* gEffects = nullptr;
}

VexoEffectManager* VexoEffectManager::getInstance()
{
    if (gEffects == nullptr) {
        gEffects = new VexoEffectManager();
    }
    return gEffects;
}

void VexoEffectManager::destroyInstance()
{
    delete gEffects;
    gEffects = nullptr;
}

void VexoEffectManager::playBigToSmall(lark::Node*, std::function<void()>)
{
    // TODO(effects): the pulse and the delayed callback.
}

void VexoEffectManager::addDressUpPar(lark::Node*)
{
    // TODO(effects): "sanhua1..3.plist" on the node and "lingling.mp3".
}

} // namespace game
