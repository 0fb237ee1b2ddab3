// The settings store's costs on the main thread: one durable write, the game's full
// write of its persisted values (41 keys, each its own transaction, and all of them in
// one batch as the game saves them), a read, and opening a store of that size at
// start-up. The goal: the full write well inside one
// 1/60 s frame, so that saving progress never drops a frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/services/SettingsStore.h"

using namespace lark;

namespace {

class ScratchStore {
public:
    ScratchStore()
    {
        _folder = std::filesystem::temp_directory_path() / ("lark-settings-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        Logger::getInstance().setEcho(false);
        SettingsStore::getInstance().open(path());
    }
    ~ScratchStore()
    {
        SettingsStore::getInstance().close();
        std::filesystem::remove_all(_folder);
    }
    std::string path() const { return (_folder / "settings.db").string(); }

private:
    std::filesystem::path _folder;
};

// The keys of the game's progress: five values, six map steps, twelve cards, six
// trophies with a position and a flag each.
void writeProgress(SettingsStore& store, int round)
{
    store.setIntegerForKey("coin", round);
    store.setIntegerForKey("rewardVideoStepNum", round % 7);
    store.setFloatForKey("map_role_x", 100.5f + static_cast<float>(round % 10));
    store.setFloatForKey("map_role_y", 200.5f);
    store.setIntegerForKey("map", round % 6);
    for (int id = 1; id <= 6; ++id) {
        store.setBoolForKey("map" + std::to_string(id) + "_open", (round + id) % 2 == 0);
    }
    for (int id = 1; id <= 12; ++id) {
        store.setBoolForKey("collection" + std::to_string(id) + "_open", (round + id) % 3 == 0);
    }
    for (int id = 1; id <= 6; ++id) {
        std::string prefix = "trophy" + std::to_string(id);
        store.setIntegerForKey(prefix + "_x", round + id);
        store.setIntegerForKey(prefix + "_y", round - id);
        store.setBoolForKey(prefix + "_open", true);
    }
}

void BM_SetOneValue(benchmark::State& state)
{
    ScratchStore scratch;
    SettingsStore& store = SettingsStore::getInstance();
    int i = 0;
    for (auto _ : state) {
        store.setIntegerForKey("coin", ++i);
    }
}
BENCHMARK(BM_SetOneValue);

void BM_WriteAllProgress(benchmark::State& state)
{
    ScratchStore scratch;
    SettingsStore& store = SettingsStore::getInstance();
    int round = 0;
    for (auto _ : state) {
        writeProgress(store, ++round);
    }
    state.SetItemsProcessed(state.iterations() * 41);
}
BENCHMARK(BM_WriteAllProgress)->Unit(benchmark::kMillisecond);

void BM_WriteAllProgressInOneBatch(benchmark::State& state)
{
    ScratchStore scratch;
    SettingsStore& store = SettingsStore::getInstance();
    int round = 0;
    for (auto _ : state) {
        SettingsStore::Batch save(store);
        writeProgress(store, ++round);
        benchmark::DoNotOptimize(save.commit());
    }
    state.SetItemsProcessed(state.iterations() * 41);
}
BENCHMARK(BM_WriteAllProgressInOneBatch)->Unit(benchmark::kMillisecond);

void BM_GetOneValue(benchmark::State& state)
{
    ScratchStore scratch;
    SettingsStore& store = SettingsStore::getInstance();
    writeProgress(store, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.getIntegerForKey("trophy3_x"));
    }
}
BENCHMARK(BM_GetOneValue);

void BM_OpenStoreOfProgress(benchmark::State& state)
{
    ScratchStore scratch;
    SettingsStore& store = SettingsStore::getInstance();
    writeProgress(store, 1);
    for (auto _ : state) {
        store.open(scratch.path());
    }
}
BENCHMARK(BM_OpenStoreOfProgress)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
