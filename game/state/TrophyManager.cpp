// The trophy records and the pending trophy notice.
#include "game/state/TrophyManager.h"

#include "game/frame/VexoEffectLayer.h"
#include "game/frame/VexoSingletons.h"
#include "game/state/TrophyOpenView.h"
#include "game/state/VexoLocalManager.h"

namespace game {

namespace {
TrophyManager* gTrophies = nullptr;
}

TrophyManager::TrophyManager()
{
    for (int id = 1; id <= kTrophyCount; ++id) {
        _trophies.push_back({id, 0, 0, false});
    }
}

TrophyManager* TrophyManager::getInstance()
{
    if (gTrophies == nullptr) {
        gTrophies = new TrophyManager();
        VexoSingletons::add("TrophyManager", &TrophyManager::destroyInstance);
    }
    return gTrophies;
}

void TrophyManager::destroyInstance()
{
    delete gTrophies;
    gTrophies = nullptr;
}

TROPHY_TYPE TrophyManager::getTrophy(int id) const
{
    for (const TROPHY_TYPE& trophy : _trophies) {
        if (trophy.id == id) {
            return trophy;
        }
    }
    return {id, 0, 0, false};
}

void TrophyManager::changeTrophyPosition(int id, int x, int y)
{
    for (TROPHY_TYPE& trophy : _trophies) {
        if (trophy.id == id) {
            trophy.x = x;
            trophy.y = y;
        }
    }
    VexoLocalManager::getInstance()->onWriteLocal();
}

bool TrophyManager::getIsNewOpenTrophy()
{
    if (_newOpenTrophy < 1) {
        return false;
    }
    VexoEffectLayer* layer = VexoEffectLayer::getInstance();
    if (TrophyOpenView* notice = TrophyOpenView::create(); notice != nullptr && layer != nullptr) {
        // The refused switch did not clear the effect layer: a guide hand of the scene
        // may still point at something there. The notice goes over it, under the
        // loading view of the switch it leads to.
        layer->addChild(notice, VexoEffectLayer::kHeadDepth + 1);
    }
    return true;
}

} // namespace game
