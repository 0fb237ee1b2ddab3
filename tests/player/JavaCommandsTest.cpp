// The player's Java side through the driver: the stand-in is the bridge once the
// game launches, `java` prints every call since launch, `java EVENT` calls the
// game's handler at once, and the game's "onExit" ends the script.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/services/JavaBridge.h"
#include "player/BuiltinCommands.h"
#include "player/Driver.h"
#include "player/JavaCommands.h"
#include "tests/player/DriverOutput.h"

using namespace lark;
using namespace lark::player;

namespace {

constexpr const char* kHelper = "org/playbox/lib/PlayboxHelper";

// A game in miniature: asks for the banner and its height at launch, and records
// each callback with the virtual time it came at. A watched video ends the app.
class AdsApplication : public Application {
public:
    explicit AdsApplication(std::vector<std::pair<std::string, double>>& seen) : _seen(seen) {}
    bool applicationDidFinishLaunching() override
    {
        Director::getInstance()->runWithScene(Scene::create());
        JavaBridge::setEventHandler([this](JavaEvent event) {
            _seen.emplace_back(javaEventName(event), Director::getInstance()->getTotalTime());
            if (event == JavaEvent::RewardVideoCloseComplete) {
                JavaBridge::get()->callStaticVoidMethod(kHelper, "onExit", "()V");
            }
        });
        JavaBridge::get()->callStaticVoidMethod(kHelper, "showBanner", "()V");
        JavaBridge::get()->callStaticStringMethod(kHelper, "getBannerHeight", "()Ljava/lang/String;");
        return true;
    }
    ~AdsApplication() override { JavaBridge::setEventHandler(nullptr); }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    std::vector<std::pair<std::string, double>>& _seen;
};

class JavaCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Logger::getInstance().setEcho(false);
    }
    void TearDown() override
    {
        driver.reset();
        Logger::getInstance().setEcho(true);
    }

    int run(PlayerOptions options, const std::string& script)
    {
        driver = std::make_unique<Driver>(options, printed.output());
        registerBuiltinCommands(*driver);
        registerJavaCommands(*driver);
        driver->setApplicationFactory([this] { return new AdsApplication(seen); });
        std::istringstream in(script);
        return driver->run(in);
    }

    // Names in order, and times to the microsecond (frame times are float sums).
    void expectSeen(const std::vector<std::pair<std::string, double>>& expected) const
    {
        ASSERT_EQ(seen.size(), expected.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].first, expected[i].first);
            EXPECT_NEAR(seen[i].second, expected[i].second, 1e-6) << seen[i].first;
        }
    }

    lark::test::CapturedOutput printed;
    std::unique_ptr<Driver> driver;
    std::vector<std::pair<std::string, double>> seen;
};

} // namespace

TEST_F(JavaCommandsTest, AutoAdsRunOnTheScriptsVirtualClockAndTheDumpListsTheCalls)
{
    PlayerOptions options;
    options.ads = AdsMode::Auto;
    options.bannerHeight = 72;
    EXPECT_EQ(run(options, "wait 2\njava\n"), Driver::kExitOk);
    // Each comes in the frame that reaches its time (the 60th and the 120th); inside a
    // frame the clock still reads the frame's start, as for the engine's own timers.
    expectSeen({{"bannerSuccess", 59.0 / 60}, {"rewardVideoSuccess", 119.0 / 60}});

    const std::vector<std::string> lines = printed.lines();
    ASSERT_EQ(lines.size(), 1u);
    rapidjson::Document dump;
    dump.Parse(lines[0].c_str());
    ASSERT_TRUE(dump.IsArray()) << lines[0];
    ASSERT_EQ(dump.Size(), 2u);
    EXPECT_STREQ(dump[0]["method"].GetString(), "showBanner");
    EXPECT_TRUE(dump[0]["result"].IsNull());
    EXPECT_STREQ(dump[1]["method"].GetString(), "getBannerHeight");
    EXPECT_STREQ(dump[1]["result"].GetString(), "72");
    EXPECT_EQ(dump[1]["t"].GetDouble(), 0.0);
}

TEST_F(JavaCommandsTest, JavaEventCallsTheGameAtOnceAndWatchedVideoEndsTheScript)
{
    PlayerOptions options;
    options.ads = AdsMode::Manual;
    const std::string script = "frames 3\n"
                               "java bannerSuccess\n"
                               "wait 5\n"
                               "java rewardVideoClose\n"
                               "java rewardVideoCloseComplete\n"
                               "java bannerClose\n";
    EXPECT_EQ(run(options, script), Driver::kExitOk);
    // Manual ads: nothing came by itself in five seconds; the video's end quit the
    // script before its last line.
    expectSeen({{"bannerSuccess", 0.05}, {"rewardVideoClose", 5.05}, {"rewardVideoCloseComplete", 5.05}});
    // A run starts a fresh record and timeline.
    seen.clear();
    EXPECT_EQ(run(options, "java\n"), Driver::kExitOk);
    rapidjson::Document dump;
    const std::vector<std::string> lines = printed.lines();
    ASSERT_FALSE(lines.empty());
    dump.Parse(lines.back().c_str());
    ASSERT_TRUE(dump.IsArray()) << lines.back();
    EXPECT_EQ(dump.Size(), 2u);
}

TEST_F(JavaCommandsTest, UnknownEventOrExtraWordCannotAct)
{
    for (const char* line : {"java bannersuccess\n", "java bannerSuccess now\n", "java onBannerSuccess\n"}) {
        SCOPED_TRACE(line);
        seen.clear();
        EXPECT_EQ(run(PlayerOptions{}, line), Driver::kExitFailed);
        EXPECT_TRUE(seen.empty());
    }
}
