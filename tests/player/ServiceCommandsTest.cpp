// The service commands through a real driver run: `setting` lines before the launch
// land in the --data folder's store and are what the launch reads, bad ones stop with
// status 1 and store nothing, and the `settings` and `sound` dumps print one line each.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Node.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/RecordingAudioBackend.h"
#include "engine/services/SettingsStore.h"
#include "player/BuiltinCommands.h"
#include "player/Driver.h"
#include "player/ServiceCommands.h"
#include "tests/helpers/ObeyFileModes.h"
#include "tests/player/DriverOutput.h"

using namespace lark;
using namespace lark::player;
using lark::test::logged;

namespace {

// Reads the consent at launch and greets with a sound, as the game's start-up does.
class ConsentProbe : public Application {
public:
    // Keeps a reference, not a copy: what the launch records goes straight into the vector of the
    // fixture, where the test reads it after the run's driver is gone.
    explicit ConsentProbe(std::vector<std::string>& seen) : _seen(seen) {}
    bool applicationDidFinishLaunching() override
    {
        SettingsStore& store = SettingsStore::getInstance();
        // A key that was never stored reads as false here and as 0 for the coin, so a launch on an
        // empty store records "not agreed" and "coin 0".
        _seen.push_back(store.getBoolForKey("yinsi_agree") ? "agreed" : "not agreed");
        _seen.push_back("coin " + std::to_string(store.getIntegerForKey("coin")));
        // An entry is added only for a non-empty address, so launches without one are expected to
        // leave exactly two entries.
        if (std::string service = store.getStringForKey(kServiceSettingKey); !service.empty()) {
            _seen.push_back("service " + service);
        }
        // The only effect a launch plays. The sound test relies on that when it expects a dump of
        // one entry.
        AudioEngine::getInstance().playEffect("click_btn.mp3");
        Director::getInstance()->runWithScene(Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    std::vector<std::string>& _seen;
};

// Each test has its own data folder, and several runs in one test share it, which is how values
// pass from one run to the next. `seen` grows with each launch until the test clears it, while
// `printed` holds the latest run only.
class ServiceCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Logger::getInstance().clear();
        Logger::getInstance().setEcho(false);
        // Process id and test name together keep tests that run at the same time in different
        // processes out of each other's folder.
        data = std::filesystem::temp_directory_path()
               / ("lark-service-commands-" + std::to_string(::getpid()) + "-"
                  + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears leftovers of an earlier process with the same id. The folder is not created here:
        // making it is left to the run, and the first test checks that the store file appears in
        // it.
        std::filesystem::remove_all(data);
    }
    void TearDown() override
    {
        // The store is shared by the whole process and its file lies in `data`, so it is closed
        // before the folder is removed.
        SettingsStore::getInstance().close();
        AudioEngine::getInstance().reset();
        FileUtils::getInstance().reset();
        Logger::getInstance().setEcho(true);
        std::filesystem::remove_all(data);
    }

    // One whole player run; answers the exit status, the standard output in `printed`.
    int run(const std::string& script, const std::string& serviceUrl = {})
    {
        // Declared before the driver, so it is destroyed after it: the driver is given this
        // capture's output to write to.
        lark::test::CapturedOutput captured;
        PlayerOptions options;
        options.dataDir = data.string();
        // Empty by default, which leaves an address stored by an earlier run in place.
        options.serviceUrl = serviceUrl;
        Driver driver(options, captured.output());
        registerBuiltinCommands(driver);
        registerServiceCommands(driver);
        // The probe exists only once a launch asks for it, so an empty `seen` after a run shows
        // that the script stopped before launching.
        driver.setApplicationFactory([this] { return new ConsentProbe(seen); });
        std::istringstream in(script);
        int status = driver.run(in);
        printed = captured.text();
        return status;
    }
    std::filesystem::path data;
    std::vector<std::string> seen;
    std::string printed;
};

} // namespace

TEST_F(ServiceCommandsTest, SettingLinesPrepareTheStoreTheLaunchReadsAndItLastsToTheNextRun)
{
    // The coin is set twice before the launch and the later line wins: the probe sees 41, not 40.
    ASSERT_EQ(run("setting yinsi_agree bool true\n"
                  "setting coin int 40\n"
                  "setting map_role_x float 12.5\n"
                  "setting coin int 41\n"
                  "settings\n"),
              Driver::kExitOk);
    EXPECT_EQ(seen, (std::vector<std::string>{"agreed", "coin 41"}));
    // Keys come in alphabetical order, not in the order of the script, and each value keeps its
    // type: a plain 41, 12.5 and true rather than 1.
    EXPECT_EQ(printed, "{\"coin\":41,\"map_role_x\":12.5,\"yinsi_agree\":true}\n");
    EXPECT_TRUE(std::filesystem::exists(data / "settings.db"));

    // Without this the second launch would append to the entries of the first and the comparison
    // would see four.
    seen.clear();
    // Nothing is set before the first dump, so its values can only come from the file of the
    // previous run. The new key then shows in the second dump alone, and a stored false is
    // printed, not treated as absent.
    ASSERT_EQ(run("settings\nsetting has_pingfen bool false\nsettings\n"), Driver::kExitOk);
    EXPECT_EQ(seen, (std::vector<std::string>{"agreed", "coin 41"}));
    EXPECT_EQ(printed, "{\"coin\":41,\"map_role_x\":12.5,\"yinsi_agree\":true}\n"
                       "{\"coin\":41,\"has_pingfen\":false,\"map_role_x\":12.5,\"yinsi_agree\":true}\n")
        << "a setting after the launch is seen at the next read";
}

TEST_F(ServiceCommandsTest, TheServiceAddressIsStoredForTheLaunchAndStaysForLaterRuns)
{
    // The option wins over what a `setting` line stored before the launch.
    ASSERT_EQ(run("setting service_url string http://old.example\nframes 1\n", "http://127.0.0.1:8080"),
              Driver::kExitOk);
    EXPECT_EQ(seen, (std::vector<std::string>{"not agreed", "coin 0", "service http://127.0.0.1:8080"}));

    seen.clear();
    // No address is passed this time; the one the probe sees comes from the store.
    ASSERT_EQ(run("settings\n"), Driver::kExitOk);
    EXPECT_EQ(seen, (std::vector<std::string>{"not agreed", "coin 0", "service http://127.0.0.1:8080"}));
    EXPECT_EQ(printed, "{\"service_url\":\"http://127.0.0.1:8080\"}\n");
}

TEST_F(ServiceCommandsTest, BadSettingLinesStopWithStatusOneAndStoreNothing)
{
    struct Case {
        const char* line;
        const char* message;
    };
    // Among the refused values, 99999999999 is beyond a 32-bit int, whose largest value is
    // 2147483647, and nan is refused although the C library's float parsing accepts it.
    const Case cases[] = {
        {"setting coin double 1", "script line 2: TYPE must be bool, int, float or string, not 'double'"},
        {"setting yinsi_agree bool yes", "script line 2: 'yes' is not a valid bool"},
        {"setting yinsi_agree bool 1", "script line 2: '1' is not a valid bool"},
        {"setting coin int 1.5", "script line 2: '1.5' is not a valid int"},
        {"setting coin int 99999999999", "script line 2: '99999999999' is not a valid int"},
        {"setting map_role_x float nan", "script line 2: 'nan' is not a valid float"},
        {"setting coin int", "script line 2: missing VALUE"},
        {"setting coin int 1 2", "script line 2: unexpected \"2\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The log is emptied for each case, so a message from an earlier one cannot satisfy the
        // check.
        Logger::getInstance().clear();
        seen.clear();
        EXPECT_EQ(run(std::string("setting map int 3\n") + c.line + "\nsetting coin int 7\n"), Driver::kExitFailed);
        EXPECT_TRUE(logged(c.message));
        EXPECT_TRUE(seen.empty()) << "no launch";
        // Closed and opened again so that the comparison is with what the file holds, not with
        // values still in memory.
        SettingsStore::getInstance().close();
        SettingsStore::getInstance().open((data / "settings.db").string());
        // Just the first line's value. The cases share one folder, so anything stored by one of
        // them would also show up in those after it.
        EXPECT_EQ(SettingsStore::getInstance().allValues(), (std::map<std::string, SettingValue>{{"map", 3}}));
    }
}

TEST_F(ServiceCommandsTest, ASettingTheStoreCannotKeepStopsWithStatusOne)
{
    // Creates the store file, so that there is one to make read-only.
    ASSERT_EQ(run("setting coin int 40\n"), Driver::kExitOk);
    const std::filesystem::path db = data / "settings.db";
    using std::filesystem::perms;
    std::filesystem::permissions(db, perms::owner_read | perms::group_read, std::filesystem::perm_options::replace);
    {
        lark::testing::ObeyFileModes obey;
        // A user such as root can write whatever the mode bits say. The refusals below mean
        // something only if the file really cannot be written, so that is checked first.
        ASSERT_FALSE(lark::testing::ObeyFileModes::canWriteFile(db.string()));
        Logger::getInstance().clear();
        seen.clear();
        // The script stops at its first line, so neither the dump nor the launch takes place.
        EXPECT_EQ(run("setting yinsi_agree bool true\nsettings\n"), Driver::kExitFailed);
        EXPECT_TRUE(logged("script line 1: the settings store cannot keep yinsi_agree"));
        EXPECT_TRUE(logged(db.string() + " is read-only"));
        EXPECT_TRUE(seen.empty()) << "no launch";
        EXPECT_EQ(run("settings\n"), Driver::kExitOk) << "a read-only store is read";
        // The refused key is missing here too: the failed write left nothing behind.
        EXPECT_EQ(printed, "{\"coin\":40}\n");
    }
    // With the owner's write permission back, the same setting is stored and the earlier coin is
    // still there.
    std::filesystem::permissions(db, perms::owner_read | perms::owner_write, std::filesystem::perm_options::replace);
    ASSERT_EQ(run("setting yinsi_agree bool true\nsettings\n"), Driver::kExitOk);
    EXPECT_EQ(printed, "{\"coin\":40,\"yinsi_agree\":true}\n");
}

TEST_F(ServiceCommandsTest, SoundDumpListsTheCallsSinceLaunchOnTheSilentBackend)
{
    // Played ahead of the run, so it must be missing from the dump, and the launch's own effect
    // must still get id 1.
    AudioEngine::getInstance().playEffect("before-the-run.mp3");
    ASSERT_EQ(run("wait 0.5\nsound\n"), Driver::kExitOk);
    EXPECT_NE(dynamic_cast<RecordingAudioBackend*>(AudioEngine::getInstance().getBackend()), nullptr);
    rapidjson::Document doc;
    doc.Parse(printed.c_str());
    // These are asserts because indexing the document further down needs an array with an element
    // in it.
    ASSERT_FALSE(doc.HasParseError()) << printed;
    ASSERT_TRUE(doc.IsArray());
    ASSERT_EQ(doc.Size(), 1u);
    EXPECT_STREQ(doc[0]["op"].GetString(), "playEffect");
    EXPECT_STREQ(doc[0]["file"].GetString(), "click_btn.mp3");
    EXPECT_EQ(doc[0]["id"].GetUint(), 1u);
    // The effect is played during the launch, before the half-second wait moves the time on, so it
    // is stamped exactly 0 and not 0.5.
    EXPECT_EQ(doc[0]["t"].GetDouble(), 0.0);
    // A single newline means the whole array was printed on one line.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1);
}
