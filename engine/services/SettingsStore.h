// The engine's key-value settings store: bool, int, float and string values by key,
// kept in one SQLite file (WAL journal) and mirrored in memory. It owns the file's
// schema, its recovery when the file is damaged, and the `settings` dump; which keys
// exist is the game's business.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace lark {

// A stored value keeps its type, so that a dump prints a bool as true/false, an int
// as an integer and a float as a number with a fraction.
using SettingValue = std::variant<bool, int, float, std::string>;

class SettingsStore {
public:
    static SettingsStore& getInstance();

    // Opens (or creates) the store at `path`, closing any store open before. A file
    // that is not a readable store of ours is renamed to "<path>.corrupt" (or
    // ".corrupt.2", ...) with one log line and a new, empty store takes its place.
    // When even that fails the store works from memory for this run. Never fails.
    void open(const std::string& path);
    // "settings.db" in FileUtils' writable folder; memory only when there is none.
    // Reading or writing a store that was never opened opens this one first.
    void openDefault();
    // Finishes writing and lets go of the file (the WAL is folded into it).
    void close();
    bool isOpen() const { return _opened; }
    // The file in use; "" when working from memory.
    const std::string& getPath() const { return _path; }

    // ---- reads: the default when the key is absent ---------------------------------
    // A value stored under another type is converted where that has a meaning
    // (int 3 read as float is 3.0, float 2.7 read as int is 2, any nonzero number read
    // as bool is true, a bool read as a number is 0 or 1); a string read as a number,
    // or a number read as a string, gives the default.
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {});
    bool hasKey(const std::string& key);

    // ---- writes: durable when they return --------------------------------------------
    // Each write is its own transaction; once it returns, the value survives the
    // process being killed. A float that is not finite is refused with a log line.
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);

    // Any of the above by the value's own type.
    void setValue(const std::string& key, const SettingValue& value);

    // A value in the textual form of the driver's `setting KEY TYPE VALUE`: TYPE "bool"
    // with "true"/"false", "int" (32 bits), "float" (finite) or "string" (as it stands).
    // Empty when the type or the value does not parse.
    static std::optional<SettingValue> parseValue(std::string_view type, std::string_view text);
    // parseValue, then setValue; false, storing nothing, when it does not parse.
    bool setValueFromText(const std::string& key, std::string_view type, std::string_view value);

    // Every key with its value, ordered by key.
    std::map<std::string, SettingValue> allValues();
    // The `settings` dump: one JSON object, keys in order, no line break.
    std::string dumpJson();

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

private:
    SettingsStore() = default;
    ~SettingsStore();

    void ensureOpen();
    bool openFile(const std::string& path, std::string& error);
    bool loadRows(std::string& error);
    void closeHandle();
    // Answers the new name, or "" when the file could only be removed.
    std::string moveAside(const std::string& path);
    void write(const std::string& key, SettingValue value);
    const SettingValue* find(const std::string& key);

    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    std::string _path;
    bool _opened = false;
    // The whole store lives in memory too: reads never touch the file, and a write
    // that fails on disk still holds for the rest of the run.
    std::map<std::string, SettingValue> _values;
};

} // namespace lark
