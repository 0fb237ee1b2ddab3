// The settings store against real SQLite files: values and types across a reopen,
// reads under another type, refused input, the textual form the driver writes, the
// dump, and recovery from files that are not a readable store.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "tests/engine/services/ScratchFolder.h"
#include "tests/helpers/ObeyFileModes.h"

using namespace lark;
using lark::testing::countLogLines;
using lark::testing::ScratchFolder;

namespace {

// Fixture around the process-wide store, pointed at a database in a folder of the test's own.
// TearDown runs before the members are destroyed, so the database is closed by the time its folder
// is removed.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Logger::getInstance().clear();
        store().open(dbPath());
    }
    void TearDown() override { store().close(); }

    static SettingsStore& store() { return SettingsStore::getInstance(); }
    std::string dbPath() const { return folder.file("settings.db"); }
    // Makes the checks that follow see what reached the file, not values still held in memory from
    // the writes.
    void reopen()
    {
        store().close();
        store().open(dbPath());
    }

    ScratchFolder folder;
};

// Names the type beside the value for failure messages, since 1, true and 1.0 are different
// settings. Floats get six decimals here, so the smallest denormal prints as 0.000000; comparisons
// are made on the values, not on this text.
std::string text(const SettingValue& value)
{
    struct Printer {
        std::string operator()(bool b) const { return b ? "bool true" : "bool false"; }
        std::string operator()(int i) const { return "int " + std::to_string(i); }
        std::string operator()(float f) const { return "float " + std::to_string(f); }
        std::string operator()(const std::string& s) const { return "string \"" + s + "\""; }
    };
    return std::visit(Printer{}, value);
}

} // namespace

// [SECTION] values and types

TEST_F(SettingsStoreTest, EveryTypeAndAwkwardKeyComesBackAfterReopen)
{
    // The keys hold quotes, SQL, non-ASCII bytes and nothing at all, which would go wrong if keys
    // were pasted into statements or the empty one were taken as absent. The text with a zero byte
    // is built with its length, 3, because the plain constructor would stop after the first
    // letter.
    const std::vector<std::pair<std::string, SettingValue>> cases = {
        {"yinsi_agree", true},
        {"has_pingfen", false},
        {"coin", std::numeric_limits<int>::max()},
        {"map", std::numeric_limits<int>::min()},
        {"rewardVideoStepNum", 0},
        {"map_role_x", 0.1f},
        {"map_role_y", -1234.5678f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"huge", std::numeric_limits<float>::max()},
        {"service", std::string("http://127.0.0.1:8080")},
        {"quote's \"key\"", 7},
        {"'); DROP TABLE settings; --", 8},
        {"", 9},
        {"\xe9\x9a\x90\xe7\xa7\x81", true},
        {"nul", std::string("a\0b", 3)},
        {"empty", std::string()},
    };
    for (const auto& [key, value] : cases) {
        // The visitor picks the setter by the type the variant holds. The key is captured through
        // an initialiser because C++17 does not let a lambda capture a structured binding by name.
        std::visit(
            [&, &key = key](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>) {
                    store().setBoolForKey(key, v);
                } else if constexpr (std::is_same_v<T, int>) {
                    store().setIntegerForKey(key, v);
                } else if constexpr (std::is_same_v<T, float>) {
                    store().setFloatForKey(key, v);
                } else {
                    store().setStringForKey(key, v);
                }
            },
            value);
    }
    reopen();
    std::map<std::string, SettingValue> all = store().allValues();
    ASSERT_EQ(all.size(), cases.size());
    for (const auto& [key, value] : cases) {
        ASSERT_TRUE(all.count(key)) << key;
        // Variants compare the held type first and then the value, so an int 1 coming back for
        // true fails here. Floats are compared exactly, with no tolerance for rounding on the way
        // through the file.
        EXPECT_EQ(all.at(key), value) << key << ": " << text(all.at(key)) << " instead of " << text(value);
    }
    // The defaults passed here differ from the stored values, so a getter that fell back to its
    // default would be caught.
    EXPECT_EQ(store().getIntegerForKey("map", 5), std::numeric_limits<int>::min());
    EXPECT_EQ(store().getFloatForKey("map_role_x", 5.0f), 0.1f);
    EXPECT_TRUE(store().getBoolForKey("\xe9\x9a\x90\xe7\xa7\x81"));
    EXPECT_EQ(store().getStringForKey("nul"), std::string("a\0b", 3));
    EXPECT_EQ(countLogLines("settings:"), 0);
}

TEST_F(SettingsStoreTest, LastWriteWinsEvenAcrossTypesAndDeletesStick)
{
    store().setIntegerForKey("trophy1_x", 10);
    store().setIntegerForKey("trophy1_x", 20);
    // The key changes type between two writes. The later write has to replace the type along with
    // the value, leaving one entry for the key.
    store().setFloatForKey("switch", 2.5f);
    store().setBoolForKey("switch", true);
    store().setBoolForKey("gone", true);
    store().deleteValueForKey("gone");
    store().deleteValueForKey("never there");
    reopen();
    EXPECT_EQ(store().allValues(), (std::map<std::string, SettingValue>{{"trophy1_x", 20}, {"switch", true}}));
    EXPECT_FALSE(store().hasKey("gone"));
    EXPECT_TRUE(store().getBoolForKey("gone", true)) << "a deleted key answers the caller's default";
}

TEST_F(SettingsStoreTest, AbsentKeysAnswerTheCallersDefault)
{
    store().setIntegerForKey("coin", 3);
    EXPECT_FALSE(store().hasKey("Coin")) << "keys are case-sensitive";
    EXPECT_FALSE(store().hasKey("coin "));
    EXPECT_TRUE(store().getBoolForKey("map2_open", true));
    EXPECT_FALSE(store().getBoolForKey("map2_open", false));
    EXPECT_EQ(store().getIntegerForKey("Coin", -7), -7);
    EXPECT_EQ(store().getFloatForKey("map_role_x", 2.25f), 2.25f);
    EXPECT_EQ(store().getStringForKey("service", "none"), "none");
    EXPECT_EQ(store().allValues().size(), 1u) << "reads never store their default";
}

TEST_F(SettingsStoreTest, ReadingUnderAnotherTypeConverts)
{
    struct Case {
        SettingValue stored;
        bool asBool;
        int asInt;
        float asFloat;
        std::string asString;
    };
    const std::string def = "default";
    // Numbers become true when they are not zero, and floats lose their fraction towards zero: 2.7
    // gives 2 and -2.7 gives -2. Floats beyond the int range stop at its ends, since a plain cast
    // would be undefined. -16777217 has no exact float and becomes -16777216. Text is not parsed,
    // so "5" read as a number gives the default 99, and a number read as text gives the default
    // too.
    const Case cases[] = {
        {true, true, 1, 1.0f, def},
        {false, false, 0, 0.0f, def},
        {3, true, 3, 3.0f, def},
        {0, false, 0, 0.0f, def},
        {-16777217, true, -16777217, -16777216.0f, def},
        {2.7f, true, 2, 2.7f, def},
        {-2.7f, true, -2, -2.7f, def},
        {0.0f, false, 0, 0.0f, def},
        {1e20f, true, std::numeric_limits<int>::max(), 1e20f, def},
        {-1e20f, true, std::numeric_limits<int>::min(), -1e20f, def},
        {std::string("5"), true, 99, 99.0f, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.stored));
        // Each case starts from a new file, so no type or value is left under the key by the
        // previous one. The store is closed first because the file must not be removed under an
        // open connection.
        store().close();
        std::filesystem::remove(dbPath());
        store().open(dbPath());
        if (const bool* b = std::get_if<bool>(&c.stored)) {
            store().setBoolForKey("k", *b);
        } else if (const int* i = std::get_if<int>(&c.stored)) {
            store().setIntegerForKey("k", *i);
        } else if (const float* f = std::get_if<float>(&c.stored)) {
            store().setFloatForKey("k", *f);
        } else {
            store().setStringForKey("k", std::get<std::string>(c.stored));
        }
        reopen();
        // A string read as bool gives the default; `true` here is the default passed.
        EXPECT_EQ(store().getBoolForKey("k", true), c.asBool);
        EXPECT_EQ(store().getIntegerForKey("k", 99), c.asInt);
        EXPECT_EQ(store().getFloatForKey("k", 99.0f), c.asFloat);
        EXPECT_EQ(store().getStringForKey("k", def), c.asString);
    }
}

TEST_F(SettingsStoreTest, FloatsThatAreNotNumbersAreRefusedAndLogged)
{
    store().setFloatForKey("map_role_x", 1.5f);
    const float bad[] = {std::nanf(""), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    // One key already holds 1.5 and the other does not exist, so a refusal must neither change a
    // value nor create one. Three bad values under two keys make the six log lines counted below.
    for (float value : bad) {
        store().setFloatForKey("map_role_x", value);
        store().setFloatForKey("fresh", value);
    }
    EXPECT_EQ(countLogLines("settings: refused a float"), 6);
    reopen();
    EXPECT_EQ(store().allValues(), (std::map<std::string, SettingValue>{{"map_role_x", 1.5f}}));
}

// [SECTION] the driver's textual form and the dump

TEST_F(SettingsStoreTest, TextualValuesParseStrictlyAndRejectionsStoreNothing)
{
    struct Case {
        const char* type;
        const char* value;
        bool accepted;
        SettingValue stored; // what "k" holds afterwards; it starts as the string "before"
    };
    const SettingValue before = std::string("before");
    // The whole text has to match: "12abc", "0.5x" and a leading space are turned down, and so is
    // "True" because of its case. Range counts as well: 2147483648 is one past the largest int,
    // and 1e40 is beyond the largest float, about 3.4e38. An unknown type name is rejected even
    // with a well-formed value.
    const Case cases[] = {
        {"bool", "true", true, true},
        {"bool", "false", true, false},
        {"bool", "True", false, before},
        {"bool", "1", false, before},
        {"bool", "", false, before},
        {"int", "42", true, 42},
        {"int", "-2147483648", true, std::numeric_limits<int>::min()},
        {"int", "2147483647", true, std::numeric_limits<int>::max()},
        {"int", "2147483648", false, before},
        {"int", "12abc", false, before},
        {"int", "1.5", false, before},
        {"int", " 1", false, before},
        {"int", "", false, before},
        {"float", "0.5", true, 0.5f},
        {"float", "-1e3", true, -1000.0f},
        {"float", "7", true, 7.0f},
        {"float", "nan", false, before},
        {"float", "inf", false, before},
        {"float", "1e40", false, before},
        {"float", "0.5x", false, before},
        {"string", "http://127.0.0.1:9 x", true, std::string("http://127.0.0.1:9 x")},
        {"double", "0.5", false, before},
        {"", "true", false, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " '" + c.value + "'");
        // The key is put back to a string before each case, so an accepted value has to replace
        // the type too, and a rejected one has to leave this text as it was.
        store().setStringForKey("k", "before");
        EXPECT_EQ(store().setValueFromText("k", c.type, c.value), c.accepted);
        reopen();
        EXPECT_EQ(store().allValues(), (std::map<std::string, SettingValue>{{"k", c.stored}}));
    }
}

TEST_F(SettingsStoreTest, DumpIsOneJsonObjectWithTypedValues)
{
    store().setBoolForKey("yinsi_agree", true);
    store().setIntegerForKey("coin", -3);
    store().setFloatForKey("map_role_x", 0.1f);
    store().setFloatForKey("map_role_y", 250.0f);
    store().setFloatForKey("far", 3e38f);
    store().setStringForKey("line\n\"quoted\"", "tab\there");
    // Keys come out in byte order, not in the order they were set. Floats are printed as the
    // shortest text that reads back to the same float, so 0.1f appears as 0.1 and not as the
    // longer digits of its double value.
    EXPECT_EQ(store().dumpJson(),
              R"({"coin":-3,"far":3e+38,"line\n\"quoted\"":"tab\there","map_role_x":0.1,"map_role_y":250.0,)"
              R"("yinsi_agree":true})");

    rapidjson::Document doc;
    doc.Parse(store().dumpJson().c_str());
    ASSERT_FALSE(doc.HasParseError());
    EXPECT_TRUE(doc["coin"].IsInt());
    EXPECT_TRUE(doc["map_role_y"].IsDouble()) << "a float prints with a fraction, never as an integer";
    EXPECT_EQ(static_cast<float>(doc["map_role_x"].GetDouble()), 0.1f);

    store().close();
    std::filesystem::remove(dbPath());
    store().open(dbPath());
    EXPECT_EQ(store().dumpJson(), "{}");
}

TEST_F(SettingsStoreTest, DumpReplacesEachBadUtf8SequenceOfKeysAndTextsWithTheReplacementCharacter)
{
    // Keys and texts are any bytes a script or an old store wrote; the dump stays UTF-8.
    store().setStringForKey("name\xFF", "caf\xC3\xA9 \xC3");
    // The last three bytes are a surrogate encoded as if it were a character. UTF-8 does not allow
    // 0xA0 after 0xED, so each byte is bad by itself and the dump has three replacement characters
    // for them. The lone 0xC3 that ends the text above is one cut-off sequence and gets one.
    store().setStringForKey("ok", "\xE4\xB8\xAD\xED\xA0\x80");
    // 0xC0 cannot start a UTF-8 sequence and 0x80 cannot stand alone, so this key becomes two
    // replacement characters.
    store().setIntegerForKey("\xC0\x80", 1);
    const std::string dump = store().dumpJson();
    // In the store's byte order of the keys as written: 0xC0 sorts after "ok".
    EXPECT_EQ(dump, "{\"name\xEF\xBF\xBD\":\"caf\xC3\xA9 \xEF\xBF\xBD\","
                    "\"ok\":\"\xE4\xB8\xAD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\","
                    "\"\xEF\xBF\xBD\xEF\xBF\xBD\":1}");
    rapidjson::Document doc;
    // RapidJSON does not check the encoding of strings by default, so without this flag a dump
    // with bad bytes could still parse.
    doc.Parse<rapidjson::kParseValidateEncodingFlag>(dump.c_str());
    EXPECT_FALSE(doc.HasParseError()) << dump;
    // The store itself keeps the bytes as they were written.
    EXPECT_EQ(store().getStringForKey("name\xFF"), "caf\xC3\xA9 \xC3");
}

// [SECTION] damaged files

namespace {

// Repeatable noise: the same size and seed give the same bytes, so a failure can be reproduced.
// Unsigned arithmetic wraps by definition. The byte is taken from bits 16 to 23 because the low
// bits of such a generator repeat quickly; seed 1 goes to 1103527590, whose first byte is 198.
std::vector<std::uint8_t> garbage(std::size_t size, unsigned seed)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::uint8_t& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(seed >> 16);
    }
    return bytes;
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Opening for both reading and writing keeps the rest of the file; opening for output alone would
// empty it. The file has to exist already, since this mode does not create one.
void overwrite(const std::string& path, std::size_t offset, const std::vector<std::uint8_t>& bytes)
{
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(offset));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

TEST_F(SettingsStoreTest, UnreadableFilesAreMovedAsideAndTheStoreStartsFromDefaults)
{
    struct Damage {
        const char* name;
        std::function<void(const std::string& path)> apply;
    };
    // A store big enough to have pages past the first, written and closed for real.
    auto writeRealStore = [this](const std::string& path) {
        // The shared store itself writes the file and is closed again, so the damage is done with
        // no connection open. The 300 rows take the file past 8192 bytes, which puts real data
        // where the cuts and overwrites land. A failed assertion in here leaves this lambda, not
        // the whole test.
        store().open(path);
        for (int i = 0; i < 300; ++i) {
            store().setIntegerForKey("trophy" + std::to_string(i) + "_x", i);
        }
        store().close();
        ASSERT_GT(std::filesystem::file_size(path), 8192u);
    };
    const Damage damages[] = {
        {"garbage bytes", [](const std::string& path) { writeBytes(path, garbage(5000, 1)); }},
        {"header cut short",
         [&](const std::string& path) {
             writeRealStore(path);
             // The cut keeps the beginning of the file and ends it in the middle of later data, so
             // the file is shorter than its contents require.
             std::filesystem::resize_file(path, 6000);
         }},
        {"header overwritten",
         [&](const std::string& path) {
             writeRealStore(path);
             // SQLite keeps its file header in the first 100 bytes, so this wipes exactly that and
             // leaves the rest.
             overwrite(path, 0, garbage(100, 2));
         }},
        {"table pages overwritten",
         [&](const std::string& path) {
             writeRealStore(path);
             // The header stays intact here, so the damage shows only when something past the
             // first 4096 bytes is read.
             overwrite(path, 4096, garbage(8192, 3));
         }},
        {"a folder in its place", [](const std::string& path) { std::filesystem::create_directories(path + "/x"); }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // The round before left the store open on this path, so it is closed before the folder is
        // emptied. Emptying it also clears away that round's moved files, which would otherwise
        // shift the number in the expected name.
        store().close();
        std::filesystem::remove_all(folder.file(""));
        std::filesystem::create_directories(folder.file(""));
        damage.apply(dbPath());
        // The damaged file is there twice over: the second open must pick a new name.
        std::filesystem::copy(dbPath(), folder.file("settings.db.corrupt"),
                              std::filesystem::copy_options::recursive);
        // Cleared after the damage is done, because most cases open the store to build their file.
        // The counts below then cover just the recovery.
        Logger::getInstance().clear();

        store().open(dbPath());
        EXPECT_EQ(countLogLines("settings:"), 1);
        EXPECT_EQ(countLogLines("; moved it to " + folder.file("settings.db.corrupt.2") + ", starting from the defaults"), 1);
        EXPECT_EQ(store().getPath(), dbPath());
        EXPECT_TRUE(store().allValues().empty());
        // The damaged stores built above held 5 under this key, so -1 shows that nothing was
        // carried over from them.
        EXPECT_EQ(store().getIntegerForKey("trophy5_x", -1), -1);
        EXPECT_TRUE(std::filesystem::exists(folder.file("settings.db.corrupt.2")));

        // Recovery must leave a database that takes writes and opens again without complaint, not
        // merely an empty set of values in memory.
        store().setBoolForKey("yinsi_agree", true);
        Logger::getInstance().clear();
        reopen();
        EXPECT_EQ(countLogLines("settings:"), 0) << "the new store is healthy";
        EXPECT_EQ(store().allValues(), (std::map<std::string, SettingValue>{{"yinsi_agree", true}}));
    }
}

TEST_F(SettingsStoreTest, ForeignRowsAreSkippedOneLogLineEachAndTheRestKept)
{
    store().setIntegerForKey("coin", 12);
    store().close();
    {
        // The rows are put in through SQLite directly, with the store closed, because its setters
        // take typed values and could not produce them.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dbPath().c_str(), &db), SQLITE_OK);
        // 4294967296 is too big for an int, SQLite reads 9e999 as infinity, and 1e300 fits a
        // double but not a float. With the text under int and the unknown tag that makes five rows
        // to skip. The integer 4 under the float tag is kept, as 4.0.
        const char* rows = "INSERT INTO settings VALUES('wrong class', 'int', 'abc');"
                           "INSERT INTO settings VALUES('too big', 'int', 4294967296);"
                           "INSERT INTO settings VALUES('not a number', 'float', 9e999);"
                           "INSERT INTO settings VALUES('past a float', 'float', 1e300);"
                           "INSERT INTO settings VALUES('unknown tag', 'colour', 3);"
                           "INSERT INTO settings VALUES('integral float', 'float', 4);";
        EXPECT_EQ(sqlite3_exec(db, rows, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    store().open(dbPath());
    EXPECT_EQ(countLogLines("settings: ignoring the stored value"), 5);
    EXPECT_EQ(store().allValues(), (std::map<std::string, SettingValue>{{"coin", 12}, {"integral float", 4.0f}}));
    // A bad row is not a damaged file: the database stays in place and keeps its good values.
    EXPECT_FALSE(std::filesystem::exists(folder.file("settings.db.corrupt")));
}

TEST_F(SettingsStoreTest, WithoutAUsableFolderValuesLastForTheRun)
{
    store().close();
    // A plain file stands where the folder would have to be, so no database can be created below
    // it, whatever the user's permissions.
    std::string inside = folder.write("plain-file", {1, 2, 3});
    store().open(inside + "/settings.db");
    EXPECT_EQ(countLogLines("values last only this run"), 1);
    // An empty path is how the store shows that no file is behind it. Sets and gets still work,
    // from memory.
    EXPECT_EQ(store().getPath(), "");
    store().setIntegerForKey("coin", 4);
    EXPECT_EQ(store().getIntegerForKey("coin"), 4);

    FileUtils::getInstance().setWritablePath("");
    // The writable path is emptied before this close, so the read that follows finds the store
    // closed and has to open the default one with nowhere to put it.
    store().close();
    EXPECT_EQ(store().getBoolForKey("yinsi_agree", true), true) << "a first read opens the default store";
    EXPECT_EQ(countLogLines("no writable folder"), 1);

    FileUtils::getInstance().setWritablePath(folder.file("data"));
    store().openDefault();
    // The test itself has not made the data folder; opening the default store and writing to it
    // must be enough for the file to exist there.
    EXPECT_EQ(store().getPath(), folder.file("data/settings.db"));
    store().setBoolForKey("yinsi_agree", true);
    store().close();
    EXPECT_TRUE(std::filesystem::exists(folder.file("data/settings.db")));
    // The writable path is shared by the process, so it must not go on pointing into a folder that
    // is about to be removed.
    FileUtils::getInstance().reset();
}

TEST_F(SettingsStoreTest, AStoreLockedByAnotherWriterIsLeftAloneNotMovedAside)
{
    store().setIntegerForKey("coin", 33);
    store().close();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath().c_str(), &other), SQLITE_OK);
    // In WAL mode an exclusive transaction alone would still let others read. Exclusive locking
    // mode, set before this connection first touches the database, keeps readers out as well, so
    // the store cannot read the file at all.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);

    store().open(dbPath()); // waits out its busy timeout, then gives up on the file
    EXPECT_EQ(countLogLines("is in use by another process"), 1);
    EXPECT_EQ(countLogLines("moved it to"), 0);
    EXPECT_EQ(store().getPath(), "");
    store().setIntegerForKey("coin", 34);
    EXPECT_EQ(store().getIntegerForKey("coin"), 34) << "the run goes on from memory";

    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The lock is gone, and the file still has 33. The 34 set while it was locked belonged to that
    // run's memory and must not be written later over a file the store had given up on.
    reopen();
    EXPECT_EQ(store().allValues(), (std::map<std::string, SettingValue>{{"coin", 33}}));
    EXPECT_FALSE(std::filesystem::exists(folder.file("settings.db.corrupt")));
}

// [SECTION] read-only stores

namespace {

// Changes one more value in a WAL that stays beside the store, as a run killed before
// its close leaves it.
void leaveWriteInTheWal(const std::string& db, const char* sql)
{
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
    // Closing the last connection normally folds the WAL into the database and deletes it. Turning
    // that off leaves the change in the WAL, and the size check below confirms that it is there.
    ASSERT_EQ(sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(handle);
    ASSERT_GT(std::filesystem::file_size(db + "-wal"), 0u);
}

// Matching part of the name finds both the plain .corrupt name and the numbered ones. Only the
// folder itself is searched, not those inside it.
int countAsideFiles(const std::string& folder)
{
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        n += entry.path().filename().string().find(".corrupt") != std::string::npos ? 1 : 0;
    }
    return n;
}

// Replacing sets exactly the given bits, so write permission that was there before does not
// linger.
void setMode(const std::string& path, std::filesystem::perms mode)
{
    std::filesystem::permissions(path, mode, std::filesystem::perm_options::replace);
}

// In octal these are 0440 and 0640 for files, and 0540 and 0740 for folders. The folders keep the
// execute bit because without it the files inside could not be reached, even for reading.
constexpr auto kReadOnlyFile = std::filesystem::perms::owner_read | std::filesystem::perms::group_read;
constexpr auto kWritableFile = kReadOnlyFile | std::filesystem::perms::owner_write;
constexpr auto kReadOnlyFolder = kReadOnlyFile | std::filesystem::perms::owner_exec;
constexpr auto kWritableFolder = kReadOnlyFolder | std::filesystem::perms::owner_write;

} // namespace

TEST_F(SettingsStoreTest, AReadOnlyStoreIsUsedForTheRunAndWrittenAgainOnceWritable)
{
    struct Case {
        const char* name;
        bool fileReadOnly;
        bool folderReadOnly;
        bool killedRun; // the last run left a write in the WAL
        bool writable;  // what the store finds at open
    };
    const Case cases[] = {
        {"read-only file", true, false, false, false},
        {"read-only folder", false, true, false, false},
        {"read-only file and folder", true, true, false, false},
        {"read-only file after a killed run", true, false, true, false},
        {"read-only file and folder after a killed run", true, true, true, false},
        // The WAL and its index are there to take writes: nothing needs a new file.
        {"read-only folder after a killed run", false, true, true, true},
    };
    const std::string dir = folder.file("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().close();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store().open(dbPath());
        store().setIntegerForKey("coin", 5);
        store().setFloatForKey("map_role_x", 1.5f);
        store().setIntegerForKey("trophy1_x", 142);
        store().close();
        if (c.killedRun) {
            // The new value 522 exists in the WAL alone while the database file still says 142, so
            // a store that ignored the WAL when opening read-only would answer with the old
            // number.
            leaveWriteInTheWal(dbPath(), "UPDATE settings SET value = 522 WHERE key = 'trophy1_x'");
        }
        const std::map<std::string, SettingValue> stored = {
            {"coin", 5}, {"map_role_x", 1.5f}, {"trophy1_x", c.killedRun ? 522 : 142}};
        setMode(dbPath(), c.fileReadOnly ? kReadOnlyFile : kWritableFile);
        setMode(dir, c.folderReadOnly ? kReadOnlyFolder : kWritableFolder);
        {
            lark::testing::ObeyFileModes obey;
            // Mode bits do not hold back a privileged user. These two checks make sure the modes
            // take effect here, since otherwise the read-only cases would pass or fail for the
            // wrong reason.
            ASSERT_EQ(lark::testing::ObeyFileModes::canWriteFile(dbPath()), !c.fileReadOnly);
            ASSERT_EQ(lark::testing::ObeyFileModes::canCreateIn(dir), !c.folderReadOnly);
            Logger::getInstance().clear();
            store().open(dbPath());
            // Being unable to write must not cost the values: they are all there, including one
            // that was left in the WAL, and the path still names the real file.
            EXPECT_EQ(store().allValues(), stored);
            EXPECT_EQ(store().getPath(), dbPath());
            EXPECT_EQ(store().isWritable(), c.writable);
            EXPECT_EQ(countLogLines("settings: " + dbPath() + " is read-only"), c.writable ? 0 : 1);
            EXPECT_EQ(countLogLines("settings:"), c.writable ? 0 : 1);

            // The result tells whether the value is on file, while the value itself is taken into
            // memory either way.
            EXPECT_EQ(store().setIntegerForKey("coin", 6), c.writable) << "no claim that the write is kept";
            EXPECT_EQ(store().getIntegerForKey("coin"), 6) << "the run goes on with the new value";
            // A batch follows the same rule as a single write: its commit returns false on a
            // read-only store, and adds no further log line.
            SettingsStore::Batch save(store());
            store().setIntegerForKey("trophy1_x", 600);
            store().setIntegerForKey("trophy1_y", 605);
            EXPECT_EQ(save.commit(), c.writable);
            EXPECT_EQ(countLogLines("settings:"), c.writable ? 0 : 1) << "read-only is said once";
            store().close();
            EXPECT_EQ(countAsideFiles(dir), 0);
            EXPECT_TRUE(std::filesystem::exists(dbPath()));
        }
        // Write permission comes back once the restricted block has ended. The next round and the
        // folder's own clean-up need it to delete these files.
        setMode(dir, kWritableFolder);
        setMode(dbPath(), kWritableFile);
        {
            lark::testing::ObeyFileModes obey;
            Logger::getInstance().clear();
            store().open(dbPath());
            EXPECT_TRUE(store().isWritable()) << "writable again";
            // Where the store was writable, the 6 reached the file. In the other cases it was
            // dropped with the memory at close, so the file still gives 5.
            EXPECT_EQ(store().getIntegerForKey("coin"), c.writable ? 6 : 5);
            EXPECT_TRUE(store().setIntegerForKey("coin", 7));
            reopen();
            EXPECT_EQ(store().getIntegerForKey("coin"), 7) << "the write after the read-only run is kept";
            EXPECT_EQ(countLogLines("settings:"), 0);
            store().close();
        }
    }
}

TEST_F(SettingsStoreTest, SideFilesLeftReadOnlyByAReadOnlyRunDoNotKeepLaterWritesOut)
{
    store().setIntegerForKey("coin", 5);
    store().close();
    // A reader of the read-only file gets its WAL and WAL index made with the file's
    // own mode, read-only, and leaves them behind.
    setMode(dbPath(), kReadOnlyFile);
    {
        lark::testing::ObeyFileModes obey;
        sqlite3* reader = nullptr;
        ASSERT_EQ(sqlite3_open_v2(dbPath().c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        // SQLite does not touch the database when it is opened, so a statement has to run before
        // the WAL files are made.
        EXPECT_EQ(sqlite3_exec(reader, "SELECT * FROM settings", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(reader);
    }
    setMode(dbPath(), kWritableFile);
    ASSERT_TRUE(std::filesystem::exists(dbPath() + "-shm"));
    {
        lark::testing::ObeyFileModes obey;
        // Confirms the obstacle is real: the WAL index cannot be written as it stands, although
        // the database beside it can. The store has to get past that and still keep single writes
        // and batches.
        ASSERT_FALSE(lark::testing::ObeyFileModes::canWriteFile(dbPath() + "-shm"));
        Logger::getInstance().clear();
        store().open(dbPath());
        EXPECT_TRUE(store().isWritable());
        EXPECT_TRUE(store().setIntegerForKey("coin", 6));
        SettingsStore::Batch save(store());
        store().setIntegerForKey("trophy1_x", 522);
        store().setIntegerForKey("trophy1_y", 605);
        EXPECT_TRUE(save.commit());
        reopen();
        EXPECT_EQ(store().allValues(),
                  (std::map<std::string, SettingValue>{{"coin", 6}, {"trophy1_x", 522}, {"trophy1_y", 605}}));
        EXPECT_EQ(countLogLines("settings:"), 0);
        store().close();
    }
}

TEST_F(SettingsStoreTest, ADamagedStoreInAReadOnlyFolderIsLeftWhereItIs)
{
    store().close();
    writeBytes(dbPath(), garbage(5000, 4));
    const std::string dir = folder.file("");
    // Moving a file takes write permission on its folder, not on the file, so this is what
    // prevents the store from setting the damaged file aside.
    setMode(dir, kReadOnlyFolder);
    {
        lark::testing::ObeyFileModes obey;
        ASSERT_FALSE(lark::testing::ObeyFileModes::canCreateIn(dir));
        store().open(dbPath());
        EXPECT_EQ(countLogLines("settings:"), 1);
        EXPECT_EQ(countLogLines("settings: cannot read " + dbPath()), 1);
        EXPECT_EQ(countLogLines("cannot move it aside"), 1);
        // When moving fails, deleting the file is not an acceptable way out. The unchanged size of
        // 5000 bytes at the end checks the same from the outside.
        EXPECT_EQ(countLogLines("removed it"), 0);
        EXPECT_EQ(store().getPath(), "");
        EXPECT_FALSE(store().isWritable());
        EXPECT_FALSE(store().setBoolForKey("yinsi_agree", true));
        EXPECT_TRUE(store().getBoolForKey("yinsi_agree")) << "the run goes on from memory";
        store().close();
    }
    setMode(dir, kWritableFolder);
    EXPECT_EQ(std::filesystem::file_size(dbPath()), 5000u);
    EXPECT_EQ(countAsideFiles(dir), 0);
}

// [SECTION] batches

TEST_F(SettingsStoreTest, ABatchReachesTheFileAllAtOnceWhenTheOutermostOneCommits)
{
    store().setIntegerForKey("trophy1_x", 142);
    store().setIntegerForKey("trophy1_y", 322);
    // A second connection sees only what has been committed, so it can tell what is on file from
    // what the store answers while its batch is still open.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(dbPath().c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Each call prepares and finalizes its own statement. Finalizing ends the read, so the next
    // call sees commits made since; a statement left open would hold on to the older state.
    auto onFile = [other] {
        std::map<std::string, int> rows;
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(other, "SELECT key, value FROM settings", -1, &select, nullptr);
        while (sqlite3_step(select) == SQLITE_ROW) {
            rows[reinterpret_cast<const char*>(sqlite3_column_text(select, 0))] = sqlite3_column_int(select, 1);
        }
        sqlite3_finalize(select);
        return rows;
    };
    const std::map<std::string, int> before = {{"trophy1_x", 142}, {"trophy1_y", 322}};
    {
        SettingsStore::Batch save(store());
        EXPECT_TRUE(store().setIntegerForKey("trophy1_x", 522));
        {
            SettingsStore::Batch inner(store());
            EXPECT_TRUE(store().setIntegerForKey("trophy1_y", 605));
            EXPECT_TRUE(store().setIntegerForKey("coin", 3));
            // An inner commit reports success although nothing is on file yet; its writes wait for
            // the outer batch.
            EXPECT_TRUE(inner.commit());
        }
        EXPECT_EQ(onFile(), before) << "an inner batch commits with the outer one";
        EXPECT_EQ(store().getIntegerForKey("trophy1_x"), 522) << "reads see the batch's writes at once";
        // The key is set and deleted within one batch, so it must not turn up on file at any
        // point, neither here nor after the outer commit.
        EXPECT_TRUE(store().deleteValueForKey("coin"));
        EXPECT_EQ(onFile(), before);
        EXPECT_TRUE(save.commit());
        EXPECT_FALSE(save.commit()) << "a batch ends once";
        EXPECT_EQ(onFile(), (std::map<std::string, int>{{"trophy1_x", 522}, {"trophy1_y", 605}}));
    }
    {
        // No commit is called here: the batch's destructor does it at the closing brace, so
        // leaving the scope keeps the write.
        SettingsStore::Batch save(store());
        store().setIntegerForKey("trophy1_x", 7);
    } // ending the batch commits it
    EXPECT_EQ(onFile().at("trophy1_x"), 7);
    EXPECT_TRUE(store().setIntegerForKey("trophy1_y", 8)) << "writes after a batch are their own again";
    EXPECT_EQ(onFile().at("trophy1_y"), 8);
    sqlite3_close(other);
    EXPECT_EQ(countLogLines("settings:"), 0);
}
