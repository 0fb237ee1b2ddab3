// Name resolution below the asset pack, whole-file reads and the writable folder.
// Only this file and the engine's services touch the file system for assets.
#include "engine/core/FileUtils.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace lark {

namespace {

// A name that climbs out of the folder it is resolved in ("../x", "a/../../x") could
// reach any file on the machine; one ".." anywhere is refused, whatever it cancels.
bool hasParentComponent(const std::string& name)
{
    for (const fs::path& part : fs::path(name)) {
        if (part == "..") {
            return true;
        }
    }
    return false;
}

bool isRegularFile(const fs::path& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool isFolder(const fs::path& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

} // namespace

FileUtils& FileUtils::getInstance()
{
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils()
{
    reset();
}

void FileUtils::reset()
{
    _root.clear();
    _searchPaths.assign(1, std::string());
    _writable.clear();
}

void FileUtils::setResourceRoot(const std::string& root)
{
    // Resolved names are handed on and resolved again (a texture's path, a layout's
    // picture); a relative root would be prefixed twice.
    std::error_code error;
    const std::filesystem::path absolute = root.empty() ? std::filesystem::path() : std::filesystem::absolute(root, error);
    _root = error || root.empty() ? root : absolute.lexically_normal().string();
}

void FileUtils::addSearchPath(const std::string& path, bool front)
{
    if (std::find(_searchPaths.begin(), _searchPaths.end(), path) != _searchPaths.end()) {
        return; // a second entry could only ever repeat the first one's answers
    }
    if (front) {
        _searchPaths.insert(_searchPaths.begin(), path);
    } else {
        _searchPaths.push_back(path);
    }
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths)
{
    _searchPaths.clear();
    for (const std::string& path : paths) {
        addSearchPath(path);
    }
}

std::string FileUtils::fullPathForFilename(const std::string& name) const
{
    if (name.empty()) {
        return {};
    }
    if (hasParentComponent(name)) {
        log("FileUtils: refused a name that leaves the asset folder: " + name);
        return {};
    }
    const fs::path asked(name);
    if (asked.is_absolute()) {
        return isRegularFile(asked) ? name : std::string();
    }
    const fs::path root(_root);
    for (const std::string& searchPath : _searchPaths) {
        // An absolute search path stands on its own; operator/ already drops the root then.
        fs::path candidate = root / fs::path(searchPath) / asked;
        if (isRegularFile(candidate)) {
            return candidate.lexically_normal().string();
        }
    }
    return {};
}

bool FileUtils::isFolderNotFile(const std::string& name) const
{
    // Refused names have been logged as such, and say nothing about folders.
    if (name.empty() || hasParentComponent(name) || !fullPathForFilename(name).empty()) {
        return false;
    }
    const fs::path asked(name);
    if (asked.is_absolute()) {
        return isFolder(asked);
    }
    const fs::path root(_root);
    for (const std::string& searchPath : _searchPaths) {
        if (isFolder(root / fs::path(searchPath) / asked)) {
            return true;
        }
    }
    return false;
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& name) const
{
    const std::string path = fullPathForFilename(name);
    if (path.empty()) {
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("FileUtils: cannot open " + path);
        return {};
    }
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        log("FileUtils: read error in " + path);
        return {};
    }
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& name) const
{
    std::vector<std::uint8_t> data = getDataFromFile(name);
    return std::string(data.begin(), data.end());
}

void FileUtils::setWritablePath(const std::string& path)
{
    _writable = path;
    if (!_writable.empty() && _writable.back() != '/') {
        _writable.push_back('/');
    }
}

const std::string& FileUtils::getWritablePath() const
{
    // Made when first asked for rather than when set, so that a folder removed while
    // the game runs (tests clean up between cases) comes back.
    if (!_writable.empty()) {
        std::error_code ec;
        if (!fs::is_directory(_writable, ec)) {
            fs::create_directories(_writable, ec);
            if (ec) {
                log("FileUtils: cannot create the writable folder " + _writable + ": " + ec.message());
            }
        }
    }
    return _writable;
}

} // namespace lark
