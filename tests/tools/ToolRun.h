// A command-line tool run under test: its exit status and what it wrote to standard
// output and standard error, caught in files of a scratch folder.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lark::tooltest {

struct ToolRun {
    int status = -1; // -1 when the tool did not exit by itself
    std::string out;
    std::string err;

    std::vector<std::string> errLines() const
    {
        std::vector<std::string> lines;
        std::istringstream in(err);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
};

// Runs the shell command line `command` (its words quoted by the caller) with its
// standard output and error in stdout.txt and stderr.txt of `scratch`.
inline ToolRun runTool(const std::string& command, const std::filesystem::path& scratch)
{
    const std::filesystem::path outFile = scratch / "stdout.txt", errFile = scratch / "stderr.txt";
    const std::string redirected = command + " >'" + outFile.string() + "' 2>'" + errFile.string() + "'";
    ToolRun r;
    const int raw = std::system(redirected.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    const auto slurp = [](const std::filesystem::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    r.out = slurp(outFile);
    r.err = slurp(errFile);
    return r;
}

} // namespace lark::tooltest
