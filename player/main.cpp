// The desktop player: reads the command line, opens the window when one is wanted,
// picks the script (a file, standard input, the bundled demo headless, the person's
// own play in a window) and hands it to the driver. Exit statuses are the
// driver contract's: 0 done, 1 a command could not act, 2 a bad command line or line.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "player/BuiltinCommands.h"
#include "player/DemoApplication.h"
#include "player/GameCommands.h"
#include "player/Driver.h"
#include "player/GameWindow.h"
#include "player/HttpCommands.h"
#include "player/JavaCommands.h"
#include "player/MonkeyCommand.h"
#include "player/PlayerOptions.h"
#include "player/Recorder.h"
#include "player/ScreenshotCommand.h"
#include "player/ServiceCommands.h"
#include "player/WindowLoop.h"

#ifndef LARK_PLAYER_ASSET_DIR
#error "the build names the asset pack in LARK_PLAYER_ASSET_DIR"
#endif

namespace fs = std::filesystem;
using namespace lark;
using namespace lark::player;

namespace {

// The demo scripts are installed next to the program: the game's walk, and the demo
// scene's for --demo.
fs::path demoScriptPath(const char* name)
{
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path(name) : exe.parent_path() / name;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    // --demo: the engine's demo scene instead of the game (the player's own end-to-end
    // tests play it on a fixture pack of their own).
    const bool demoScene = std::erase(args, std::string("--demo")) > 0;
    OptionDefaults defaults = environmentDefaults(LARK_PLAYER_ASSET_DIR);
    ParsedOptions parsed = parsePlayerOptions(args, defaults);
    if (!parsed.options) {
        logf("player: %s", parsed.error.c_str());
        std::cerr << playerUsage() << '\n';
        return Driver::kExitUsage;
    }
    PlayerOptions options = *parsed.options;
    if (options.help) {
        std::cout << playerUsage() << '\n';
        return Driver::kExitOk;
    }
    std::unique_ptr<GameWindow> window;
    if (!options.headless) {
        std::string why;
        window = GameWindow::open(options.width, options.height, "lark player", why, options.present);
        if (window) {
            logf("window: frames go to %s", window->describePresentPath().c_str());
        } else {
            // The same command line as if there were no display, defaults included.
            logf("player: cannot open a window (%s); running headless", why.c_str());
            defaults.displayPresent = false;
            options = *parsePlayerOptions(args, defaults).options;
        }
    }

    std::error_code error;
    if (!fs::is_directory(options.assetsDir, error)) {
        // Only a folder asked for by name is an error; the built pack may not exist yet.
        bool named = options.assetsDir != LARK_PLAYER_ASSET_DIR;
        logf("player: no asset pack at %s", options.assetsDir.c_str());
        if (named) {
            return Driver::kExitUsage;
        }
    }

    std::ifstream file;
    std::istringstream personPlays("play\n");
    std::istream* script = &std::cin;
    bool demo = options.script.empty() && !window;
    std::string shotFolder;
    if (options.script.empty() && window) {
        script = &personPlays;
    } else if (options.script != "-") {
        fs::path path =
            demo ? demoScriptPath(demoScene ? "demo-scene.script" : "demo.script") : fs::path(options.script);
        // A folder opens as a stream that reads nothing: it would pass for an empty script.
        if (!fs::is_directory(path, error)) {
            file.open(path);
        }
        if (!file.is_open()) {
            logf("player: cannot read the script %s", path.c_str());
            return demo ? Driver::kExitFailed : Driver::kExitUsage;
        }
        script = &file;
    }
    if (demo) {
        fs::path shots = fs::path(options.dataDir.empty() ? fs::temp_directory_path() : fs::path(options.dataDir)) /
                         "demo-screenshots";
        shotFolder = shots.string();
        logf("demo: screenshots of each screen go to %s", shots.c_str());
        // The walk starts at a first launch every time: it plays on a store that lasts
        // only this run, so a consent or progress stored in the data folder (by an
        // earlier walk or by a person) can neither change its path nor be changed by it.
        options.dataDir.clear();
        // The photo the walk saves lands beside its screenshots.
        options.javaDataDir = shotFolder;
    }

    std::unique_ptr<Recorder> recorder;
    if (!options.recordFile.empty()) {
        std::string why;
        recorder = Recorder::open(options.recordFile, why);
        if (!recorder) {
            logf("player: %s", why.c_str());
            return Driver::kExitUsage;
        }
    }

    Output output(stdout);
    Driver driver(options, output);
    registerBuiltinCommands(driver);
    registerServiceCommands(driver);
    registerJavaCommands(driver);
    registerHttpCommands(driver);
    // Last: the window shows each frame after every other per-frame job.
    std::unique_ptr<WindowLoop> loop;
    if (window) {
        loop = std::make_unique<WindowLoop>(driver, *window);
        registerScreenshotCommand(driver, shotFolder, [&loop] { return loop->captureShown(); });
    } else {
        registerScreenshotCommand(driver, shotFolder);
        registerHeadlessPlayCommand(driver);
    }
    registerGameCommands(driver);
    if (demoScene) {
        driver.setApplicationFactory([] { return new DemoApplication(); });
        registerMonkeyCommand(driver, MonkeyRules{});
    } else {
        registerMonkeyCommand(driver, gameMonkeyRules());
    }
    if (recorder) {
        // Last: it follows what every other part has set up at the launch.
        Recorder* rec = recorder.get();
        if (loop) {
            loop->setRecorder([rec](const std::string& line) { rec->note(line); });
        }
        FrameCapture capture = loop ? FrameCapture([&loop] { return loop->captureShown(); }) : headlessCapture(driver);
        rec->attach(driver, capture, demoScene ? "--demo" : "");
    }
    return driver.run(*script);
}
