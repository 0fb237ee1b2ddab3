// The progress records of the six map steps (open flags), persisted by
// VexoLocalManager. The map view itself never consults them.
#pragma once

#include <cstdint>
#include <vector>

namespace game {

struct MAP_TYPE {
    std::int32_t id = 0;
    bool open = false;
};

class MapManager {
public:
    static constexpr int kStepCount = 6;

    static MapManager* getInstance();
    static void destroyInstance();

    // A copy of the record with that id; { id, false } when there is none.
    MAP_TYPE getMap(int id) const;
    // The records in id order, for persistence.
    std::vector<MAP_TYPE>& getMapList() { return _maps; }

private:
    MapManager();

    std::vector<MAP_TYPE> _maps;
};

} // namespace game
