// The saves the progress writer makes, shared by the writer and the test that kills
// it: save n sets every persisted value of the game to one that tells save n apart
// from the save before it, then stores trophy 1's position as the shelf does, which
// writes all progress.
#pragma once

#include <sstream>
#include <string>

#include "game/state/CollectionManager.h"
#include "game/state/MapManager.h"
#include "game/state/TrophyManager.h"
#include "game/state/VexoData.h"

namespace game::testing {

inline void fillProgressOfSave(int save)
{
    VexoData* data = VexoData::getInstance();
    data->setCoinNum(save);
    data->setRewardVideoStepNum(-save);
    data->setMapRoleX(static_cast<float>(save) + 0.5f);
    data->setMapRoleY(-static_cast<float>(save) - 0.25f);
    data->setMap(save % 1000);
    for (MAP_TYPE& step : MapManager::getInstance()->getMapList()) {
        step.open = step.id == 1 || (save + step.id) % 2 == 0; // step 1 reads open whatever is stored
    }
    for (COLLECTION_TYPE& card : CollectionManager::getInstance()->getCollectList()) {
        card.open = (save + card.id) % 2 == 1;
    }
    for (TROPHY_TYPE& trophy : TrophyManager::getInstance()->getTrophyList()) {
        trophy.x = 10 * save + trophy.id;
        trophy.y = -(10 * save + trophy.id);
        trophy.open = (save + trophy.id) % 2 == 0;
    }
}

inline void makeSave(int save)
{
    fillProgressOfSave(save);
    TrophyManager::getInstance()->changeTrophyPosition(1, 10 * save + 1, -(10 * save + 1));
}

// Every persisted value in memory, as one text.
inline std::string progressText()
{
    std::ostringstream text;
    const VexoData* data = VexoData::getInstance();
    text << "coin " << data->getCoinNum() << ", counter " << data->getRewardVideoStepNum() << ", role ("
         << data->getMapRoleX() << ", " << data->getMapRoleY() << "), map " << data->getMap() << "; steps";
    for (const MAP_TYPE& step : MapManager::getInstance()->getMapList()) {
        text << ' ' << step.open;
    }
    text << "; cards";
    for (const COLLECTION_TYPE& card : CollectionManager::getInstance()->getCollectList()) {
        text << ' ' << card.open;
    }
    text << "; trophies";
    for (const TROPHY_TYPE& trophy : TrophyManager::getInstance()->getTrophyList()) {
        text << " (" << trophy.x << ", " << trophy.y << ", " << trophy.open << ")";
    }
    return text.str();
}

} // namespace game::testing
