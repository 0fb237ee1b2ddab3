// lark_soundgen: synthesises the asset pack's sounds from their descriptions and
// writes them as MP3.
//   lark_soundgen --out DIR [--stamp FILE] [--force] [--jobs N] [--quiet] INPUT...
// INPUT is a description file or a folder searched for *.json. A sound newer than its
// description and than this program is left alone unless --force is given.
// Exit status: 0 all made, 1 some description or sound failed, 2 bad command line.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/soundgen/Mp3Encoder.h"
#include "tools/soundgen/SoundDescription.h"
#include "tools/soundgen/Synth.h"

namespace fs = std::filesystem;
using namespace lark::soundgen;

namespace {

int usage(const std::string& message)
{
    std::fprintf(stderr, "lark_soundgen: %s\n", message.c_str());
    std::fprintf(stderr, "usage: lark_soundgen --out DIR [--stamp FILE] [--force] [--jobs N] [--quiet] INPUT...\n");
    return 2;
}

fs::file_time_type modified(const fs::path& path)
{
    std::error_code ec;
    auto t = fs::last_write_time(path, ec);
    return ec ? fs::file_time_type::min() : t;
}

} // namespace

int main(int argc, char** argv)
{
    std::string outDir;
    std::string stamp;
    bool force = false;
    bool quiet = false;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" || arg == "--stamp" || arg == "--jobs") {
            if (i + 1 >= argc) {
                return usage(arg + " needs a value");
            }
            const std::string v = argv[++i];
            if (arg == "--out") {
                outDir = v;
            } else if (arg == "--stamp") {
                stamp = v;
            } else {
                char* end = nullptr;
                long n = std::strtol(v.c_str(), &end, 10);
                if (end != v.c_str() + v.size() || n < 1 || n > 256) {
                    return usage("--jobs takes 1 to 256");
                }
                jobs = static_cast<unsigned>(n);
            }
        } else if (arg == "--force") {
            force = true;
        } else if (arg == "--quiet") {
            quiet = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return usage("unknown option " + arg);
        } else {
            inputs.push_back(arg);
        }
    }
    if (outDir.empty()) {
        return usage("--out is required");
    }
    if (inputs.empty()) {
        return usage("no description given");
    }
    const auto started = std::chrono::steady_clock::now();

    // Folders are searched in sorted order, so that messages come out the same on
    // every machine.
    std::vector<std::string> files;
    bool failed = false;
    for (const std::string& input : inputs) {
        std::error_code ec;
        if (fs::is_directory(input, ec)) {
            std::vector<std::string> found;
            for (auto it = fs::recursive_directory_iterator(input, ec); !ec && it != fs::recursive_directory_iterator();
                 it.increment(ec)) {
                if (it->is_regular_file() && it->path().extension() == ".json") {
                    found.push_back(it->path().string());
                }
            }
            std::sort(found.begin(), found.end());
            files.insert(files.end(), found.begin(), found.end());
        } else if (fs::is_regular_file(input, ec)) {
            files.push_back(input);
        } else {
            std::fprintf(stderr, "lark_soundgen: %s: no such file or folder\n", input.c_str());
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

    // Two descriptions of one file would overwrite each other in an order nobody chose.
    const std::vector<Sound>& sounds = descriptions.sounds();
    std::map<std::string, const Sound*> byOut;
    std::vector<const Sound*> todo;
    std::error_code ec;
    const fs::file_time_type toolTime = modified(fs::read_symlink("/proc/self/exe", ec));
    std::size_t upToDate = 0;
    for (const Sound& sound : sounds) {
        auto [it, inserted] = byOut.emplace(sound.out, &sound);
        if (!inserted) {
            std::fprintf(stderr, "%s: \"%s\" is also made by %s\n", sound.label().c_str(), sound.out.c_str(),
                         it->second->source.c_str());
            failed = true;
            continue;
        }
        const auto targetTime = modified(fs::path(outDir) / sound.out);
        if (!force && targetTime != fs::file_time_type::min() && targetTime >= modified(sound.source) &&
            targetTime >= toolTime) {
            ++upToDate;
            continue;
        }
        todo.push_back(&sound);
    }

    // The longest sounds go first, so that the last worker is not left with the music.
    std::stable_sort(todo.begin(), todo.end(),
                     [](const Sound* a, const Sound* b) { return a->duration > b->duration; });
    std::atomic<std::size_t> next{0};
    std::atomic<bool> anyFailed{false};
    std::mutex printMutex;
    auto worker = [&] {
        for (std::size_t i = next++; i < todo.size(); i = next++) {
            const Sound& sound = *todo[i];
            Samples samples;
            std::vector<std::uint8_t> mp3;
            std::string error;
            bool ok = renderSound(sound, &samples, &error);
            if (ok && !encodeMp3(samples, sound.bitrate, sound.loop, &mp3, &error)) {
                error = sound.label() + ": " + error;
                ok = false;
            }
            if (ok && !writeFileAtomically((fs::path(outDir) / sound.out).string(), mp3, &error)) {
                error = sound.label() + ": " + error;
                ok = false;
            }
            if (!ok) {
                anyFailed = true;
                std::lock_guard<std::mutex> lock(printMutex);
                std::fprintf(stderr, "%s\n", error.c_str());
            }
        }
    };
    std::vector<std::thread> threads;
    const auto count = static_cast<unsigned>(std::min<std::size_t>(jobs, std::max<std::size_t>(1, todo.size())));
    for (unsigned t = 0; t + 1 < count; ++t) {
        threads.emplace_back(worker);
    }
    worker();
    for (std::thread& t : threads) {
        t.join();
    }
    failed = failed || anyFailed;

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!quiet) {
        std::printf("lark_soundgen: %zu made, %zu up to date, %s in %.2f s\n", todo.size(), upToDate,
                    failed ? "with errors" : "no errors", seconds);
    }
    // The stamp tells the build that every sound is in place; after an error the next
    // build must try again.
    if (!stamp.empty()) {
        if (failed) {
            fs::remove(stamp, ec);
        } else {
            std::ofstream(stamp) << "sounds made\n";
        }
    }
    return failed ? 1 : 0;
}
