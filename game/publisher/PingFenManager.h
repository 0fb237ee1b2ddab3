// The rating prompt's counter of map entries: every third entry of a run brings the
// prompt up, until the player has once agreed to rate ("has_pingfen" in the settings
// store). The counter lives for the process and is not saved.
#pragma once

#include <cstdint>

namespace game {

class PingFenManager {
public:
    // Written true by the prompt's "queren"; never written false.
    static constexpr const char* kRatedKey = "has_pingfen";

    static PingFenManager* getInstance();
    static void destroyInstance();

    // Called on every entry to the map; answers whether the prompt was shown. The
    // prompt goes onto VexoUiLayer with a plain add.
    bool check_add_pingfen();

private:
    PingFenManager() = default;

    std::int32_t _mapEntries = 0;
};

} // namespace game
