// Scratch files for layout tests: a folder removed afterwards, and a one-call writer
// of small layout texts into it.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

namespace lark::testing {

class LayoutDir {
public:
    LayoutDir()
    {
        static std::atomic<int> counter{0};
        _path = std::filesystem::temp_directory_path() /
                ("lark-layout-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(_path);
    }
    ~LayoutDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    LayoutDir(const LayoutDir&) = delete;
    LayoutDir& operator=(const LayoutDir&) = delete;

    // Writes `text` as `name` and answers its absolute path.
    std::string write(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path file = _path / name;
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }
    std::string path(const std::string& name) const { return (_path / name).string(); }

private:
    std::filesystem::path _path;
};

} // namespace lark::testing
