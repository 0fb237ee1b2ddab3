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
    // or, after a kill part way, the one before it.
    void onWriteLocal();

    // prefix + id in decimal + suffix: ("map", 1, "_open") is "map1_open".
    static std::string makeKey(const char* prefix, int id, const char* suffix);

private:
    VexoLocalManager() = default;
};

} // namespace game
