// The player's command line: every option of the driver contract, parsed and checked,
// with the defaults that depend on whether a window was asked for. Parsing never
// exits or prints: the caller reports the error and picks the exit status.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lark::player {

enum class AdsMode { Auto, Manual };
// How the window shows frames: its own surface, an accelerated renderer's texture, or
// (auto) the texture only when the renderer is accelerated for real.
enum class PresentMode { Auto, Surface, Texture };

struct PlayerOptions {
    // --headless given. Without it a window is wanted when a display is there.
    bool headlessRequested = false;
    // No --headless and a display is there.
    bool windowWanted = false;
    // The mode run: headless unless a window is wanted (and, in the player, opened).
    bool headless = true;
    // "" : no script (demo headless, interactive in a window); "-" : standard input.
    std::string script;
    std::string assetsDir;
    std::string dataDir;
    // Where the Java stand-in puts its pictures, gallery and mails; empty: dataDir. Not
    // an option: the demo walk sets it to its screenshot folder.
    std::string javaDataDir;
    int width = 768;
    int height = 1024;
    int safeTop = 0;
    std::uint32_t seed = 1;
    // Scheme, host and optional port, without a trailing '/'; empty when not given.
    std::string serviceUrl;
    AdsMode ads = AdsMode::Manual;
    int bannerHeight = 50;
    PresentMode present = PresentMode::Auto;
    // --record FILE: where the run is written down as a script; empty: no recording.
    std::string recordFile;
    bool help = false;
};

struct ParsedOptions {
    std::optional<PlayerOptions> options;
    std::string error; // set when options is empty
};

// Where the defaults come from: the environment and the build, handed in so that tests
// can pin them.
struct OptionDefaults {
    bool displayPresent = false;
    std::string assetsDir;
    std::string dataDir;
    // Used for --seed when a window is run; headless runs always default to 1.
    std::uint32_t timeSeed = 0;
};

// `args` without the program name.
ParsedOptions parsePlayerOptions(const std::vector<std::string>& args, const OptionDefaults& defaults);

// Reads DISPLAY / WAYLAND_DISPLAY, XDG_DATA_HOME / HOME and the clock.
OptionDefaults environmentDefaults(const std::string& builtAssetsDir);

// One usage text for --help and for errors.
const char* playerUsage();

// "http://host", "https://host:8080" (a trailing '/' is dropped); empty on anything else.
std::string normaliseServiceUrl(const std::string& url);

} // namespace lark::player
