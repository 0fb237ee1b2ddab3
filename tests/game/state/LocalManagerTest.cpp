// Persistence of the progress through the settings store: a fresh install, the first
// map step that is always open, the keys written, a full round trip in memory and one
// through a store file closed and opened again as a restart does, and a save killed
// half way, which leaves the save before it or the whole of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/services/SettingsStore.h"
#include "game/state/CollectionManager.h"
#include "game/state/MapManager.h"
#include "game/state/TrophyManager.h"
#include "game/state/VexoData.h"
#include "game/state/VexoLocalManager.h"
#include "tests/game/GameStage.h"
#include "tests/helpers/KilledWriter.h"
#include "tests/helpers/ProgressSaves.h"

namespace game::testing {
namespace {

class LocalManagerTest : public GameStage {
protected:
    static lark::SettingsStore& store() { return lark::SettingsStore::getInstance(); }
    static void read() { VexoLocalManager::getInstance()->onReadLocal(); }
    static void write() { VexoLocalManager::getInstance()->onWriteLocal(); }
    static std::vector<MAP_TYPE>& steps() { return MapManager::getInstance()->getMapList(); }
    static std::vector<COLLECTION_TYPE>& cards() { return CollectionManager::getInstance()->getCollectList(); }
    static std::vector<TROPHY_TYPE>& trophies() { return TrophyManager::getInstance()->getTrophyList(); }

    // Every persisted value set to something no default has: id-dependent, so that a
    // record written under a neighbour's key shows.
    static void fillProgress()
    {
        VexoData* data = VexoData::getInstance();
        data->setCoinNum(1234);
        data->setRewardVideoStepNum(-7);
        data->setMapRoleX(312.5f);
        data->setMapRoleY(0.25f);
        data->setMap(5);
        for (MAP_TYPE& step : steps()) {
            step.open = step.id % 2 == 0;
        }
        for (COLLECTION_TYPE& card : cards()) {
            card.open = card.id % 3 != 0;
        }
        for (TROPHY_TYPE& trophy : trophies()) {
            trophy.x = 100 * trophy.id + 1;
            trophy.y = -(10 * trophy.id + 2);
            trophy.open = trophy.id % 2 == 1;
        }
    }

    // Everything in memory turned to something else, so that a read must bring it back.
    static void scramble()
    {
        VexoData* data = VexoData::getInstance();
        data->setCoinNum(-1);
        data->setRewardVideoStepNum(99);
        data->setMapRoleX(-1.0f);
        data->setMapRoleY(-1.0f);
        data->setMap(-1);
        for (MAP_TYPE& step : steps()) {
            step.open = !step.open;
        }
        for (COLLECTION_TYPE& card : cards()) {
            card.open = !card.open;
        }
        for (TROPHY_TYPE& trophy : trophies()) {
            trophy = {trophy.id, -5, -5, !trophy.open};
        }
    }

    static void expectFilledProgress()
    {
        const VexoData* data = VexoData::getInstance();
        EXPECT_EQ(data->getCoinNum(), 1234);
        EXPECT_EQ(data->getRewardVideoStepNum(), -7);
        EXPECT_EQ(data->getMapRoleX(), 312.5f);
        EXPECT_EQ(data->getMapRoleY(), 0.25f);
        EXPECT_EQ(data->getMap(), 5);
        for (const MAP_TYPE& step : steps()) {
            // Step 1 was written closed and still reads open.
            EXPECT_EQ(step.open, step.id == 1 || step.id % 2 == 0) << "map step " << step.id;
        }
        for (const COLLECTION_TYPE& card : cards()) {
            EXPECT_EQ(card.open, card.id % 3 != 0) << "card " << card.id;
        }
        for (const TROPHY_TYPE& trophy : trophies()) {
            EXPECT_EQ(trophy.x, 100 * trophy.id + 1) << "trophy " << trophy.id;
            EXPECT_EQ(trophy.y, -(10 * trophy.id + 2)) << "trophy " << trophy.id;
            EXPECT_EQ(trophy.open, trophy.id % 2 == 1) << "trophy " << trophy.id;
        }
    }
};

TEST_F(LocalManagerTest, FreshInstallOpensOnlyTheFirstStep)
{
    read();
    const VexoData* data = VexoData::getInstance();
    EXPECT_EQ(data->getCoinNum(), 0);
    // The store's absent value replaces the creation default of 1.
    EXPECT_EQ(data->getMap(), 0);
    EXPECT_EQ(data->getMapRoleX(), 0.0f);
    EXPECT_EQ(data->getMapRoleY(), 0.0f);
    EXPECT_EQ(data->getRewardVideoStepNum(), 0);
    ASSERT_EQ(steps().size(), 6u);
    for (const MAP_TYPE& step : steps()) {
        EXPECT_EQ(step.open, step.id == 1) << "map step " << step.id;
    }
    ASSERT_EQ(cards().size(), 12u);
    for (const COLLECTION_TYPE& card : cards()) {
        EXPECT_FALSE(card.open) << "card " << card.id;
    }
    ASSERT_EQ(trophies().size(), 6u);
    for (const TROPHY_TYPE& trophy : trophies()) {
        EXPECT_EQ(trophy.x, 0);
        EXPECT_EQ(trophy.y, 0);
        EXPECT_FALSE(trophy.open) << "trophy " << trophy.id;
    }
    // Reading writes nothing.
    EXPECT_TRUE(store().allValues().empty());
}

TEST_F(LocalManagerTest, StoredValuesComeInUnderTheirKeys)
{
    store().setBoolForKey("map1_open", false);
    store().setBoolForKey("map4_open", true);
    store().setBoolForKey("collection12_open", true);
    store().setIntegerForKey("trophy6_x", 40);
    store().setIntegerForKey("trophy6_y", 55);
    store().setBoolForKey("trophy6_open", true);
    store().setIntegerForKey("coin", 9);
    store().setFloatForKey("map_role_y", 17.5f);
    read();

    EXPECT_EQ(VexoData::getInstance()->getCoinNum(), 9);
    EXPECT_EQ(VexoData::getInstance()->getMapRoleY(), 17.5f);
    EXPECT_TRUE(MapManager::getInstance()->getMap(1).open);
    EXPECT_TRUE(MapManager::getInstance()->getMap(4).open);
    EXPECT_FALSE(MapManager::getInstance()->getMap(5).open);
    EXPECT_TRUE(CollectionManager::getInstance()->getCollect(12).open);
    EXPECT_FALSE(CollectionManager::getInstance()->getCollect(1).open);
    const TROPHY_TYPE sixth = TrophyManager::getInstance()->getTrophy(6);
    EXPECT_EQ(sixth.x, 40);
    EXPECT_EQ(sixth.y, 55);
    EXPECT_TRUE(sixth.open);
    EXPECT_FALSE(TrophyManager::getInstance()->getTrophy(1).open);
}

TEST_F(LocalManagerTest, WriteStoresEveryValueUnderItsKey)
{
    fillProgress();
    write();
    const std::map<std::string, lark::SettingValue> values = store().allValues();
    // 5 values, 6 steps, 12 cards, 6 trophies of three keys each.
    EXPECT_EQ(values.size(), 5u + 6u + 12u + 18u);
    const std::map<std::string, lark::SettingValue> expected = {
        {"coin", 1234},
        {"rewardVideoStepNum", -7},
        {"map_role_x", 312.5f},
        {"map_role_y", 0.25f},
        {"map", 5},
        {"map1_open", false},
        {"map6_open", true},
        {"collection1_open", true},
        {"collection3_open", false},
        {"collection12_open", false},
        {"trophy1_x", 101},
        {"trophy1_y", -12},
        {"trophy1_open", true},
        {"trophy6_x", 601},
        {"trophy6_y", -62},
        {"trophy6_open", false},
    };
    for (const auto& [key, value] : expected) {
        auto it = values.find(key);
        ASSERT_NE(it, values.end()) << key;
        EXPECT_EQ(it->second, value) << key;
    }
}

TEST_F(LocalManagerTest, WriteThenReadGivesEveryValueBack)
{
    fillProgress();
    write();
    scramble();
    read();
    expectFilledProgress();
}

TEST_F(LocalManagerTest, ProgressSurvivesARestart)
{
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "lark-local-manager";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "settings.db").string();
    // The fixture's store lives in memory: a save holds for the run but reaches no file.
    fillProgress();
    EXPECT_FALSE(VexoLocalManager::getInstance()->onWriteLocal());
    store().open(path);
    EXPECT_TRUE(VexoLocalManager::getInstance()->onWriteLocal()) << "the save reached the file";
    store().close();

    // A new process: new singletons at their creation defaults, the store opened again.
    newRun();
    store().open(path);
    read();
    expectFilledProgress();
    store().close();
    store().openDefault();
    std::filesystem::remove_all(dir);
}

TEST_F(LocalManagerTest, AKilledSaveLeavesTheSaveBeforeItOrAllOfIt)
{
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "lark-local-manager-kill";
    const std::string path = (dir / "settings.db").string();
    const int saves = 400;
    const unsigned seed = 20240612u;
    std::mt19937 random(seed);
    std::vector<int> killPoints = {0, 1, 2, 50};
    std::uniform_int_distribution<int> anywhere(0, saves - 1);
    for (int i = 0; i < 6; ++i) {
        killPoints.push_back(anywhere(random));
    }
    for (int killAfter : killPoints) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed << ", killed after " << killAfter << " saves");
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const lark::testing::KilledRun run = lark::testing::runWriterAndKill(LARK_PROGRESS_WRITER, path, killAfter, saves);
        ASSERT_FALSE(run.timedOut);
        ASSERT_TRUE(run.inOrder);
        ASSERT_GE(run.reported, killAfter);

        // The next launch: fresh singletons, the store read.
        game::resetGameForNewRun();
        store().open(path);
        if (!store().hasKey("coin")) {
            EXPECT_EQ(run.reported, 0) << "a reported save is gone";
            EXPECT_TRUE(store().allValues().empty()) << "part of the first save is there";
            continue;
        }
        read();
        const int save = VexoData::getInstance()->getCoinNum();
        // The save in flight at the kill may have committed with its report unsent.
        EXPECT_TRUE(save == run.reported - 1 || save == run.reported) << "save " << save;
        const std::string found = progressText();
        fillProgressOfSave(save);
        EXPECT_EQ(found, progressText()) << "the stored progress is save " << save << " whole";
        store().close();
    }
    store().openDefault();
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace game::testing
