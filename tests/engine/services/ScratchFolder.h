// A folder of its own for one test of the settings store or the audio player, removed
// afterwards, and a look into the engine log for the lines a test expects.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace lark::testing {

class ScratchFolder {
public:
    ScratchFolder()
    {
        static int counter = 0;
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("lark-services-") + (info ? info->name() : "test") + "-"
                           + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        std::replace(name.begin(), name.end(), '/', '_');
        _path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string file(const std::string& relative) const { return (_path / relative).string(); }

    std::string write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const
    {
        std::filesystem::path target = _path / relative;
        std::filesystem::create_directories(target.parent_path());
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return target.string();
    }

private:
    std::filesystem::path _path;
};

// How many engine log lines contain `part`.
inline int countLogLines(const std::string& part)
{
    auto lines = Logger::getInstance().lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const LogLine& line) { return line.text.find(part) != std::string::npos; }));
}

} // namespace lark::testing
