// The settings store on SQLite: one table of (key, type, value) rows, WAL journal,
// one autocommitted statement per write. Damaged files are moved aside at open, so a
// bad file costs the stored values but never the start of the game.
#include "engine/services/SettingsStore.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sqlite3.h>

#include "engine/base/Log.h"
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

// Codes that say "someone else holds the file right now" rather than "the file is
// bad": moving a healthy store aside because another process was writing would lose it.
bool isTransient(int code)
{
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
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

int floatToInt(float value)
{
    // Casting a float outside int's range is undefined; the store answers the nearest int.
    if (value >= 2147483648.0f) {
        return std::numeric_limits<int>::max();
    }
    if (value <= -2147483648.0f) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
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
    if (openFile(path, error)) {
        _path = path;
        return;
    }
    if (_db && isTransient(sqlite3_extended_errcode(_db))) {
        closeHandle();
        _values.clear();
        logf("settings: %s is in use by another process (%s); values last only this run", path.c_str(),
             oneLine(error).c_str());
        return;
    }
    closeHandle();
    _values.clear();
    std::error_code ec;
    if (fs::exists(fs::symlink_status(path, ec))) {
        std::string aside = moveAside(path);
        logf("settings: cannot read %s (%s); %s %s, starting from the defaults", path.c_str(), oneLine(error).c_str(),
             aside.empty() ? "removed it" : "moved it to", aside.c_str());
    }
    std::string second;
    if (openFile(path, second)) {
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

bool SettingsStore::openFile(const std::string& path, std::string& error)
{
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        error = "not a regular file";
        return false;
    }
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.c_str(), &_db, flags, nullptr) != SQLITE_OK) {
        error = _db ? sqlite3_errmsg(_db) : "out of memory";
        return false;
    }
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, 2000);

    // WAL with synchronous=NORMAL: a committed write is in the WAL file (the kernel's
    // page cache) before the call returns, which is what survives a killed process;
    // only a power cut may lose the last writes, and no write waits for the disk.
    if (pragmaText(_db, "PRAGMA journal_mode=WAL") != "wal" || !exec(_db, "PRAGMA synchronous=NORMAL")) {
        error = sqlite3_errmsg(_db);
        return false;
    }
    // A damaged page deep in the file would otherwise surface only when its row is
    // read or written, long after start-up decided the store was good.
    std::string check = pragmaText(_db, "PRAGMA quick_check");
    if (check != "ok") {
        error = check.empty() ? sqlite3_errmsg(_db) : check;
        return false;
    }
    if (!exec(_db, "CREATE TABLE IF NOT EXISTS settings("
                   "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL) WITHOUT ROWID")) {
        error = sqlite3_errmsg(_db);
        return false;
    }
    const char* upsert = "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
                         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
    if (sqlite3_prepare_v2(_db, upsert, -1, &_upsert, nullptr) != SQLITE_OK
        || sqlite3_prepare_v2(_db, "DELETE FROM settings WHERE key = ?1", -1, &_delete, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(_db);
        return false;
    }
    return loadRows(error);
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

        if (type == "bool" && valueClass == SQLITE_INTEGER) {
            _values[key] = integer != 0;
        } else if (type == "int" && valueClass == SQLITE_INTEGER && fitsInt) {
            _values[key] = static_cast<int>(integer);
        } else if (type == "float" && (valueClass == SQLITE_FLOAT || valueClass == SQLITE_INTEGER)
                   && std::isfinite(static_cast<float>(sqlite3_column_double(select, 2)))) {
            _values[key] = static_cast<float>(sqlite3_column_double(select, 2));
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

std::string SettingsStore::moveAside(const std::string& path)
{
    std::error_code ec;
    std::string aside = path + ".corrupt";
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)) && n < 1000; ++n) {
        aside = path + ".corrupt." + std::to_string(n);
    }
    fs::rename(path, aside, ec);
    if (ec) {
        // Still in the way: the fresh store must not open the damaged one again.
        fs::remove_all(path, ec);
        aside.clear();
    } else {
        fs::rename(path + "-wal", aside + "-wal", ec);
    }
    // A WAL left from the damaged file would be replayed into the new store.
    fs::remove(path + "-wal", ec);
    fs::remove(path + "-shm", ec);
    return aside;
}

void SettingsStore::closeHandle()
{
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    _upsert = nullptr;
    _delete = nullptr;
    if (_db) {
        sqlite3_close_v2(_db);
        _db = nullptr;
    }
}

void SettingsStore::close()
{
    closeHandle();
    _values.clear();
    _path.clear();
    _opened = false;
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
        return floatToInt(*f);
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

void SettingsStore::write(const std::string& key, SettingValue value)
{
    ensureOpen();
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
        if (sqlite3_step(_upsert) != SQLITE_DONE) {
            logf("settings: cannot store \"%s\": %s", key.c_str(), sqlite3_errmsg(_db));
        }
        sqlite3_reset(_upsert);
    }
    _values[key] = std::move(value);
}

void SettingsStore::setBoolForKey(const std::string& key, bool value)
{
    write(key, value);
}

void SettingsStore::setIntegerForKey(const std::string& key, int value)
{
    write(key, value);
}

void SettingsStore::setFloatForKey(const std::string& key, float value)
{
    if (!std::isfinite(value)) {
        logf("settings: refused a float that is not a number for \"%s\"", key.c_str());
        return;
    }
    write(key, value);
}

void SettingsStore::setStringForKey(const std::string& key, const std::string& value)
{
    write(key, value);
}

void SettingsStore::deleteValueForKey(const std::string& key)
{
    ensureOpen();
    if (_delete) {
        sqlite3_reset(_delete);
        sqlite3_bind_text(_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(_delete) != SQLITE_DONE) {
            logf("settings: cannot delete \"%s\": %s", key.c_str(), sqlite3_errmsg(_db));
        }
        sqlite3_reset(_delete);
    }
    _values.erase(key);
}

void SettingsStore::setValue(const std::string& key, const SettingValue& value)
{
    if (const float* f = std::get_if<float>(&value)) {
        setFloatForKey(key, *f); // the one type with values to refuse
    } else {
        write(key, value);
    }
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
