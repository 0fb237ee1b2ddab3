// The six trophy records (won or not, where each stands on the shelf) and the number
// of a newly won trophy waiting to be announced, which holds back scene switches.
#pragma once

#include <cstdint>
#include <vector>

namespace game {

struct TROPHY_TYPE {
    std::int32_t id = 0;
    std::int32_t x = 0; // x = y = 0: never placed on the shelf
    std::int32_t y = 0;
    bool open = false;
};

class TrophyManager {
public:
    static constexpr int kTrophyCount = 6;

    static TrophyManager* getInstance();
    static void destroyInstance();

    // A copy of the record; { id, 0, 0, false } when there is none.
    TROPHY_TYPE getTrophy(int id) const;
    // Stores the position and writes all progress at once.
    void changeTrophyPosition(int id, int x, int y);
    // With a newly won trophy pending: puts the trophy notice on the effect layer and
    // answers true. Otherwise false.
    bool getIsNewOpenTrophy();

    std::int32_t getNewOpenTrophy() const { return _newOpenTrophy; }
    void setNewOpenTrophy(std::int32_t id) { _newOpenTrophy = id; }

    std::vector<TROPHY_TYPE>& getTrophyList() { return _trophies; }

private:
    TrophyManager();

    std::vector<TROPHY_TYPE> _trophies;
    std::int32_t _newOpenTrophy = 0;
};

} // namespace game
