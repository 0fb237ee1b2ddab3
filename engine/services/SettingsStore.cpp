// The settings store on SQLite: one table of (key, type, value) rows, WAL journal,
// one autocommitted statement per write or one transaction per batch. Files SQLite
// reports damaged are moved aside at open, so a bad file costs the stored values but
// never the start of the game; a store that cannot be written is read and left alone.
#include "engine/services/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sqlite3.h>

#include "engine/base/Log.h"
#include "engine/base/Numbers.h"
#include "engine/core/FileUtils.h"
#include "engine/services/Utf16.h"

namespace fs = std::filesystem;

namespace lark {

namespace {

// Type tags as stored in the file; a row whose tag and value class disagree is not ours.
constexpr const char* kTypeNames[] = {"bool", "int", "float", "string"};

const char* typeName(const SettingValue& value)
{
    return kTypeNames[value.index()];
}

// Whether this process may write the existing file at `path`, by its effective ids.
// The kernel is asked rather than the file opened: closing any descriptor of the store
// would drop the locks SQLite holds on it in this process.
bool mayWrite(const std::string& path)
{
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// SQLite makes the WAL and its index with the store's own mode, so a run on a
// read-only store may leave them read-only behind it; once the store is writable
// again they would keep every write out. They get the store's permissions back.
void restoreSideFiles(const std::string& path)
{
    std::error_code ec;
    fs::file_status store = fs::status(path, ec);
    if (ec || !fs::is_regular_file(store) || !mayWrite(path)) {
        return;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string side = path + suffix;
        if (fs::is_regular_file(fs::symlink_status(side, ec)) && !mayWrite(side)) {
            fs::permissions(side, store.permissions(), fs::perm_options::add, ec);
        }
    }
}

// The store as an SQLite URI that reads the file as it stands, taking no locks and
// making no WAL or WAL index beside it. The characters a URI gives a meaning to are
// escaped; an absolute path gets an empty authority.
std::string immutableUri(const std::string& path)
{
    std::string uri = path.empty() || path[0] != '/' ? "file:" : "file://";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

bool exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Runs a one-row pragma and answers its first column as text ("" on failure).
std::string pragmaText(sqlite3* db, const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    std::string answer;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        if (const unsigned char* text = sqlite3_column_text(stmt, 0)) {
            answer = reinterpret_cast<const char*>(text);
        }
    }
    sqlite3_finalize(stmt);
    return answer;
}

// The shortest text that reads back as the same float, always with a fraction or an
// exponent so that a reader of the dump can tell 1.0 from the integer 1.
std::string floatText(float value)
{
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    if (text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

// SQLite's integrity report comes in several lines; the log takes one.
std::string oneLine(std::string text)
{
    for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos;) {
        text.replace(at, 1, "; ");
    }
    return text;
}

} // namespace

SettingsStore& SettingsStore::getInstance()
{
    static SettingsStore instance;
    return instance;
}

SettingsStore::~SettingsStore()
{
    close();
}

// [SECTION] opening and recovery

void SettingsStore::open(const std::string& path)
{
    close();
    _opened = true;
    std::string error;
    Opening opening = openFile(path, error);
    if (opening == Opening::Writable) {
        _path = path;
        return;
    }
    if (opening == Opening::ReadOnly) {
        _path = path;
        logf("settings: %s is read-only (%s); its values are used, changes last only this run", path.c_str(),
             oneLine(error).c_str());
        return;
    }
    closeHandle();
    _values.clear();
    std::error_code ec;
    bool exists = fs::exists(fs::symlink_status(path, ec));
    if (opening == Opening::Busy) {
        logf("settings: %s is in use by another process (%s); values last only this run", path.c_str(),
             oneLine(error).c_str());
        return;
    }
    if (opening == Opening::Failed) {
        logf("settings: cannot %s %s (%s); values last only this run", exists ? "open" : "create", path.c_str(),
             oneLine(error).c_str());
        return;
    }
    if (exists) {
        std::string aside;
        std::string why;
        if (!moveAside(path, aside, why)) {
            logf("settings: cannot read %s (%s) and cannot move it aside (%s); values last only this run",
                 path.c_str(), oneLine(error).c_str(), why.c_str());
            return;
        }
        logf("settings: cannot read %s (%s); moved it to %s, starting from the defaults", path.c_str(),
             oneLine(error).c_str(), aside.c_str());
    }
    std::string second;
    if (openFile(path, second) == Opening::Writable) {
        _path = path;
        return;
    }
    closeHandle();
    _values.clear();
    logf("settings: cannot create %s (%s); values last only this run", path.c_str(), oneLine(second).c_str());
}

void SettingsStore::openDefault()
{
    const std::string& folder = FileUtils::getInstance().getWritablePath();
    if (folder.empty()) {
        close();
        _opened = true;
        log("settings: no writable folder; values last only this run");
        return;
    }
    open(folder + "settings.db");
}

void SettingsStore::ensureOpen()
{
    if (!_opened) {
        openDefault();
    }
}

SettingsStore::Opening SettingsStore::refusal(const std::string& path, std::string& error, bool readingOnly)
{
    int code = _db ? sqlite3_extended_errcode(_db) : SQLITE_NOMEM;
    error = _db ? sqlite3_errmsg(_db) : "out of memory";
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Opening::Damaged;
    // Someone else holds the file right now: moving a healthy store aside because
    // another process was writing would lose it.
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Opening::Busy;
    case SQLITE_READONLY:
        if (!readingOnly) {
            return openReadOnly(path, code == SQLITE_READONLY_DIRECTORY ? "its folder is read-only" : error, error);
        }
        return Opening::Failed;
    default:
        return Opening::Failed;
    }
}

SettingsStore::Opening SettingsStore::openFile(const std::string& path, std::string& error)
{
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        error = "not a regular file";
        return Opening::Damaged;
    }
    restoreSideFiles(path);
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.c_str(), &_db, flags, nullptr) != SQLITE_OK) {
        return refusal(path, error, false);
    }
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, 2000);
    // SQLite opens a file it may not write for reading instead. Nothing has been read
    // yet, so nothing has been made beside the file either.
    if (sqlite3_db_readonly(_db, "main") == 1) {
        return openReadOnly(path, "the file is read-only", error);
    }

    // WAL with synchronous=NORMAL: a committed write is in the WAL file (the kernel's
    // page cache) before the call returns, which is what survives a killed process;
    // only a power cut may lose the last writes, and no write waits for the disk.
    std::string mode = pragmaText(_db, "PRAGMA journal_mode=WAL");
    if (mode.empty()) {
        return refusal(path, error, false);
    }
    if (mode != "wal") {
        error = "the journal stays in " + mode + " mode";
        return Opening::Failed;
    }
    if (!exec(_db, "PRAGMA synchronous=NORMAL")) {
        return refusal(path, error, false);
    }
    // A damaged page deep in the file would otherwise surface only when its row is
    // read or written, long after start-up decided the store was good.
    std::string check = pragmaText(_db, "PRAGMA quick_check");
    if (check.empty()) {
        return refusal(path, error, false);
    }
    if (check != "ok") {
        error = check;
        return Opening::Damaged;
    }
    // A store can read well and still refuse writes: a WAL index left read-only
    // beside it, or a folder where no WAL can be made. A write transaction begun and
    // rolled back tells without changing anything. While another writer holds one it
    // tells nothing, and the store counts as writable.
    if (exec(_db, "BEGIN IMMEDIATE")) {
        exec(_db, "ROLLBACK");
    } else if (int code = sqlite3_extended_errcode(_db) & 0xff; code != SQLITE_BUSY && code != SQLITE_LOCKED) {
        return refusal(path, error, false);
    }
    if (!exec(_db, "CREATE TABLE IF NOT EXISTS settings("
                   "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL) WITHOUT ROWID")) {
        return refusal(path, error, false);
    }
    const char* upsert = "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
                         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
    if (sqlite3_prepare_v2(_db, upsert, -1, &_upsert, nullptr) != SQLITE_OK
        || sqlite3_prepare_v2(_db, "DELETE FROM settings WHERE key = ?1", -1, &_delete, nullptr) != SQLITE_OK) {
        // The table is there but not of our shape: not a store of ours.
        if ((sqlite3_extended_errcode(_db) & 0xff) == SQLITE_ERROR) {
            error = sqlite3_errmsg(_db);
            return Opening::Damaged;
        }
        return refusal(path, error, false);
    }
    if (!loadRows(error)) {
        return (sqlite3_extended_errcode(_db) & 0xff) == SQLITE_ERROR ? Opening::Damaged
                                                                       : refusal(path, error, false);
    }
    return Opening::Writable;
}

SettingsStore::Opening SettingsStore::openReadOnly(const std::string& path, const std::string& reason,
                                                   std::string& error)
{
    closeHandle();
    _values.clear();
    // Without a WAL holding writes the file is read as it stands, and SQLite makes
    // nothing beside it: a WAL index it made would get the file's read-only mode. The
    // WAL a killed run left has to be read through, with the index that came with it.
    std::error_code ec;
    std::uintmax_t walSize = fs::file_size(path + "-wal", ec);
    bool walHoldsWrites = !ec && walSize > 0;
    std::string name = walHoldsWrites ? path : immutableUri(path);
    int flags = SQLITE_OPEN_READONLY | (walHoldsWrites ? 0 : SQLITE_OPEN_URI);
    if (sqlite3_open_v2(name.c_str(), &_db, flags, nullptr) != SQLITE_OK) {
        return refusal(path, error, true);
    }
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, 2000);
    std::string check = pragmaText(_db, "PRAGMA quick_check");
    if (check.empty()) {
        return refusal(path, error, true);
    }
    if (check != "ok") {
        error = check;
        return Opening::Damaged;
    }
    // An empty file, or one the store never wrote to, simply holds no values.
    if (pragmaText(_db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'settings'") != "0"
        && !loadRows(error)) {
        return (sqlite3_extended_errcode(_db) & 0xff) == SQLITE_ERROR ? Opening::Damaged
                                                                       : refusal(path, error, true);
    }
    // The values are in memory; a store that takes no writes needs no handle.
    closeHandle();
    error = reason;
    return Opening::ReadOnly;
}

bool SettingsStore::loadRows(std::string& error)
{
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(_db, "SELECT key, type, value FROM settings", -1, &select, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(_db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        const char* typeText = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        std::string type = typeText ? typeText : "";
        int valueClass = sqlite3_column_type(select, 2);
        sqlite3_int64 integer = sqlite3_column_int64(select, 2);
        bool fitsInt = integer >= std::numeric_limits<int>::min() && integer <= std::numeric_limits<int>::max();
        // A double outside float's range has no float to become (the cast would be
        // undefined): such a row is not one the store wrote.
        double real = sqlite3_column_double(select, 2);
        bool fitsFloat = std::isfinite(real) && std::fabs(real) <= std::numeric_limits<float>::max();

        if (type == "bool" && valueClass == SQLITE_INTEGER) {
            _values[key] = integer != 0;
        } else if (type == "int" && valueClass == SQLITE_INTEGER && fitsInt) {
            _values[key] = static_cast<int>(integer);
        } else if (type == "float" && (valueClass == SQLITE_FLOAT || valueClass == SQLITE_INTEGER) && fitsFloat) {
            _values[key] = static_cast<float>(real);
        } else if (type == "string" && valueClass == SQLITE_TEXT) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
            _values[key] = std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 2)));
        } else {
            // One strange row is not worth the whole store: it is skipped, the rest kept.
            logf("settings: ignoring the stored value of \"%s\" (type \"%s\")", key.c_str(), type.c_str());
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(_db);
        return false;
    }
    return true;
}

bool SettingsStore::moveAside(const std::string& path, std::string& aside, std::string& why)
{
    std::error_code ec;
    aside = path + ".corrupt";
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)) && n < 1000; ++n) {
        aside = path + ".corrupt." + std::to_string(n);
    }
    fs::rename(path, aside, ec);
    if (ec) {
        // Left where it is: it is the player's file, and a fresh store cannot take
        // its place anyway.
        why = ec.message();
        return false;
    }
    fs::rename(path + "-wal", aside + "-wal", ec);
    // A WAL left from the damaged file would be replayed into the new store.
    fs::remove(path + "-wal", ec);
    fs::remove(path + "-shm", ec);
    return true;
}

void SettingsStore::closeHandle()
{
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    _upsert = nullptr;
    _delete = nullptr;
    if (_db) {
        sqlite3_close_v2(_db); // rolls back a batch still open
        _db = nullptr;
    }
    _inTransaction = false;
}

void SettingsStore::close()
{
    closeHandle();
    _values.clear();
    _path.clear();
    _opened = false;
    _batchDepth = 0;
    _batchFailed = false;
    _batchWrites = 0;
}

// [SECTION] reads

const SettingValue* SettingsStore::find(const std::string& key)
{
    ensureOpen();
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue)
{
    const SettingValue* value = find(key);
    if (!value) {
        return defaultValue;
    }
    if (const bool* b = std::get_if<bool>(value)) {
        return *b;
    }
    if (const int* i = std::get_if<int>(value)) {
        return *i != 0;
    }
    if (const float* f = std::get_if<float>(value)) {
        return *f != 0.0f;
    }
    return defaultValue;
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue)
{
    const SettingValue* value = find(key);
    if (!value) {
        return defaultValue;
    }
    if (const bool* b = std::get_if<bool>(value)) {
        return *b ? 1 : 0;
    }
    if (const int* i = std::get_if<int>(value)) {
        return *i;
    }
    if (const float* f = std::get_if<float>(value)) {
        return truncateToInt(*f); // the nearest int when out of its range
    }
    return defaultValue;
}

float SettingsStore::getFloatForKey(const std::string& key, float defaultValue)
{
    const SettingValue* value = find(key);
    if (!value) {
        return defaultValue;
    }
    if (const bool* b = std::get_if<bool>(value)) {
        return *b ? 1.0f : 0.0f;
    }
    if (const int* i = std::get_if<int>(value)) {
        return static_cast<float>(*i);
    }
    if (const float* f = std::get_if<float>(value)) {
        return *f;
    }
    return defaultValue;
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue)
{
    const SettingValue* value = find(key);
    if (const std::string* s = value ? std::get_if<std::string>(value) : nullptr) {
        return *s;
    }
    return defaultValue;
}

bool SettingsStore::hasKey(const std::string& key)
{
    return find(key) != nullptr;
}

std::map<std::string, SettingValue> SettingsStore::allValues()
{
    ensureOpen();
    return _values;
}

// [SECTION] writes

bool SettingsStore::runWrite(sqlite3_stmt* statement, const std::string& key, const char* verb)
{
    // A batch that could not begin, or whose writes failed, keeps the rest of its
    // writes off the file too, so that the file never holds part of it.
    if (_batchDepth > 0) {
        ++_batchWrites;
        if (_batchFailed) {
            sqlite3_reset(statement);
            return false;
        }
    }
    bool stored = sqlite3_step(statement) == SQLITE_DONE;
    int code = sqlite3_extended_errcode(_db);
    sqlite3_reset(statement);
    if (stored) {
        return true;
    }
    _batchFailed = _batchDepth > 0;
    if ((code & 0xff) == SQLITE_READONLY) {
        stopWriting(sqlite3_errmsg(_db));
    } else {
        logf("settings: cannot %s \"%s\": %s", verb, key.c_str(), sqlite3_errmsg(_db));
    }
    return false;
}

void SettingsStore::stopWriting(const std::string& why)
{
    logf("settings: %s became read-only (%s); changes last only this run", _path.c_str(), oneLine(why).c_str());
    // Values stay in memory; without its statements the store writes no more.
    closeHandle();
}

bool SettingsStore::write(const std::string& key, SettingValue value)
{
    ensureOpen();
    bool stored = false;
    if (_upsert) {
        sqlite3_reset(_upsert);
        sqlite3_clear_bindings(_upsert);
        sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(_upsert, 2, typeName(value), -1, SQLITE_STATIC);
        if (const bool* b = std::get_if<bool>(&value)) {
            sqlite3_bind_int64(_upsert, 3, *b ? 1 : 0);
        } else if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int64(_upsert, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            sqlite3_bind_double(_upsert, 3, static_cast<double>(*f));
        } else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_text(_upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        stored = runWrite(_upsert, key, "store");
    }
    _values[key] = std::move(value);
    return stored;
}

bool SettingsStore::setBoolForKey(const std::string& key, bool value)
{
    return write(key, value);
}

bool SettingsStore::setIntegerForKey(const std::string& key, int value)
{
    return write(key, value);
}

bool SettingsStore::setFloatForKey(const std::string& key, float value)
{
    if (!std::isfinite(value)) {
        logf("settings: refused a float that is not a number for \"%s\"", key.c_str());
        return false;
    }
    return write(key, value);
}

bool SettingsStore::setStringForKey(const std::string& key, const std::string& value)
{
    return write(key, value);
}

bool SettingsStore::deleteValueForKey(const std::string& key)
{
    ensureOpen();
    bool stored = false;
    if (_delete) {
        sqlite3_reset(_delete);
        sqlite3_bind_text(_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        stored = runWrite(_delete, key, "delete");
    }
    _values.erase(key);
    return stored;
}

bool SettingsStore::setValue(const std::string& key, const SettingValue& value)
{
    if (const float* f = std::get_if<float>(&value)) {
        return setFloatForKey(key, *f); // the one type with values to refuse
    }
    return write(key, value);
}

std::optional<SettingValue> SettingsStore::parseValue(std::string_view type, std::string_view text)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (type == "bool") {
        if (text == "true" || text == "false") {
            return SettingValue(text == "true");
        }
        return std::nullopt;
    }
    if (type == "int") {
        int parsed = 0;
        auto [end, ec] = std::from_chars(first, last, parsed);
        if (text.empty() || ec != std::errc() || end != last) {
            return std::nullopt;
        }
        return SettingValue(parsed);
    }
    if (type == "float") {
        float parsed = 0.0f;
        auto [end, ec] = std::from_chars(first, last, parsed);
        if (text.empty() || ec != std::errc() || end != last || !std::isfinite(parsed)) {
            return std::nullopt;
        }
        return SettingValue(parsed);
    }
    if (type == "string") {
        return SettingValue(std::string(text));
    }
    return std::nullopt;
}

bool SettingsStore::setValueFromText(const std::string& key, std::string_view type, std::string_view value)
{
    std::optional<SettingValue> parsed = parseValue(type, value);
    if (!parsed) {
        return false;
    }
    setValue(key, *parsed);
    return true;
}

// [SECTION] batches

void SettingsStore::beginBatch()
{
    ensureOpen();
    if (_batchDepth++ > 0) {
        return;
    }
    _batchFailed = false;
    _batchWrites = 0;
    if (!_upsert) {
        return;
    }
    if (exec(_db, "BEGIN IMMEDIATE")) {
        _inTransaction = true;
        return;
    }
    _batchFailed = true;
    if ((sqlite3_extended_errcode(_db) & 0xff) == SQLITE_READONLY) {
        stopWriting(sqlite3_errmsg(_db));
    } else {
        logf("settings: cannot begin a save: %s", sqlite3_errmsg(_db));
    }
}

bool SettingsStore::endBatch()
{
    if (_batchDepth == 0) {
        return false; // the store was closed or opened again under the batch
    }
    if (--_batchDepth > 0) {
        return isWritable() && !_batchFailed;
    }
    bool committed = false;
    if (_inTransaction) {
        _inTransaction = false;
        if (!_batchFailed && exec(_db, "COMMIT")) {
            committed = true;
        } else {
            if (!_batchFailed) {
                logf("settings: cannot store a save of %d values: %s", _batchWrites, sqlite3_errmsg(_db));
            } else {
                logf("settings: a save of %d values did not reach the file", _batchWrites);
            }
            exec(_db, "ROLLBACK");
        }
    }
    _batchFailed = false;
    _batchWrites = 0;
    return committed;
}

SettingsStore::Batch::Batch(SettingsStore& store) : _store(store)
{
    _store.beginBatch();
}

SettingsStore::Batch::~Batch()
{
    commit();
}

bool SettingsStore::Batch::commit()
{
    if (_ended) {
        return false;
    }
    _ended = true;
    return _store.endBatch();
}

// [SECTION] dump

std::string SettingsStore::dumpJson()
{
    ensureOpen();
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    // Keys and texts hold whatever bytes were stored; the dump is UTF-8 like every other.
    for (const auto& [key, value] : _values) {
        const std::string cleanKey = sanitizeUtf8(key);
        writer.Key(cleanKey.data(), static_cast<rapidjson::SizeType>(cleanKey.size()));
        if (const bool* b = std::get_if<bool>(&value)) {
            writer.Bool(*b);
        } else if (const int* i = std::get_if<int>(&value)) {
            writer.Int(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            std::string text = floatText(*f);
            writer.RawValue(text.data(), text.size(), rapidjson::kNumberType);
        } else {
            const std::string s = sanitizeUtf8(std::get<std::string>(value));
            writer.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
        }
    }
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace lark
