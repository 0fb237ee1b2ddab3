// The `http` dump and the HTTP client's set-up through a real driver run against a
// loopback server: headless, every answer comes at the frame after its request (a
// slow transfer included), and each run starts a fresh record.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/services/HttpClient.h"
#include "player/BuiltinCommands.h"
#include "player/Driver.h"
#include "player/HttpCommands.h"
#include "tests/engine/services/LoopbackHttpServer.h"
#include "tests/player/DriverOutput.h"

using namespace lark;
using namespace lark::player;

namespace {

struct Seen {
    std::string tag;
    bool succeed;
    long long frame;
};

// Asks for a list at launch; its answer asks for a picture that drips in slowly,
// as the catalogue client's icon downloads follow its list answers.
class CatalogueProbe : public Application {
public:
    CatalogueProbe(std::string listUrl, std::string iconUrl, std::vector<Seen>& seen)
        : _listUrl(std::move(listUrl)), _iconUrl(std::move(iconUrl)), _seen(seen)
    {
    }
    bool applicationDidFinishLaunching() override
    {
        Director::getInstance()->runWithScene(Scene::create());
        HttpClient::getInstance()->send(HttpRequest(_listUrl, "list", [this](const HttpResponse& r) {
            note(r);
            HttpClient::getInstance()->send(HttpRequest(_iconUrl, "icon", [this](const HttpResponse& icon) {
                note(icon);
            }));
        }));
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    void note(const HttpResponse& r)
    {
        _seen.push_back({r.getTag(), r.isSucceed(), static_cast<long long>(Director::getInstance()->getTotalFrames())});
    }

    std::string _listUrl;
    std::string _iconUrl;
    std::vector<Seen>& _seen;
};

class HttpCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Logger::getInstance().setEcho(false);
    }
    void TearDown() override
    {
        driver.reset();
        HttpClient::getInstance()->cancelAll();
        Logger::getInstance().setEcho(true);
    }

    int run(const std::string& listUrl, const std::string& script)
    {
        driver = std::make_unique<Driver>(PlayerOptions{}, printed.output());
        registerBuiltinCommands(*driver);
        registerHttpCommands(*driver);
        driver->setApplicationFactory(
            [this, listUrl] { return new CatalogueProbe(listUrl, server.url("/drip/4/40"), seen); });
        std::istringstream in(script);
        return driver->run(in);
    }

    lark::test::LoopbackHttpServer server;
    lark::test::CapturedOutput printed;
    std::unique_ptr<Driver> driver;
    std::vector<Seen> seen;
};

} // namespace

TEST_F(HttpCommandsTest, HeadlessAnswersComeAtTheNextFrameAndTheDumpListsEveryRequest)
{
    EXPECT_EQ(run(server.url("/len/3"), "frames 4\nhttp\n"), Driver::kExitOk);
    // The list answer in the first frame, the slow picture's in the second: the same
    // frames on every run, however long the drip takes.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].tag, "list");
    EXPECT_TRUE(seen[0].succeed);
    EXPECT_EQ(seen[0].frame, 0);
    EXPECT_EQ(seen[1].tag, "icon");
    EXPECT_TRUE(seen[1].succeed);
    EXPECT_EQ(seen[1].frame, 1);

    const std::vector<std::string> lines = printed.lines();
    ASSERT_EQ(lines.size(), 1u);
    rapidjson::Document dump;
    dump.Parse(lines[0].c_str());
    ASSERT_TRUE(dump.IsArray()) << lines[0];
    ASSERT_EQ(dump.Size(), 2u);
    const std::pair<std::string, std::string> expected[] = {{server.url("/len/3"), "list"},
                                                            {server.url("/drip/4/40"), "icon"}};
    for (rapidjson::SizeType i = 0; i < dump.Size(); ++i) {
        EXPECT_EQ(dump[i]["url"].GetString(), expected[i].first);
        EXPECT_EQ(dump[i]["tag"].GetString(), expected[i].second);
        // Both were sent before any frame had ended: at launch, and inside the first frame.
        EXPECT_EQ(dump[i]["t"].GetDouble(), 0.0);
    }
}

TEST_F(HttpCommandsTest, EachRunStartsAFreshRecord)
{
    EXPECT_EQ(run("file:///etc/passwd", "frames 2\n"), Driver::kExitOk);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0].succeed); // refused, and still answered at the next frame
    seen.clear();
    EXPECT_EQ(run(server.url("/len/1"), "http\n"), Driver::kExitOk);
    const std::vector<std::string> lines = printed.lines();
    ASSERT_EQ(lines.size(), 1u);
    rapidjson::Document dump;
    dump.Parse(lines[0].c_str());
    ASSERT_TRUE(dump.IsArray()) << lines[0];
    ASSERT_EQ(dump.Size(), 1u);
    EXPECT_STREQ(dump[0]["tag"].GetString(), "list");
}
