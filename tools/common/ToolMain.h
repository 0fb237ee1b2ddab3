// What the asset tools' programs share: the command line
//   TOOL --out DIR [--stamp FILE] [--force] [--jobs N] [--quiet] [own options] INPUT...
// the search of inputs for descriptions, which outputs are up to date, running the
// work on threads, and the closing summary, stamp and exit status.
#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace lark::tools {

// An option of one tool only, taking a value (as assetgen's --font).
struct ValueOption {
    std::string name;
    std::function<void(const char* value)> set;
};

struct ToolInfo {
    const char* name;      // "lark_soundgen": the start of every message
    const char* usage;     // the usage line after "usage: "
    std::vector<ValueOption> valueOptions;
    // --jobs read as atoi does (digits then anything) rather than as a whole number.
    bool lenientJobs = false;
};

struct CommandLine {
    std::string outDir;
    std::string stamp;
    bool force = false;
    bool quiet = false;
    unsigned jobs = 1;
    std::vector<std::string> inputs;
    std::chrono::steady_clock::time_point started;
};

// Reads the command line into `line`; on a mistake prints it with the usage and returns
// false (the program then exits with status 2).
bool parseCommandLine(int argc, char** argv, const ToolInfo& tool, CommandLine* line);

// A source file found from an input, and its name relative to that input: the path
// below the folder given, or just the file's name when the file itself was given.
struct FoundSource {
    std::string path;
    std::string relative;
};

// Appends `input` if it is a file, or the files ending in `extension` below it in
// sorted order if it is a folder (so that messages come out the same on every
// machine); otherwise prints "TOOL: INPUT: no such file or folder" and returns false.
bool findSources(const ToolInfo& tool, const std::string& input, const char* extension,
                 std::vector<FoundSource>* found);

// The same for *.json descriptions, paths only.
bool findDescriptions(const ToolInfo& tool, const std::string& input, std::vector<std::string>* files);

// The time a file was last written, or file_time_type::min() when it has none.
std::filesystem::file_time_type modified(const std::filesystem::path& path);

// Whether `out` (below the output folder) is newer than its description and than this
// program, and so is left alone without --force.
bool upToDate(const CommandLine& line, const std::string& out, const std::string& source,
              std::filesystem::file_time_type toolTime);

// The time this program was built (its file's last write).
std::filesystem::file_time_type toolTime();

// What is to be made of the described items, each with its `out` and `source`. Two
// items of one output would overwrite each other in an order nobody chose: every one
// after the first is reported by `reportDuplicate(item, first)` and left out.
template <typename Item>
struct Plan {
    std::vector<const Item*> todo;
    std::size_t upToDate = 0;
    bool duplicates = false;
};

template <typename Item, typename Report>
Plan<Item> planWork(const CommandLine& line, const std::vector<Item>& items, Report reportDuplicate)
{
    Plan<Item> plan;
    std::map<std::string, const Item*> byOut;
    const std::filesystem::file_time_type built = toolTime();
    for (const Item& item : items) {
        auto [it, inserted] = byOut.emplace(item.out, &item);
        if (!inserted) {
            reportDuplicate(item, *it->second);
            plan.duplicates = true;
            continue;
        }
        if (upToDate(line, item.out, item.source, built)) {
            ++plan.upToDate;
            continue;
        }
        plan.todo.push_back(&item);
    }
    return plan;
}

// Does one piece of work; on failure fills the error line and returns false.
using Work = std::function<bool(std::size_t index, std::string* error)>;

// Runs work(i) for every i below `count` on up to `jobs` threads (the calling thread
// being one), each thread with its own Work from `makeWork`; every error is printed as
// a line on stderr. Returns whether all succeeded.
bool runInParallel(std::size_t count, unsigned jobs, const std::function<Work()>& makeWork);

// Prints "TOOL: N <made>, M up to date, ... in S s" unless --quiet, writes the stamp
// (`stampText`) after a run without errors or removes it after one with, and returns
// the exit status.
int finish(const ToolInfo& tool, const CommandLine& line, const char* made, std::size_t madeCount,
           std::size_t upToDateCount, bool failed, const char* stampText);

} // namespace lark::tools
