// The rating prompt's counter of map entries. Only the check exists so far, and it
// shows nothing.
#pragma once

#include <cstdint>

namespace game {

class PingFenManager {
public:
    static PingFenManager* getInstance();
    static void destroyInstance();

    // Called on every entry to the map; answers whether the prompt was shown.
    bool check_add_pingfen();

private:
    PingFenManager() = default;

    std::int32_t _mapEntries = 0;
};

} // namespace game
