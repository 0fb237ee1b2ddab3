// Reading and writing the persisted progress, key by key, in a fixed order: the
// values of VexoData, then the map, collection and trophy records in record order.
// All progress is written as one save.
#include "game/state/VexoLocalManager.h"

#include <string>

#include "engine/services/SettingsStore.h"
#include "game/frame/VexoSingletons.h"
#include "game/state/CollectionManager.h"
#include "game/state/MapManager.h"
#include "game/state/TrophyManager.h"
#include "game/state/VexoData.h"

namespace game {

namespace {

VexoLocalManager* gLocal = nullptr;

constexpr const char* kCoinKey = "coin";
constexpr const char* kRewardVideoStepKey = "rewardVideoStepNum";
constexpr const char* kMapRoleXKey = "map_role_x";
constexpr const char* kMapRoleYKey = "map_role_y";
constexpr const char* kMapKey = "map";
constexpr const char* kOpenSuffix = "_open";
constexpr const char* kCollectionPrefix = "collection";
constexpr const char* kTrophyPrefix = "trophy";
// The first map step is open on every read; its stored flag is never consulted.
constexpr int kAlwaysOpenStep = 1;

} // namespace

VexoLocalManager* VexoLocalManager::getInstance()
{
    if (gLocal == nullptr) {
        gLocal = new VexoLocalManager();
        VexoSingletons::add("VexoLocalManager", &VexoLocalManager::destroyInstance);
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
    lark::SettingsStore& store = lark::SettingsStore::getInstance();
    VexoData* data = VexoData::getInstance();
    data->setCoinNum(store.getIntegerForKey(kCoinKey, 0));
    data->setRewardVideoStepNum(store.getIntegerForKey(kRewardVideoStepKey, 0));
    data->setMapRoleX(store.getFloatForKey(kMapRoleXKey, 0.0f));
    data->setMapRoleY(store.getFloatForKey(kMapRoleYKey, 0.0f));
    data->setMap(store.getIntegerForKey(kMapKey, 0));

    for (MAP_TYPE& step : MapManager::getInstance()->getMapList()) {
        step.open = step.id == kAlwaysOpenStep || store.getBoolForKey(makeKey(kMapKey, step.id, kOpenSuffix), false);
    }
    for (COLLECTION_TYPE& card : CollectionManager::getInstance()->getCollectList()) {
        card.open = store.getBoolForKey(makeKey(kCollectionPrefix, card.id, kOpenSuffix), false);
    }
    for (TROPHY_TYPE& trophy : TrophyManager::getInstance()->getTrophyList()) {
        trophy.x = store.getIntegerForKey(makeKey(kTrophyPrefix, trophy.id, "_x"), 0);
        trophy.y = store.getIntegerForKey(makeKey(kTrophyPrefix, trophy.id, "_y"), 0);
        trophy.open = store.getBoolForKey(makeKey(kTrophyPrefix, trophy.id, kOpenSuffix), false);
    }
}

bool VexoLocalManager::onWriteLocal()
{
    lark::SettingsStore& store = lark::SettingsStore::getInstance();
    const VexoData* data = VexoData::getInstance();
    // One save, one transaction: a kill part way through leaves the save before it,
    // never a trophy's new x beside its old y.
    lark::SettingsStore::Batch save(store);
    store.setIntegerForKey(kCoinKey, data->getCoinNum());
    store.setIntegerForKey(kRewardVideoStepKey, data->getRewardVideoStepNum());
    store.setFloatForKey(kMapRoleXKey, data->getMapRoleX());
    store.setFloatForKey(kMapRoleYKey, data->getMapRoleY());
    store.setIntegerForKey(kMapKey, data->getMap());

    for (const MAP_TYPE& step : MapManager::getInstance()->getMapList()) {
        store.setBoolForKey(makeKey(kMapKey, step.id, kOpenSuffix), step.open);
    }
    for (const COLLECTION_TYPE& card : CollectionManager::getInstance()->getCollectList()) {
        store.setBoolForKey(makeKey(kCollectionPrefix, card.id, kOpenSuffix), card.open);
    }
    for (const TROPHY_TYPE& trophy : TrophyManager::getInstance()->getTrophyList()) {
        store.setIntegerForKey(makeKey(kTrophyPrefix, trophy.id, "_x"), trophy.x);
        store.setIntegerForKey(makeKey(kTrophyPrefix, trophy.id, "_y"), trophy.y);
        store.setBoolForKey(makeKey(kTrophyPrefix, trophy.id, kOpenSuffix), trophy.open);
    }
    return save.commit();
}

} // namespace game
