// What a driver run under test leaves to look at: its standard output, caught in a
// temporary file and read back whole or line by line, and the engine's log.
#pragma once

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "player/Dumps.h"

namespace lark::test {

// The driver's standard output: hand output() to the Driver, read text() or lines()
// at any point of the run or after it.
class CapturedOutput {
public:
    CapturedOutput() : _sink(std::tmpfile()), _output(_sink) {}
    ~CapturedOutput() { std::fclose(_sink); }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    player::Output& output() { return _output; }

    // Everything printed so far.
    std::string text()
    {
        std::fflush(_sink);
        std::rewind(_sink);
        std::string all;
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, _sink)) {
            all.append(buffer, n);
        }
        return all;
    }

    // The printed lines, without their line breaks.
    std::vector<std::string> lines()
    {
        std::vector<std::string> split;
        std::istringstream in(text());
        for (std::string line; std::getline(in, line);) {
            split.push_back(line);
        }
        return split;
    }

private:
    std::FILE* _sink;
    player::Output _output;
};

// Whether a log line of the engine holds `text`.
inline bool logged(const std::string& text)
{
    for (const LogLine& line : Logger::getInstance().lines()) {
        if (line.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace lark::test
