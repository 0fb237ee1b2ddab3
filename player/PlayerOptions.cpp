// Command-line parsing for the player: strict numbers, checked ranges, and the
// defaults that follow the mode actually run.
#include "player/PlayerOptions.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <limits>

#include "engine/render/Image.h"

namespace lark::player {

namespace {

// The whole text must be a decimal integer within [low, high].
template <typename T>
std::optional<T> parseInteger(const std::string& text, T low, T high)
{
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

constexpr int kMaxPoints = 16384;
// A window is one pixel per point, and every frame must fit in a picture a screenshot
// can write: the picture limits are the window's.
constexpr int kMaxSide = Image::kMaxDimension;
constexpr std::int64_t kMaxWindowPoints = Image::kMaxPixels;

} // namespace

const char* playerUsage()
{
    return "usage: lark_player [--headless] [--script FILE|-] [--assets DIR] [--data DIR]\n"
           "                   [--size WxH] [--safe-top N] [--seed N] [--service URL]\n"
           "                   [--ads auto|manual] [--banner-height N]\n"
           "                   [--present auto|surface|texture] [--record FILE]";
}

std::string normaliseServiceUrl(const std::string& url)
{
    std::string rest;
    std::string scheme;
    for (const char* prefix : {"http://", "https://"}) {
        std::string p(prefix);
        if (url.compare(0, p.size(), p) == 0) {
            scheme = p;
            rest = url.substr(p.size());
        }
    }
    if (scheme.empty()) {
        return {};
    }
    if (!rest.empty() && rest.back() == '/') {
        rest.pop_back();
    }
    std::string host = rest;
    auto colon = rest.find(':');
    if (colon != std::string::npos) {
        host = rest.substr(0, colon);
        if (!parseInteger<int>(rest.substr(colon + 1), 1, 65535)) {
            return {};
        }
    }
    if (host.empty()) {
        return {};
    }
    for (char c : host) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
        if (!ok) {
            return {}; // a path, a query, user info or a space: not a base address
        }
    }
    return scheme + rest;
}

ParsedOptions parsePlayerOptions(const std::vector<std::string>& args, const OptionDefaults& defaults)
{
    PlayerOptions o;
    o.assetsDir = defaults.assetsDir;
    o.dataDir = defaults.dataDir;
    std::optional<std::uint32_t> seed;
    std::optional<AdsMode> ads;

    auto fail = [](std::string message) { return ParsedOptions{std::nullopt, std::move(message)}; };

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        // Fetches the option's value from "--name=value" or the next argument.
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) {
                return inlineValue;
            }
            if (i + 1 < args.size()) {
                return args[++i];
            }
            return std::nullopt;
        };

        if (name == "--headless" || name == "--help" || name == "-h") {
            if (inlineValue) {
                return fail("option " + name + " takes no value");
            }
            (name == "--headless" ? o.headlessRequested : o.help) = true;
            continue;
        }
        if (name != "--script" && name != "--assets" && name != "--data" && name != "--size" &&
            name != "--safe-top" && name != "--seed" && name != "--service" && name != "--ads" &&
            name != "--banner-height" && name != "--present" && name != "--record") {
            return fail(name.rfind("-", 0) == 0 ? "unknown option " + name : "unexpected argument " + name);
        }
        auto v = value();
        if (!v) {
            return fail("option " + name + " needs a value");
        }
        const std::string& text = *v;
        if (name == "--script") {
            if (text.empty()) {
                return fail("--script needs a file name or -");
            }
            o.script = text;
        } else if (name == "--assets" || name == "--data") {
            if (text.empty()) {
                return fail(name + " needs a folder");
            }
            (name == "--assets" ? o.assetsDir : o.dataDir) = text;
        } else if (name == "--size") {
            auto x = text.find('x');
            auto w = x == std::string::npos ? std::nullopt : parseInteger<int>(text.substr(0, x), 1, kMaxSide);
            auto h = x == std::string::npos ? std::nullopt : parseInteger<int>(text.substr(x + 1), 1, kMaxSide);
            if (!w || !h) {
                return fail("--size wants WxH, two whole numbers from 1 to " + std::to_string(kMaxSide) + ": " +
                            text);
            }
            if (const std::int64_t points = std::int64_t(*w) * *h; points > kMaxWindowPoints) {
                return fail("--size " + text + " is " + std::to_string(points) + " points, more than the " +
                            std::to_string(kMaxWindowPoints) + " (" + std::to_string(kMaxSide) + "x" +
                            std::to_string(kMaxWindowPoints / kMaxSide) + ") a screenshot can hold");
            }
            o.width = *w;
            o.height = *h;
        } else if (name == "--safe-top") {
            auto n = parseInteger<int>(text, 0, kMaxPoints);
            if (!n) {
                return fail("--safe-top wants a whole number of points from 0: " + text);
            }
            o.safeTop = *n;
        } else if (name == "--seed") {
            seed = parseInteger<std::uint32_t>(text, 0, std::numeric_limits<std::uint32_t>::max());
            if (!seed) {
                return fail("--seed wants a whole number from 0 to 4294967295: " + text);
            }
        } else if (name == "--service") {
            o.serviceUrl = normaliseServiceUrl(text);
            if (o.serviceUrl.empty()) {
                return fail("--service wants http(s)://host[:port]: " + text);
            }
        } else if (name == "--ads") {
            if (text != "auto" && text != "manual") {
                return fail("--ads wants auto or manual: " + text);
            }
            ads = text == "auto" ? AdsMode::Auto : AdsMode::Manual;
        } else if (name == "--banner-height") {
            auto n = parseInteger<int>(text, 0, kMaxPoints);
            if (!n) {
                return fail("--banner-height wants a whole number of points from 0: " + text);
            }
            o.bannerHeight = *n;
        } else if (name == "--record") {
            if (text.empty()) {
                return fail("--record needs a file name");
            }
            o.recordFile = text;
        } else if (name == "--present") {
            if (text == "auto") {
                o.present = PresentMode::Auto;
            } else if (text == "surface") {
                o.present = PresentMode::Surface;
            } else if (text == "texture") {
                o.present = PresentMode::Texture;
            } else {
                return fail("--present wants auto, surface or texture: " + text);
            }
        }
    }

    // Checked once every option is in: --size may come after --safe-top.
    if (o.safeTop >= o.height) {
        return fail("--safe-top must be less than the window height");
    }
    o.windowWanted = !o.headlessRequested && defaults.displayPresent;
    // The defaults below follow the mode: a caller whose window then fails to open
    // parses again without a display, to run headless with headless defaults.
    o.headless = !o.windowWanted;
    o.seed = seed.value_or(o.headless ? 1u : defaults.timeSeed);
    o.ads = ads.value_or(o.headless ? AdsMode::Manual : AdsMode::Auto);
    return ParsedOptions{o, {}};
}

OptionDefaults environmentDefaults(const std::string& builtAssetsDir)
{
    OptionDefaults d;
    auto env = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        return v != nullptr ? v : "";
    };
    d.displayPresent = !env("DISPLAY").empty() || !env("WAYLAND_DISPLAY").empty();
    d.assetsDir = builtAssetsDir;
    if (std::string xdg = env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') {
        d.dataDir = xdg + "/lark-player";
    } else if (std::string home = env("HOME"); !home.empty()) {
        d.dataDir = home + "/.local/share/lark-player";
    }
    d.timeSeed = static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return d;
}

} // namespace lark::player
