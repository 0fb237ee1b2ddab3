// Reading and writing the persisted progress.
#include "game/state/VexoLocalManager.h"

#include <string>

namespace game {

namespace {
VexoLocalManager* gLocal = nullptr;
}

VexoLocalManager* VexoLocalManager::getInstance()
{
    if (gLocal == nullptr) {
        gLocal = new VexoLocalManager();
    }
    return gLocal;
}

void VexoLocalManager::destroyInstance()
{
    delete gLocal;
    gLocal = nullptr;
}

std::string VexoLocalManager::makeKey(const char* prefix, int id, const char* suffix)
{
    return std::string(prefix) + std::to_string(id) + suffix;
}

void VexoLocalManager::onReadLocal()
{
    // TODO(persistence): read "coin", "rewardVideoStepNum", "map_role_x", "map_role_y",
    // "map" and the map, collection and trophy records; built in the next step.
}

void VexoLocalManager::onWriteLocal()
{
    // TODO(persistence): write the same keys back; built in the next step.
}

} // namespace game
