// The six map-step records.
#include "game/state/MapManager.h"

#include "game/frame/VexoSingletons.h"

namespace game {

namespace {
// Holds the single, lazily created list of map-step records, numbered from 1 with their flag off,
// and hands out copies by id.
MapManager* gMaps = nullptr;
}

MapManager::MapManager()
{
    for (int id = 1; id <= kStepCount; ++id) {
        _maps.push_back({id, false});
    }
}

MapManager* MapManager::getInstance()
{
    if (gMaps == nullptr) {
        gMaps = new MapManager();
        VexoSingletons::add("MapManager", &MapManager::destroyInstance);
    }
    return gMaps;
}

void MapManager::destroyInstance()
{
    delete gMaps;
    gMaps = nullptr;
}

MAP_TYPE MapManager::getMap(int id) const
{
    for (const MAP_TYPE& map : _maps) {
        if (map.id == id) {
            return map;
        }
    }
    // An unknown id is echoed with the flag off: getMap(-1) gives {-1, false}.
    return {id, false};
}

} // namespace game
