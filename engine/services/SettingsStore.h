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
    // that SQLite reports damaged (or that is no store of ours) is renamed to
    // "<path>.corrupt" (or ".corrupt.2", ...) with one log line and a new, empty store
    // takes its place. A store that can be read but not written (its file or its
    // folder is read-only) is read, used for the run and said to be read-only in one
    // log line; its file is left as it is. When nothing works the store works from
    // memory for this run. Never fails.
    void open(const std::string& path);
    // "settings.db" in FileUtils' writable folder; memory only when there is none.
    // Reading or writing a store that was never opened opens this one first.
    void openDefault();
    // Finishes writing and lets go of the file (the WAL is folded into it).
    void close();
    bool isOpen() const { return _opened; }
    // The file whose values are in use; "" when working from memory.
    const std::string& getPath() const { return _path; }
    // Whether writes reach the file. False for a read-only store, one working from
    // memory, and one whose file stopped taking writes during the run.
    bool isWritable() const { return _upsert != nullptr; }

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
    // Each write is its own transaction (or part of the Batch around it); once it
    // returns, the value survives the process being killed. Every write holds in
    // memory for the rest of the run; the answer says whether it also reached the
    // file: false for a store that is not writable, or when SQLite refused it. A float
    // that is not finite is refused with a log line and stores nothing (false).
    bool setBoolForKey(const std::string& key, bool value);
    bool setIntegerForKey(const std::string& key, int value);
    bool setFloatForKey(const std::string& key, float value);
    bool setStringForKey(const std::string& key, const std::string& value);
    bool deleteValueForKey(const std::string& key);

    // Any of the above by the value's own type.
    bool setValue(const std::string& key, const SettingValue& value);

    // A value in the textual form of the driver's `setting KEY TYPE VALUE`: TYPE "bool"
    // with "true"/"false", "int" (32 bits), "float" (finite) or "string" (as it stands).
    // Empty when the type or the value does not parse.
    static std::optional<SettingValue> parseValue(std::string_view type, std::string_view text);
    // parseValue, then setValue; false, storing nothing, when it does not parse. The
    // answer is about the text: whether the value reached the file is setValue's
    // answer, and isWritable() tells ahead.
    bool setValueFromText(const std::string& key, std::string_view type, std::string_view value);

    // Every key with its value, ordered by key.
    std::map<std::string, SettingValue> allValues();
    // The `settings` dump: one JSON object, keys in order, no line break.
    std::string dumpJson();

    // Several writes that are one save: while a Batch lives, the store's writes go
    // into one transaction, which reaches the file when the batch commits (or ends):
    // after a kill the file holds all of them or none. A batch made inside another
    // joins it and commits with the outermost one.
    class Batch {
    public:
        explicit Batch(SettingsStore& store);
        ~Batch(); // commits unless commit() did
        // Ends the batch; true when every write of it reached the file. A write that
        // failed undoes the whole batch on the file (the values still hold in memory).
        // An inner batch answers whether its writes are on their way so far.
        bool commit();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SettingsStore& _store;
        bool _ended = false;
    };

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

private:
    SettingsStore() = default;
    ~SettingsStore();

    // How an attempt to open the file ended.
    enum class Opening { Writable, ReadOnly, Damaged, Busy, Failed };

    void ensureOpen();
    Opening openFile(const std::string& path, std::string& error);
    // Reads the values through a handle that writes nothing, then lets go of it.
    // `reason` says why the store takes no writes; it ends up in `error`.
    Opening openReadOnly(const std::string& path, const std::string& reason, std::string& error);
    // What SQLite's last error means for the file; a refusal to write while opening
    // for writing turns into reading only (unless that was already the attempt).
    Opening refusal(const std::string& path, std::string& error, bool readingOnly);
    bool loadRows(std::string& error);
    void closeHandle();
    // Renames the damaged file out of the way; false (with the reason) when it stays.
    bool moveAside(const std::string& path, std::string& aside, std::string& why);
    bool write(const std::string& key, SettingValue value);
    // Steps a bound write statement; answers whether it reached the file.
    bool runWrite(sqlite3_stmt* statement, const std::string& key, const char* verb);
    // The file stopped taking writes during the run: said once, values kept in memory.
    void stopWriting(const std::string& why);
    void beginBatch();
    bool endBatch();
    const SettingValue* find(const std::string& key);

    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    std::string _path;
    bool _opened = false;
    // The whole store lives in memory too: reads never touch the file, and a write
    // that fails on disk still holds for the rest of the run.
    std::map<std::string, SettingValue> _values;
    // Batches: how deep, whether the outermost one's transaction is open, whether a
    // write of it failed (which keeps the rest off the file), and how many it made.
    int _batchDepth = 0;
    bool _inTransaction = false;
    bool _batchFailed = false;
    int _batchWrites = 0;
};

} // namespace lark
