// Copies the persisted part of the game state between memory and the settings store:
// coins, a counter, the map figure's position and the map value of VexoData, and the
// per-item records of the map, collection and trophy managers. Read all, write all.
#pragma once

#include <string>

namespace game {

class VexoLocalManager {
public:
    static VexoLocalManager* getInstance();
    static void destroyInstance();

    void onReadLocal();
    // Every value in one batch of the settings store: the file holds the whole save
    // or, after a kill part way, the one before it. The answer says whether the save
    // reached the file (false for a store that works from memory or takes no writes);
    // the values hold in memory for the run either way, and the game goes on alike.
    bool onWriteLocal();

    // prefix + id in decimal + suffix: ("map", 1, "_open") is "map1_open".
    static std::string makeKey(const char* prefix, int id, const char* suffix);

private:
    VexoLocalManager() = default;
};

} // namespace game
