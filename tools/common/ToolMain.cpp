/*
 * Carries a tool's run from its arguments to its exit status. parseCommandLine fills the
 * CommandLine that later steps read, findSources expands the inputs, and upToDate compares file
 * times to tell which outputs can stay. runInParallel then hands out the remaining work by index,
 * and finish reports, updates the stamp and gives the status. parseCommandLine must come first,
 * since it also starts the clock that finish reads.
 */
#include "tools/common/ToolMain.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;

namespace lark::tools {

namespace {

// Returns false in every case, so that parseCommandLine can print and fail in one statement.
bool usage(const ToolInfo& tool, const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", tool.name, message.c_str());
    std::fprintf(stderr, "usage: %s\n", tool.usage);
    return false;
}

// "8x" gives 8 when lenient and is refused otherwise. Text without digits reads as 0 in the
// lenient case and fails the range check, as an empty value does in both.
bool readJobs(const ToolInfo& tool, const char* v, unsigned* jobs)
{
    long n = 0;
    if (tool.lenientJobs) {
        n = std::atoi(v);
    } else {
        char* end = nullptr;
        n = std::strtol(v, &end, 10);
        if (*end != '\0') {
            return false;
        }
    }
    if (n < 1 || n > 256) {
        return false;
    }
    *jobs = static_cast<unsigned>(n);
    return true;
}

} // namespace

bool parseCommandLine(int argc, char** argv, const ToolInfo& tool, CommandLine* line)
{
    // hardware_concurrency() may return 0 when the number is unknown.
    line->jobs = std::max(1u, std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto own = std::find_if(tool.valueOptions.begin(), tool.valueOptions.end(),
                                [&arg](const ValueOption& o) { return o.name == arg; });
        // The shared names are tested first below, so a tool's own option of the same name would
        // never have its `set` called.
        if (arg == "--out" || arg == "--stamp" || arg == "--jobs" || own != tool.valueOptions.end()) {
            if (i + 1 >= argc) {
                return usage(tool, arg + " needs a value");
            }
            const char* v = argv[++i];
            if (arg == "--out") {
                line->outDir = v;
            } else if (arg == "--stamp") {
                line->stamp = v;
            } else if (arg == "--jobs") {
                if (!readJobs(tool, v, &line->jobs)) {
                    return usage(tool, "--jobs takes 1 to 256");
                }
            } else {
                own->set(v);
            }
        } else if (arg == "--force") {
            line->force = true;
        } else if (arg == "--quiet") {
            line->quiet = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return usage(tool, "unknown option " + arg);
        } else {
            line->inputs.push_back(arg);
        }
    }
    if (line->outDir.empty()) {
        return usage(tool, "--out is required");
    }
    if (line->inputs.empty()) {
        return usage(tool, "no description given");
    }
    line->started = std::chrono::steady_clock::now();
    return true;
}

bool findSources(const ToolInfo& tool, const std::string& input, const char* extension,
                 std::vector<FoundSource>* found)
{
    std::error_code ec;
    if (fs::is_directory(input, ec)) {
        std::vector<FoundSource> below;
        for (auto it = fs::recursive_directory_iterator(input, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (it->is_regular_file() && it->path().extension() == extension) {
                below.push_back({it->path().string(), it->path().lexically_relative(input).generic_string()});
            }
        }
        // Folder iteration has no fixed order. Only this input's files are sorted; the inputs
        // themselves keep their command-line order.
        std::sort(below.begin(), below.end(),
                  [](const FoundSource& a, const FoundSource& b) { return a.path < b.path; });
        found->insert(found->end(), below.begin(), below.end());
        return true;
    }
    if (fs::is_regular_file(input, ec)) {
        found->push_back({input, fs::path(input).filename().string()});
        return true;
    }
    std::fprintf(stderr, "%s: %s: no such file or folder\n", tool.name, input.c_str());
    return false;
}

bool findDescriptions(const ToolInfo& tool, const std::string& input, std::vector<std::string>* files)
{
    std::vector<FoundSource> found;
    if (!findSources(tool, input, ".json", &found)) {
        return false;
    }
    for (const FoundSource& f : found) {
        files->push_back(f.path);
    }
    return true;
}

// The minimum time stands for a file whose time cannot be read, so it compares as older than any
// real one.
fs::file_time_type modified(const fs::path& path)
{
    std::error_code ec;
    auto t = fs::last_write_time(path, ec);
    return ec ? fs::file_time_type::min() : t;
}

// /proc/self/exe links to the running program. If the link cannot be read, the path is empty and
// the result is the minimum time, which holds no output back.
fs::file_time_type toolTime()
{
    std::error_code ec;
    return modified(fs::read_symlink("/proc/self/exe", ec));
}

bool upToDate(const CommandLine& line, const std::string& out, const std::string& source, fs::file_time_type built)
{
    // The test against min() is needed because a missing output and a missing source would
    // otherwise compare as equal and count as up to date. Equal real times do count.
    const auto targetTime = modified(fs::path(line.outDir) / out);
    return !line.force && targetTime != fs::file_time_type::min() && targetTime >= modified(source) &&
           targetTime >= built;
}

bool runInParallel(std::size_t count, unsigned jobs, const std::function<Work()>& makeWork)
{
    std::atomic<std::size_t> next{0};
    std::atomic<bool> anyFailed{false};
    std::mutex printMutex;
    auto worker = [&] {
        // Made inside the thread, so that state held by one Work is not shared with another
        // thread.
        const Work work = makeWork();
        // The atomic increment gives each index to one thread only; a thread stops at its first
        // index past the end. A failed item does not stop the others.
        for (std::size_t i = next++; i < count; i = next++) {
            std::string error;
            if (!work(i, &error)) {
                anyFailed = true;
                std::lock_guard<std::mutex> lock(printMutex);
                std::fprintf(stderr, "%s\n", error.c_str());
            }
        }
    };
    std::vector<std::thread> threads;
    // Three items with 8 jobs use 3 threads: two started here and the caller. With no items the
    // caller still runs once and finds nothing to do.
    const auto threadCount = static_cast<unsigned>(std::min<std::size_t>(jobs, std::max<std::size_t>(1, count)));
    for (unsigned t = 0; t + 1 < threadCount; ++t) {
        threads.emplace_back(worker);
    }
    worker();
    // The workers use this function's locals by reference, so all must end before it returns.
    for (std::thread& t : threads) {
        t.join();
    }
    return !anyFailed;
}

int finish(const ToolInfo& tool, const CommandLine& line, const char* made, std::size_t madeCount,
           std::size_t upToDateCount, bool failed, const char* stampText)
{
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - line.started).count();
    if (!line.quiet) {
        std::printf("%s: %zu %s, %zu up to date, %s in %.2f s\n", tool.name, madeCount, made, upToDateCount,
                    failed ? "with errors" : "no errors", seconds);
    }
    // The stamp tells the build that every output is in place; after an error the
    // next build must try again.
    if (!line.stamp.empty()) {
        if (failed) {
            // The error is ignored, since there may be no stamp to remove.
            std::error_code ec;
            fs::remove(line.stamp, ec);
        } else {
            std::ofstream(line.stamp) << stampText;
        }
    }
    return failed ? 1 : 0;
}

} // namespace lark::tools
