// Finding asset files: a root folder (the asset pack) and search paths below it,
// tried in the order they were added; the writable data folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lark {

class FileUtils {
public:
    static FileUtils& getInstance();

    // Root of the asset pack; relative search paths are taken below it.
    void setResourceRoot(const std::string& root);
    const std::string& getResourceRoot() const { return _root; }

    // Appended after the existing ones (or put first). The root itself ("") is always
    // the first entry unless setSearchPaths says otherwise.
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // The full path of the first existing file for `name` through the search paths;
    // an absolute name is taken as it stands. "" when nothing is found. Names with
    // ".." parts are refused: assets never leave the pack.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
    // True when no file answers to `name` but a folder does, at one of the places
    // fullPathForFilename looks: a loader then says "is a folder, not a file" rather
    // than "not found", which would send the person looking for a missing file.
    bool isFolderNotFile(const std::string& name) const;

    // Whole-file reads of a name resolved as above; empty when missing or unreadable.
    std::vector<std::uint8_t> getDataFromFile(const std::string& name) const;
    std::string getStringFromFile(const std::string& name) const;

    // The folder the game may write into (settings store, pictures), with a trailing
    // '/' so that file names can be appended. Created on demand; "" when none is set.
    void setWritablePath(const std::string& path);
    const std::string& getWritablePath() const;

    // Back to no root, the single "" search path, no writable folder (tests).
    void reset();

private:
    FileUtils();

    std::string _root;
    std::vector<std::string> _searchPaths;
    std::string _writable;
};

} // namespace lark
