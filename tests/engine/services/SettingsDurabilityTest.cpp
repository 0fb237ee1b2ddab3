// A write that has returned survives the process being killed: a writer process makes
// a known sequence of writes, reporting each finished one through a pipe, and is
// killed with SIGKILL at random moments (during open, mid-write, mid-save,
// mid-checkpoint). A save of several keys in one batch is found whole or not at all.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/services/SettingsStore.h"
#include "tests/engine/services/ScratchFolder.h"
#include "tests/helpers/KilledWriter.h"
#include "tests/helpers/SettingsWriterSteps.h"

using namespace lark;
using lark::testing::countLogLines;
using lark::testing::KilledRun;
using lark::testing::runWriterAndKill;
using lark::testing::ScratchFolder;

namespace {

// What a key may hold after `reported` steps were reported: the value of the last
// reported step under that key (absent when there was none), or the value of step
// `reported` itself, whose set may have returned with its report still unsent.
std::vector<std::optional<SettingValue>> allowedValues(int key, int reported)
{
    std::vector<std::optional<SettingValue>> allowed;
    int last = -1;
    for (int step = 0; step < reported; ++step) {
        if (step % lark::testing::kWriterKeys == key) {
            last = step;
        }
    }
    allowed.push_back(last < 0 ? std::nullopt : std::optional<SettingValue>(lark::testing::writerValue(last)));
    if (reported % lark::testing::kWriterKeys == key) {
        allowed.push_back(lark::testing::writerValue(reported));
    }
    return allowed;
}

// What the save keys may hold after `reported` steps: all the number of the last
// reported step that saved (all absent when none did), or all that of step `reported`
// when it saves, its batch having committed with its report still unsent.
std::vector<std::optional<int>> allowedSaves(int reported)
{
    std::optional<int> last;
    for (int step = 0; step < reported; ++step) {
        if (lark::testing::stepSaves(step)) {
            last = step;
        }
    }
    std::vector<std::optional<int>> allowed = {last};
    if (lark::testing::stepSaves(reported)) {
        allowed.push_back(reported);
    }
    return allowed;
}

std::string journalMode(const std::string& db)
{
    sqlite3* handle = nullptr;
    std::string mode;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(handle, "PRAGMA journal_mode", -1, &stmt, nullptr) == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW) {
            mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(handle);
    return mode;
}

} // namespace

TEST(SettingsDurability, EveryReturnedWriteSurvivesSigkillAndTheStoreOpensCleanly)
{
    SettingsStore& store = SettingsStore::getInstance();
    store.close();
    // Far enough to pass SQLite's automatic checkpoint (1000 WAL pages, one a commit,
    // three commits every two steps: reached near step 661), so that some kills land
    // while the WAL is folded back into the file.
    const int steps = 3000;
    const unsigned seed = 20240611u;
    std::mt19937 random(seed);
    std::vector<int> killPoints = {0, 1, 2, 660, 661, 662};
    std::uniform_int_distribution<int> anywhere(0, steps - 1);
    for (int i = 0; i < 10; ++i) {
        killPoints.push_back(anywhere(random));
    }

    for (int killAfter : killPoints) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", killed after " + std::to_string(killAfter) + " reports");
        ScratchFolder folder;
        std::string db = folder.file("settings.db");
        KilledRun run = runWriterAndKill(LARK_SETTINGS_WRITER, db, killAfter, steps);
        ASSERT_FALSE(run.timedOut);
        ASSERT_TRUE(run.inOrder);
        ASSERT_GE(run.reported, killAfter);

        Logger::getInstance().clear();
        store.open(db);
        EXPECT_EQ(countLogLines("settings:"), 0) << "the killed writer's store opens as it is";
        EXPECT_EQ(store.getPath(), db);
        std::map<std::string, SettingValue> all = store.allValues();
        std::size_t present = 0;
        for (int key = 0; key < lark::testing::kWriterKeys; ++key) {
            std::string name = lark::testing::writerKey(key);
            std::optional<SettingValue> stored;
            if (all.count(name)) {
                stored = all.at(name);
                ++present;
            }
            auto allowed = allowedValues(key, run.reported);
            EXPECT_NE(std::find(allowed.begin(), allowed.end(), stored), allowed.end())
                << name << " after " << run.reported << " reported writes";
        }
        std::vector<std::optional<int>> saved;
        for (int index = 0; index < lark::testing::kSaveKeys; ++index) {
            auto it = all.find(lark::testing::saveKey(index));
            if (it == all.end()) {
                saved.emplace_back();
            } else {
                ++present;
                saved.emplace_back(std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : -1);
            }
        }
        EXPECT_EQ(std::count(saved.begin(), saved.end(), saved.front()), lark::testing::kSaveKeys)
            << "a save is whole: " << ::testing::PrintToString(saved);
        auto allowed = allowedSaves(run.reported);
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), saved.front()), allowed.end())
            << "the save after " << run.reported << " reported steps";
        EXPECT_EQ(all.size(), present) << "no key outside the writer's sequence";
        store.close();
        EXPECT_EQ(journalMode(db), "wal");
        EXPECT_FALSE(std::filesystem::exists(db + ".corrupt"));
    }
}
