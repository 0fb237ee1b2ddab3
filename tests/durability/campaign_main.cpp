// settings_crash_campaign [--kills N] [--seed S] [--folder DIR] [--child PATH]
//                         [--fault early-ack|torn] [--calls-only] [--span WRITES]
// Runs the settings store's crash campaign (tests/durability/CrashCampaign.h) and
// prints its summary; exits 0 when no acknowledged write was lost and every open was
// clean, 1 otherwise, 2 on a bad command line. docs/durability.md has the commands.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/durability/CrashCampaign.h"

int main(int argc, char** argv)
{
    lark::durability::CampaignOptions options;
    options.child = LARK_CRASH_CHILD;
    options.folder = (std::filesystem::temp_directory_path()
                      / ("lark-crash-campaign-" + std::to_string(::getpid()))).string();
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "settings_crash_campaign: %s wants a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--kills") {
            options.kills = std::atoi(next().c_str());
        } else if (arg == "--seed") {
            options.seed = std::strtoull(next().c_str(), nullptr, 10);
        } else if (arg == "--folder") {
            options.folder = next();
            keep = true;
        } else if (arg == "--child") {
            options.child = next();
        } else if (arg == "--fault") {
            options.fault = next();
        } else if (arg == "--calls-only") {
            options.timerKills = false;
        } else if (arg == "--span") {
            options.span = std::atoi(next().c_str());
        } else {
            std::fprintf(stderr, "settings_crash_campaign: unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    if (options.kills < 1 || options.span < 1) {
        std::fprintf(stderr, "settings_crash_campaign: --kills and --span want a positive number\n");
        return 2;
    }
    std::printf("settings crash campaign: seed %llu, %d kills, store in %s\n",
                static_cast<unsigned long long>(options.seed), options.kills, options.folder.c_str());
    std::fflush(stdout);
    lark::durability::CampaignResult result = lark::durability::runCampaign(options);
    std::fputs(result.summary().c_str(), stdout);
    if (!keep) {
        std::error_code ec;
        std::filesystem::remove_all(options.folder, ec);
    }
    return result.clean() ? 0 : 1;
}
