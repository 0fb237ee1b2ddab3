// The desktop player: reads the command line, picks the script (a file, standard
// input, or the bundled demo) and hands it to the driver. Exit statuses are the
// driver contract's: 0 done, 1 a command could not act, 2 a bad command line or line.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "player/BuiltinCommands.h"
#include "player/DemoApplication.h"
#include "player/Driver.h"
#include "player/HttpCommands.h"
#include "player/JavaCommands.h"
#include "player/PlayerOptions.h"
#include "player/ServiceCommands.h"

#ifndef LARK_PLAYER_ASSET_DIR
#error "the build names the asset pack in LARK_PLAYER_ASSET_DIR"
#endif

namespace fs = std::filesystem;
using namespace lark;
using namespace lark::player;

namespace {

// The demo script is installed next to the program.
fs::path demoScriptPath()
{
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path("demo.script") : exe.parent_path() / "demo.script";
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    ParsedOptions parsed = parsePlayerOptions(args, environmentDefaults(LARK_PLAYER_ASSET_DIR));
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
    if (options.windowWanted) {
        log("player: there is no window mode yet; running headless");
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
    std::istream* script = &std::cin;
    bool demo = options.script.empty();
    if (options.script != "-") {
        fs::path path = demo ? demoScriptPath() : fs::path(options.script);
        file.open(path);
        if (!file) {
            logf("player: cannot read the script %s", path.c_str());
            return demo ? Driver::kExitFailed : Driver::kExitUsage;
        }
        script = &file;
    }
    if (demo) {
        fs::path shots = fs::path(options.dataDir.empty() ? fs::temp_directory_path() : fs::path(options.dataDir)) /
                         "demo-screenshots";
        // TODO(screenshot): the demo writes one picture per screen here once screenshots exist.
        logf("demo: screenshots of each screen go to %s (not written yet: the player cannot render screenshots)",
             shots.c_str());
    }

    Output output(stdout);
    Driver driver(options, output);
    registerBuiltinCommands(driver);
    registerServiceCommands(driver);
    registerJavaCommands(driver);
    registerHttpCommands(driver);
    // TODO(startup): launch the game's own application object once it exists.
    driver.setApplicationFactory([] { return new DemoApplication(); });
    return driver.run(*script);
}
