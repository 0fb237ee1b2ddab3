// crash_child DB SEED KILL [FAULT]: a launch of the game that plays progress steps
// until it is killed, telling the campaign on standard output what it does:
//   "R <state>"    after start-up: the persisted values as the game read them;
//   "W <n> <state>" before write n: the whole store as it is to be after it;
//   "A <n>"        after the call that made write n returned true (acknowledged);
//   "F <n>"        after that call returned false;
//   "K <call>"     just before it kills itself (KILL "io:KIND:N:before|after");
//   "C <kind>=<n> ..." with KILL "count:N": after N writes, the file calls they took.
// A step is most often a save of the whole progress through VexoLocalManager (coins
// won, the figure moved on the map, a step, card or trophy opened, a trophy placed on
// the shelf), otherwise one answer of a publisher panel stored on its own.
// KILL "none": the campaign kills the process from outside; "io:KIND:N:SIDE": the
// child kills itself with SIGKILL at its N-th call of one kind ("write", "sync",
// "shm-lock", ...) into SQLite's file layer, just before or just after the call. FAULT makes a child that breaks the promise on purpose, so the
// campaign shows that it sees it: "early-ack" acknowledges a save before making it,
// "torn" makes a save key by key without a batch.
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>

#include "engine/base/Log.h"
#include "engine/services/SettingsStore.h"
#include "game/state/CollectionManager.h"
#include "game/state/MapManager.h"
#include "game/state/TrophyManager.h"
#include "game/state/VexoData.h"
#include "game/state/VexoLocalManager.h"
#include "tests/durability/StoreState.h"

using lark::SettingsStore;
using lark::durability::StoreState;

namespace {

void report(const std::string& line)
{
    std::string text = line + '\n';
    const char* at = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(STDOUT_FILENO, at, left);
        if (n <= 0) {
            ::_exit(3); // the campaign is gone
        }
        at += n;
        left -= static_cast<std::size_t>(n);
    }
}

// ---- the file layer of SQLite, counted ------------------------------------------------
// A VFS over the default one that counts every call touching a file (open, read,
// write, truncate, sync, size, locks, the WAL index) and dies at the chosen one.

// Calls are counted by kind; the child dies at the N-th call of one kind, so that the
// campaign can spread its kills over the kinds, rare ones (a sync, which only a
// checkpoint makes, or the opening's reads) as much as the frequent WAL-index locks.
std::map<std::string, std::int64_t> gCalls;
std::string gKillKind;
std::int64_t gKillAt = -1;
bool gKillAfter = false;
bool gDying = false;
sqlite3_vfs* gReal = nullptr;
sqlite3_vfs gCounted;

struct CountedFile {
    sqlite3_file base;
    sqlite3_file* real; // right after this struct, in the same allocation
};

sqlite3_file* real(sqlite3_file* file)
{
    return reinterpret_cast<CountedFile*>(file)->real;
}

void before(const char* call)
{
    if (++gCalls[call] == gKillAt && gKillKind == call) {
        gDying = true;
        if (!gKillAfter) {
            report(std::string("K ") + call + " before");
            ::raise(SIGKILL);
        }
    }
}

template <typename R>
R after(const char* call, R result)
{
    if (gDying) {
        report(std::string("K ") + call + " after");
        ::raise(SIGKILL);
    }
    return result;
}

int countedClose(sqlite3_file* f)
{
    before("close");
    int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
    return after("close", rc);
}
int countedRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    before("read");
    return after("read", real(f)->pMethods->xRead(real(f), buffer, amount, offset));
}
int countedWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    before("write");
    return after("write", real(f)->pMethods->xWrite(real(f), buffer, amount, offset));
}
int countedTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    before("truncate");
    return after("truncate", real(f)->pMethods->xTruncate(real(f), size));
}
int countedSync(sqlite3_file* f, int flags)
{
    before("sync");
    return after("sync", real(f)->pMethods->xSync(real(f), flags));
}
int countedFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    before("size");
    return after("size", real(f)->pMethods->xFileSize(real(f), size));
}
int countedLock(sqlite3_file* f, int level)
{
    before("lock");
    return after("lock", real(f)->pMethods->xLock(real(f), level));
}
int countedUnlock(sqlite3_file* f, int level)
{
    before("unlock");
    return after("unlock", real(f)->pMethods->xUnlock(real(f), level));
}
int countedCheckReservedLock(sqlite3_file* f, int* out)
{
    before("check-lock");
    return after("check-lock", real(f)->pMethods->xCheckReservedLock(real(f), out));
}
int countedFileControl(sqlite3_file* f, int op, void* arg)
{
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int countedSectorSize(sqlite3_file* f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}
int countedDeviceCharacteristics(sqlite3_file* f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int countedShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
{
    before("shm-map");
    return after("shm-map", real(f)->pMethods->xShmMap(real(f), region, size, extend, out));
}
int countedShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    before("shm-lock");
    return after("shm-lock", real(f)->pMethods->xShmLock(real(f), offset, n, flags));
}
void countedShmBarrier(sqlite3_file* f)
{
    before("shm-barrier");
    real(f)->pMethods->xShmBarrier(real(f));
    after("shm-barrier", 0);
}
int countedShmUnmap(sqlite3_file* f, int deleteFlag)
{
    before("shm-unmap");
    return after("shm-unmap", real(f)->pMethods->xShmUnmap(real(f), deleteFlag));
}
// Memory-mapped reads stay off: every page goes through xRead, which is counted.
int countedFetch(sqlite3_file*, sqlite3_int64, int, void** out)
{
    *out = nullptr;
    return SQLITE_OK;
}
int countedUnfetch(sqlite3_file*, sqlite3_int64, void*)
{
    return SQLITE_OK;
}

const sqlite3_io_methods kCountedMethods = {
    3,
    countedClose,
    countedRead,
    countedWrite,
    countedTruncate,
    countedSync,
    countedFileSize,
    countedLock,
    countedUnlock,
    countedCheckReservedLock,
    countedFileControl,
    countedSectorSize,
    countedDeviceCharacteristics,
    countedShmMap,
    countedShmLock,
    countedShmBarrier,
    countedShmUnmap,
    countedFetch,
    countedUnfetch,
};

int countedOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    before("open");
    auto* counted = reinterpret_cast<CountedFile*>(file);
    counted->real = reinterpret_cast<sqlite3_file*>(counted + 1);
    counted->real->pMethods = nullptr;
    int rc = gReal->xOpen(gReal, name, counted->real, flags, outFlags);
    // SQLite calls xClose only on a file whose methods are set.
    counted->base.pMethods = counted->real->pMethods ? &kCountedMethods : nullptr;
    return after("open", rc);
}
int countedDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    before("delete");
    return after("delete", gReal->xDelete(gReal, name, syncDir));
}
int countedAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    before("access");
    return after("access", gReal->xAccess(gReal, name, flags, out));
}

void countFileCalls()
{
    gReal = sqlite3_vfs_find(nullptr);
    gCounted = *gReal;
    gCounted.zName = "counted";
    gCounted.szOsFile = static_cast<int>(sizeof(CountedFile)) + gReal->szOsFile;
    gCounted.xOpen = countedOpen;
    gCounted.xDelete = countedDelete;
    gCounted.xAccess = countedAccess;
    sqlite3_vfs_register(&gCounted, 1); // the default from now on
}

// ---- the game ------------------------------------------------------------------------

// A child told to die at a call that has not come after this many writes dies anyway.
constexpr std::int64_t kUnreachedAfter = 20000;

constexpr const char* kConsentKey = "yinsi_agree";
constexpr const char* kRatedKey = "has_pingfen";

// The persisted values as the game holds them, under their settings keys.
StoreState progressInMemory()
{
    StoreState state;
    const game::VexoData* data = game::VexoData::getInstance();
    state["coin"] = data->getCoinNum();
    state["rewardVideoStepNum"] = data->getRewardVideoStepNum();
    state["map_role_x"] = data->getMapRoleX();
    state["map_role_y"] = data->getMapRoleY();
    state["map"] = data->getMap();
    for (const game::MAP_TYPE& step : game::MapManager::getInstance()->getMapList()) {
        state["map" + std::to_string(step.id) + "_open"] = step.open;
    }
    for (const game::COLLECTION_TYPE& card : game::CollectionManager::getInstance()->getCollectList()) {
        state["collection" + std::to_string(card.id) + "_open"] = card.open;
    }
    for (const game::TROPHY_TYPE& trophy : game::TrophyManager::getInstance()->getTrophyList()) {
        std::string prefix = "trophy" + std::to_string(trophy.id);
        state[prefix + "_x"] = trophy.x;
        state[prefix + "_y"] = trophy.y;
        state[prefix + "_open"] = trophy.open;
    }
    return state;
}

// One step of play that changes the progress: coins always, so that every save
// differs from the one before it, and now and then more.
void playProgressStep(std::mt19937_64& random)
{
    auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    game::VexoData* data = game::VexoData::getInstance();
    data->setCoinNum(data->getCoinNum() + 1 + static_cast<int>(random() % 50));
    if (chance(30)) {
        // The figure walks on the map; positions in quarter points, as touches give.
        data->setMapRoleX(static_cast<float>(random() % 3072) / 4.0f);
        data->setMapRoleY(static_cast<float>(random() % 4096) / 4.0f);
    }
    if (chance(10)) {
        data->setMap(static_cast<int>(random() % 7));
    }
    if (chance(10)) {
        data->setRewardVideoStepNum(data->getRewardVideoStepNum() + 1);
    }
    if (chance(15)) {
        auto& steps = game::MapManager::getInstance()->getMapList();
        game::MAP_TYPE& step = steps[1 + random() % (steps.size() - 1)]; // the first is always open
        step.open = !step.open;
    }
    if (chance(15)) {
        auto& cards = game::CollectionManager::getInstance()->getCollectList();
        game::COLLECTION_TYPE& card = cards[random() % cards.size()];
        card.open = !card.open;
    }
    if (chance(25)) {
        // A trophy won, or dragged to a new place on the shelf.
        auto& trophies = game::TrophyManager::getInstance()->getTrophyList();
        game::TROPHY_TYPE& trophy = trophies[random() % trophies.size()];
        trophy.open = true;
        trophy.x = 40 + static_cast<int>(random() % 700);
        trophy.y = 60 + static_cast<int>(random() % 900);
    }
}

// A save without a batch: what the game must never do.
bool tornSave(SettingsStore& store)
{
    bool stored = true;
    for (const auto& [key, value] : progressInMemory()) {
        stored = store.setValue(key, value) && stored;
    }
    return stored;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 5) {
        return 2;
    }
    const std::string db = argv[1];
    std::mt19937_64 random(std::strtoull(argv[2], nullptr, 10));
    const std::string kill = argv[3];
    const std::string fault = argc == 5 ? argv[4] : "none";
    long long countWrites = 0;
    if (kill.rfind("io:", 0) == 0) {
        char kind[32] = {};
        char side[16] = {};
        long long at = 0;
        if (std::sscanf(kill.c_str(), "io:%31[a-z-]:%lld:%15s", kind, &at, side) != 3 || at < 1) {
            return 2;
        }
        gKillKind = kind;
        gKillAt = at;
        gKillAfter = std::strcmp(side, "after") == 0;
        countFileCalls();
    } else if (kill.rfind("count:", 0) == 0) {
        // Makes this many writes, then says how many file calls they took, and ends.
        countWrites = std::strtoll(kill.c_str() + 6, nullptr, 10);
        if (countWrites < 1) {
            return 2;
        }
        countFileCalls();
    } else if (kill != "none") {
        return 2;
    }

    lark::Logger::getInstance().setEcho(false);
    SettingsStore& store = SettingsStore::getInstance();
    // Start-up, as the game makes it: the store opened, the progress read into memory.
    store.open(db);
    game::VexoLocalManager::getInstance()->onReadLocal();
    bool consent = store.getBoolForKey(kConsentKey, false);
    bool rated = store.getBoolForKey(kRatedKey, false);
    StoreState read = progressInMemory();
    read[kConsentKey] = consent;
    read[kRatedKey] = rated;
    report("R " + lark::durability::stateText(read));

    // The store as the child expects it after each write: what it held at start-up.
    StoreState expected = store.allValues();
    for (std::int64_t n = 0; n < 100000000; ++n) {
        const int kind = static_cast<int>(random() % 100);
        bool done = false;
        bool answered = false;
        if (kind < 4 && !consent) {
            // The consent panel's "agree", once.
            consent = true;
            expected[kConsentKey] = true;
            report("W " + std::to_string(n) + ' ' + lark::durability::stateText(expected));
            done = store.setBoolForKey(kConsentKey, true);
        } else if (kind < 12) {
            // The rating prompt's answer, turned each time so that every write differs.
            rated = !rated;
            expected[kRatedKey] = rated;
            report("W " + std::to_string(n) + ' ' + lark::durability::stateText(expected));
            done = store.setBoolForKey(kRatedKey, rated);
        } else {
            playProgressStep(random);
            for (const auto& [key, value] : progressInMemory()) {
                expected[key] = value;
            }
            report("W " + std::to_string(n) + ' ' + lark::durability::stateText(expected));
            if (fault == "early-ack") {
                report("A " + std::to_string(n));
                answered = true;
            }
            done = fault == "torn" ? tornSave(store) : game::VexoLocalManager::getInstance()->onWriteLocal();
        }
        if (!answered) {
            report((done ? "A " : "F ") + std::to_string(n));
        }
        if (gKillAt > 0 && n + 1 == kUnreachedAfter) {
            // The chosen call never came (this launch made fewer calls of its kind than
            // the counted span): the kill comes here, and says so.
            report("K unreached");
            ::raise(SIGKILL);
        }
        if (countWrites > 0 && n + 1 == countWrites) {
            std::string counts;
            for (const auto& [call, count] : gCalls) {
                counts += ' ' + call + '=' + std::to_string(count);
            }
            report("C" + counts);
            return 0;
        }
    }
    return 0;
}
