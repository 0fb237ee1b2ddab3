// lark_soundgen: synthesises the asset pack's sounds from their descriptions and
// writes them as MP3.
//   lark_soundgen --out DIR [--stamp FILE] [--force] [--jobs N] [--quiet] INPUT...
// INPUT is a description file or a folder searched for *.json. A sound newer than its
// description and than this program is left alone unless --force is given.
// Exit status: 0 all made, 1 some description or sound failed, 2 bad command line.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/common/ToolMain.h"
#include "tools/soundgen/Mp3Encoder.h"
#include "tools/soundgen/SoundDescription.h"
#include "tools/soundgen/Synth.h"

namespace fs = std::filesystem;
using namespace lark::soundgen;

int main(int argc, char** argv)
{
    lark::tools::ToolInfo tool;
    tool.name = "lark_soundgen";
    tool.usage = "lark_soundgen --out DIR [--stamp FILE] [--force] [--jobs N] [--quiet] INPUT...";
    lark::tools::CommandLine line;
    if (!lark::tools::parseCommandLine(argc, argv, tool, &line)) {
        return 2;
    }

    // Folders are searched in sorted order, so that messages come out the same on
    // every machine.
    std::vector<std::string> files;
    bool failed = false;
    for (const std::string& input : line.inputs) {
        if (!lark::tools::findDescriptions(tool, input, &files)) {
            failed = true;
        }
    }

    SoundDescriptions descriptions;
    for (const std::string& file : files) {
        std::string error;
        if (!descriptions.load(file, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            failed = true;
        }
    }

    auto plan = lark::tools::planWork(line, descriptions.sounds(), [](const Sound& sound, const Sound& first) {
        std::fprintf(stderr, "%s: \"%s\" is also made by %s\n", sound.label().c_str(), sound.out.c_str(),
                     first.source.c_str());
    });
    failed = failed || plan.duplicates;

    // The longest sounds go first, so that the last worker is not left with the music.
    std::vector<const Sound*>& todo = plan.todo;
    std::stable_sort(todo.begin(), todo.end(),
                     [](const Sound* a, const Sound* b) { return a->duration > b->duration; });
    const bool made = lark::tools::runInParallel(todo.size(), line.jobs, [&]() -> lark::tools::Work {
        return [&](std::size_t i, std::string* error) {
            const Sound& sound = *todo[i];
            Samples samples;
            std::vector<std::uint8_t> mp3;
            if (!renderSound(sound, &samples, error)) {
                return false;
            }
            if (!encodeMp3(samples, sound.bitrate, sound.loop, &mp3, error)) {
                *error = sound.label() + ": " + *error;
                return false;
            }
            if (!writeFileAtomically((fs::path(line.outDir) / sound.out).string(), mp3, error)) {
                *error = sound.label() + ": " + *error;
                return false;
            }
            return true;
        };
    });
    failed = failed || !made;

    return lark::tools::finish(tool, line, "made", todo.size(), plan.upToDate, failed, "sounds made\n");
}
