// The collection-card records.
#include "game/state/CollectionManager.h"

#include "game/frame/VexoSingletons.h"

namespace game {

namespace {
// Holds the single, lazily created list of card records, built closed with ids from 1 and looked
// up by id.
CollectionManager* gCards = nullptr;
}

CollectionManager::CollectionManager()
{
    for (int id = 1; id <= kCardCount; ++id) {
        // The value grows by 100 per card: 5 for id 1, 105 for id 2, 1105 for id 12.
        _cards.push_back({id, 5 + 100 * (id - 1), false});
    }
}

CollectionManager* CollectionManager::getInstance()
{
    if (gCards == nullptr) {
        gCards = new CollectionManager();
        VexoSingletons::add("CollectionManager", &CollectionManager::destroyInstance);
    }
    return gCards;
}

void CollectionManager::destroyInstance()
{
    delete gCards;
    gCards = nullptr;
}

COLLECTION_TYPE CollectionManager::getCollect(int id) const
{
    for (const COLLECTION_TYPE& card : _cards) {
        if (card.id == id) {
            return card;
        }
    }
    // An unknown id reads as a closed card.
    return {};
}

} // namespace game
