// The twelve collection-card records (open or not), persisted by VexoLocalManager.
// No play step opens a card: the flags come only from the settings store.
#pragma once

#include <cstdint>
#include <vector>

namespace game {

struct COLLECTION_TYPE {
    std::int32_t id = 0;
    std::int32_t value = 0; // 5 + 100 × (id − 1); not read by the game
    bool open = false;
};

class CollectionManager {
public:
    static constexpr int kCardCount = 12;

    static CollectionManager* getInstance();
    static void destroyInstance();

    // A copy of the record; all zero when there is none.
    COLLECTION_TYPE getCollect(int id) const;
    // Called when an item is used; opens nothing.
    void onOpenCollect() {}

    std::vector<COLLECTION_TYPE>& getCollectList() { return _cards; }

private:
    CollectionManager();

    std::vector<COLLECTION_TYPE> _cards;
};

} // namespace game
