// lark_assetgen: draws the asset pack's pictures from their descriptions.
//   lark_assetgen --out DIR [--font FILE] [--stamp FILE] [--force] [--jobs N] [--quiet] INPUT...
// INPUT is a description file or a folder searched for *.json. A picture newer than
// its description and than this program is left alone unless --force is given.
// Exit status: 0 all drawn, 1 some description or picture failed, 2 bad command line.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/assetgen/Description.h"

#ifndef LARK_FONT_DEFAULT
#define LARK_FONT_DEFAULT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace fs = std::filesystem;
using namespace lark::assetgen;

namespace {

int usage(const char* message)
{
    std::fprintf(stderr, "lark_assetgen: %s\n", message);
    std::fprintf(stderr,
                 "usage: lark_assetgen --out DIR [--font FILE] [--stamp FILE] [--force] [--jobs N] [--quiet] "
                 "INPUT...\n");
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
    DrawOptions options;
    options.defaultFont = LARK_FONT_DEFAULT;
    bool force = false;
    bool quiet = false;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" || arg == "--font" || arg == "--stamp" || arg == "--jobs") {
            if (i + 1 >= argc) {
                return usage((arg + " needs a value").c_str());
            }
            const char* v = argv[++i];
            if (arg == "--out") {
                outDir = v;
            } else if (arg == "--font") {
                options.defaultFont = v;
            } else if (arg == "--stamp") {
                stamp = v;
            } else {
                int n = std::atoi(v);
                if (n < 1 || n > 256) {
                    return usage("--jobs takes 1 to 256");
                }
                jobs = static_cast<unsigned>(n);
            }
        } else if (arg == "--force") {
            force = true;
        } else if (arg == "--quiet") {
            quiet = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return usage(("unknown option " + arg).c_str());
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

    // Folders are searched in sorted order, so that messages and the draw order are
    // the same on every machine.
    std::vector<std::string> files;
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
            std::fprintf(stderr, "lark_assetgen: %s: no such file or folder\n", input.c_str());
            return 1;
        }
    }

    bool failed = false;
    DescriptionSet set;
    for (const std::string& file : files) {
        std::string error;
        if (!set.load(file, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            failed = true;
        }
    }

    // Two descriptions of one file would overwrite each other in an order nobody chose.
    std::map<std::string, const PictureJob*> byOut;
    std::vector<const PictureJob*> todo;
    std::vector<bool> duplicate(set.jobs().size(), false);
    for (std::size_t i = 0; i < set.jobs().size(); ++i) {
        const PictureJob& job = set.jobs()[i];
        auto [it, inserted] = byOut.emplace(job.out, &job);
        if (!inserted) {
            std::fprintf(stderr, "%s: picture %d: \"%s\" is also drawn by %s\n", job.source.c_str(), job.index,
                         job.out.c_str(), it->second->source.c_str());
            failed = true;
            duplicate[i] = true;
        }
    }
    std::error_code ec;
    const fs::file_time_type toolTime = modified(fs::read_symlink("/proc/self/exe", ec));
    std::size_t upToDate = 0;
    for (std::size_t i = 0; i < set.jobs().size(); ++i) {
        const PictureJob& job = set.jobs()[i];
        if (duplicate[i]) {
            continue;
        }
        const fs::path target = fs::path(outDir) / job.out;
        const auto targetTime = modified(target);
        if (!force && targetTime != fs::file_time_type::min() && targetTime >= modified(job.source) &&
            targetTime >= toolTime) {
            ++upToDate;
            continue;
        }
        todo.push_back(&job);
    }

    std::atomic<std::size_t> next{0};
    std::atomic<bool> anyFailed{false};
    std::mutex printMutex;
    auto worker = [&] {
        Fonts fonts;
        for (std::size_t i = next++; i < todo.size(); i = next++) {
            const PictureJob& job = *todo[i];
            DrawnPicture picture;
            std::string error;
            bool ok = drawPicture(job, options, fonts, &picture, &error) &&
                      writePicture((fs::path(outDir) / job.out).string(), picture, &error);
            if (!ok) {
                anyFailed = true;
                std::lock_guard<std::mutex> lock(printMutex);
                std::fprintf(stderr, "%s\n", error.c_str());
            }
        }
    };
    std::vector<std::thread> threads;
    const unsigned count = static_cast<unsigned>(std::min<std::size_t>(jobs, std::max<std::size_t>(1, todo.size())));
    for (unsigned t = 0; t + 1 < count; ++t) {
        threads.emplace_back(worker);
    }
    worker();
    for (std::thread& t : threads) {
        t.join();
    }
    failed = failed || anyFailed;

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!quiet) {
        std::printf("lark_assetgen: %zu drawn, %zu up to date, %s in %.2f s\n", todo.size(), upToDate,
                    failed ? "with errors" : "no errors", seconds);
    }
    // The stamp tells the build that every picture is in place; after an error the
    // next build must try again.
    if (!stamp.empty()) {
        if (failed) {
            fs::remove(stamp, ec);
        } else {
            std::ofstream(stamp) << "pictures drawn\n";
        }
    }
    return failed ? 1 : 0;
}
