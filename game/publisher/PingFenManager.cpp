// The map-entry count and the decision to show the rating prompt.
#include "game/publisher/PingFenManager.h"

#include "engine/services/SettingsStore.h"
#include "game/frame/VexoSingletons.h"
#include "game/frame/VexoUiLayer.h"
#include "game/publisher/PingFenView.h"

namespace game {

namespace {
PingFenManager* gRating = nullptr;
}

PingFenManager* PingFenManager::getInstance()
{
    if (gRating == nullptr) {
        gRating = new PingFenManager();
        VexoSingletons::add("PingFenManager", &PingFenManager::destroyInstance);
    }
    return gRating;
}

void PingFenManager::destroyInstance()
{
    delete gRating;
    gRating = nullptr;
}

bool PingFenManager::check_add_pingfen()
{
    const std::int32_t seen = _mapEntries++;
    if (seen <= 1) {
        return false;
    }
    // The count starts again whether or not the prompt can show: a player who has
    // rated is asked nothing, and one who has not is asked three entries later.
    _mapEntries = 0;
    if (lark::SettingsStore::getInstance().getBoolForKey(kRatedKey, false)) {
        return false;
    }
    VexoUiLayer* layer = VexoUiLayer::getInstance();
    PingFenView* prompt = PingFenView::create();
    if (layer == nullptr || prompt == nullptr) {
        return false;
    }
    layer->addChild(prompt);
    return true;
}

} // namespace game
