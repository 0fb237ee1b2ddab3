// The game's own scenes on the real asset pack, as the player runs them headless:
//   SceneFrame       one full frame of a settled scene, at a tablet's 768 x 1024 and a
//                    tall phone's 1080 x 2340, against a memcpy of a frame that size;
//   SceneBuild       building a scene's view from its layouts, cold (no picture
//                    loaded yet) and warm (the pictures still in the cache);
//   SceneSwitches    resident memory over 200 scene switches;
//   DemoPlaythrough  the bundled demo walk, every step, against real time.
// Each prints its ratio to the yardstick measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/BenchFrame.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/DesktopJavaSide.h"
#include "engine/services/JavaBridge.h"
#include "engine/services/SettingsStore.h"
#include "game/app/GameApplication.h"
#include "game/app/GameRoot.h"
#include "game/frame/VexoMain.h"
#include "game/frame/VexoScreenManager.h"
#include "game/state/VexoData.h"
#include "player/BuiltinCommands.h"
#include "player/Driver.h"
#include "player/GameCommands.h"
#include "player/HttpCommands.h"
#include "player/JavaCommands.h"
#include "player/ScreenshotCommand.h"
#include "player/ServiceCommands.h"
#include "player/WindowLoop.h"

#ifndef LARK_BINARY_DIR
#error "the build names its own folder in LARK_BINARY_DIR"
#endif

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct SceneCase {
    game::CURRENTSCENE scene;
    const char* name;
};

// Every scene a player reaches, in the order of a playthrough.
const std::vector<SceneCase>& sceneCases()
{
    static const std::vector<SceneCase> cases = {
        {game::SCENE_HOME, "home"},     {game::SCENE_MAP, "map"},       {game::SCENE_MASK, "skincare"},
        {game::SCENE_MAKE_UP, "makeup"}, {game::SCENE_DRESS, "dressup"}, {game::SCENE_DANGAO, "cake"},
        {game::SCENE_SELECT_BOY, "groom"}, {game::SCENE_SHOW, "show"},   {game::SCENE_TROPHY, "trophies"},
    };
    return cases;
}

void frames(int count)
{
    for (int i = 0; i < count; ++i) {
        lark::Director::getInstance()->mainLoop(kFrame);
    }
}

// A fresh game at `width` x `height`, past the consent panel and on the map: the
// world the tests build, on the built asset pack, with a store in memory, silent
// sound and the desktop stand-in of the Java side.
class GameWorld {
public:
    GameWorld(int width, int height)
    {
        lark::Logger::getInstance().setEcho(false);
        game::resetGameForNewRun();
        lark::Application::destroyInstance();
        lark::Director* director = lark::Director::getInstance();
        director->reset();
        director->setWinSize(lark::Size(float(width), float(height)));
        director->setSafeAreaRect(lark::Rect(0.0f, 0.0f, float(width), float(height)));
        lark::FileUtils& files = lark::FileUtils::getInstance();
        files.reset();
        files.setResourceRoot(LARK_BINARY_DIR "/assets");
        lark::SettingsStore::getInstance().close();
        lark::SettingsStore::getInstance().openDefault();
        lark::AudioEngine::getInstance().reset();
        lark::DesktopJavaSideOptions options;
        options.bannerHeight = "50";
        _java = std::make_unique<lark::DesktopJavaSide>(options);
        lark::JavaBridge::set(_java.get());
        _java->start();
        game::GameRoot::install();
        lark::SettingsStore::getInstance().setBoolForKey("yinsi_agree", true);
        game::VexoMain main;
        main.onRun();
        enter(game::SCENE_MAP);
    }
    ~GameWorld()
    {
        game::resetGameForNewRun();
        lark::Application::destroyInstance();
        lark::Director::getInstance()->reset();
        lark::JavaBridge::set(nullptr);
        _java.reset();
        lark::FileUtils::getInstance().reset();
    }
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // Switches to `scene` and lets its entrance (the loading screen, slides, pop-ins)
    // run out.
    static void enter(game::CURRENTSCENE scene)
    {
        // The show scene stands the bride beside a groom of one of the two kinds.
        game::VexoData::getInstance()->setBoyType(1);
        game::VexoScreenManager::getInstance()->changeScene(scene, false);
        frames(240);
    }

private:
    std::unique_ptr<lark::DesktopJavaSide> _java;
};

long residentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void SceneFrame(benchmark::State& state)
{
    const SceneCase& scene = sceneCases()[std::size_t(state.range(0))];
    const int width = int(state.range(1));
    const int height = int(state.range(2));
    GameWorld world(width, height);
    GameWorld::enter(scene.scene);
    lark::Scene* running = lark::Director::getInstance()->getRunningScene();
    lark::Renderer target(width, height);
    const double memcpySeconds = lark::bench::secondsPerMemcpy(std::size_t(width) * std::size_t(height) * 4);
    const auto t0 = Clock::now();
    for (auto _ : state) {
        target.renderScene(running, lark::Color4B(0, 0, 0, 255));
        benchmark::ClobberMemory();
    }
    const double perFrame = std::chrono::duration<double>(Clock::now() - t0).count() / double(state.iterations());
    state.counters["x_memcpy"] = perFrame / memcpySeconds;
    state.SetLabel(scene.name);
}

void sceneFrameArgs(benchmark::internal::Benchmark* b)
{
    for (std::size_t i = 0; i < sceneCases().size(); ++i) {
        b->Args({long(i), 768, 1024});
        b->Args({long(i), 1080, 2340});
    }
}
BENCHMARK(SceneFrame)->Apply(sceneFrameArgs)->Unit(benchmark::kMillisecond);

// One iteration builds the view twice: first with no picture of the pack in the
// cache, so that each is read and decoded, then again while the first build's
// pictures are still there.
void SceneBuild(benchmark::State& state)
{
    const SceneCase& scene = sceneCases()[std::size_t(state.range(0))];
    GameWorld world(768, 1024);
    GameWorld::enter(scene.scene);
    const game::VexoSceneRow* row = game::VexoScreenManager::getSceneTable().find(scene.scene);
    if (row == nullptr || !row->makeView) {
        state.SkipWithError("the scene has no view to build");
        return;
    }
    // Away from the scene, so that only the build under test holds its pictures.
    GameWorld::enter(scene.scene == game::SCENE_MAP ? game::SCENE_HOME : game::SCENE_MAP);
    double cold = 0.0, warm = 0.0;
    for (auto _ : state) {
        // Every picture is decoded again: the cache forgets even those the running
        // scene still shows (they stay alive with it, but are no longer found).
        lark::TextureCache::getInstance().removeAllTextures();
        auto t0 = Clock::now();
        lark::RefPtr<lark::Node> first(row->makeView());
        auto t1 = Clock::now();
        lark::RefPtr<lark::Node> second(row->makeView());
        auto t2 = Clock::now();
        cold += std::chrono::duration<double>(t1 - t0).count();
        warm += std::chrono::duration<double>(t2 - t1).count();
        state.PauseTiming();
        first.reset();
        second.reset();
        lark::AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["cold_ms"] = cold / n * 1e3;
    state.counters["warm_ms"] = warm / n * 1e3;
    state.counters["x_warm"] = warm > 0.0 ? cold / warm : 0.0;
    state.SetLabel(scene.name);
}

void sceneBuildArgs(benchmark::internal::Benchmark* b)
{
    for (std::size_t i = 0; i < sceneCases().size(); ++i) {
        b->Arg(long(i));
    }
}
BENCHMARK(SceneBuild)->Apply(sceneBuildArgs)->Unit(benchmark::kMillisecond);

// 200 switches through every scene in turn; the resident memory after the first
// round against the end.
void SceneSwitches(benchmark::State& state)
{
    for (auto _ : state) {
        GameWorld world(768, 1024);
        const std::vector<SceneCase>& cases = sceneCases();
        for (const SceneCase& scene : cases) {
            GameWorld::enter(scene.scene);
        }
        const long start = residentKiB();
        for (int i = 0; i < 200; ++i) {
            GameWorld::enter(cases[std::size_t(i) % cases.size()].scene);
        }
        const long end = residentKiB();
        state.counters["rss_start_MiB"] = double(start) / 1024.0;
        state.counters["rss_end_MiB"] = double(end) / 1024.0;
        state.counters["x_start"] = double(end) / double(start);
    }
}
BENCHMARK(SceneSwitches)->Iterations(1)->Unit(benchmark::kSecond);

// The demo walk through the player's own driver, headless: virtual seconds played
// per second of real time.
void DemoPlaythrough(benchmark::State& state)
{
    const fs::path shots = fs::temp_directory_path() / ("lark-bench-demo-" + std::to_string(getpid()));
    std::FILE* sink = std::fopen("/dev/null", "w");
    double played = 0.0, wall = 0.0;
    for (auto _ : state) {
        lark::player::PlayerOptions options;
        options.assetsDir = LARK_BINARY_DIR "/assets";
        lark::player::Output output(sink);
        lark::player::Driver driver(options, output);
        lark::player::registerBuiltinCommands(driver);
        lark::player::registerServiceCommands(driver);
        lark::player::registerJavaCommands(driver);
        lark::player::registerHttpCommands(driver);
        lark::player::registerScreenshotCommand(driver, shots.string());
        lark::player::registerHeadlessPlayCommand(driver);
        lark::player::registerGameCommands(driver);
        std::ifstream script(LARK_BINARY_DIR "/player/demo.script");
        const auto t0 = Clock::now();
        const int status = driver.run(script);
        wall += std::chrono::duration<double>(Clock::now() - t0).count();
        played += driver.clock().getPlayerTime();
        if (status != 0) {
            state.SkipWithError("the demo walk failed");
            break;
        }
    }
    std::fclose(sink);
    std::error_code error;
    fs::remove_all(shots, error);
    state.counters["played_s"] = played / double(state.iterations());
    state.counters["x_realtime"] = wall > 0.0 ? played / wall : 0.0;
}
BENCHMARK(DemoPlaythrough)->Iterations(3)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
