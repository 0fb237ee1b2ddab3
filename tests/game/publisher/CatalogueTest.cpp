// The app catalogue: the four list requests, answers routed by tag into their lists
// once only, the catalogue complete when all four hold entries, and the icon
// downloads that follow, each picture given to every entry of its name.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/services/HttpClient.h"
#include "engine/services/SettingsStore.h"
#include "game/publisher/AppManager.h"
#include "game/publisher/PublisherService.h"
#include "game/platform/VexoSDKManager.h"
#include "game/state/VexoData.h"
#include "tests/engine/render/PictureFixtures.h"
#include "tests/engine/services/LoopbackHttpServer.h"
#include "tests/game/GameStage.h"

using game::AppManager;
using lark::HttpError;
using lark::HttpResponse;

namespace {

class Catalogue : public game::testing::HttpStage {
protected:
    static AppManager* apps() { return AppManager::getInstance(); }

    static void answer(const std::string& tag, const std::string& body)
    {
        const HttpResponse response(HttpError::None, 200, std::vector<char>(body.begin(), body.end()), "", tag, "");
        apps()->onResponseCallback(&response);
    }

    static void answerIcon(const std::string& tag, const std::vector<char>& body)
    {
        const HttpResponse response(HttpError::None, 200, body, "", tag, "");
        apps()->onResponseCallbackApp(&response);
    }

    // A list answer of entries named as given; the icon addresses follow the names.
    static std::string listOf(std::initializer_list<const char*> names)
    {
        std::string apps;
        for (const char* name : names) {
            apps += std::string(apps.empty() ? "" : ",") + R"({"app_id":7,"app_name":")" + name +
                    R"(","app_link":"market://)" + name + R"(","app_image":"http://icons/)" + name +
                    R"(.png","ac_image1":"http://act1/)" + name + R"(","ac_image2":"http://act2/)" + name + "\"}";
        }
        return R"({"code":0,"data":{"apps":[)" + apps + "]}}";
    }

    static std::vector<std::pair<std::string, std::string>> sent()
    {
        std::vector<std::pair<std::string, std::string>> requests;
        for (const lark::HttpRequestRecord& record : lark::HttpClient::getInstance()->getRequestRecord()) {
            requests.emplace_back(record.url, record.tag);
        }
        return requests;
    }

    static std::vector<std::string> logTexts()
    {
        std::vector<std::string> texts;
        for (const lark::LogLine& line : lark::Logger::getInstance().lines()) {
            texts.push_back(line.text);
        }
        return texts;
    }

    static std::vector<char> pngBytes()
    {
        std::ifstream in(LARK_BINARY_DIR "/assets/common/hei.png", std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    }

    // A gray PNG of that size (one byte a pixel in the file, four once decoded).
    static std::vector<char> grayPng(int width, int height)
    {
        const lark::filetest::PngRecipe recipe{width, height,
                                               PNG_COLOR_TYPE_GRAY, 8, false,
                                               std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, 90)};
        const std::vector<std::uint8_t> bytes = lark::filetest::encodePng(recipe);
        return std::vector<char>(bytes.begin(), bytes.end());
    }

    static std::vector<char> asChars(const std::vector<std::uint8_t>& bytes)
    {
        return std::vector<char>(bytes.begin(), bytes.end());
    }

    // Frames until every request has its answer (a real transfer takes real time).
    void settle()
    {
        for (int i = 0; i < 2000 && lark::HttpClient::getInstance()->getPendingCount() > 0; ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(lark::HttpClient::getInstance()->getPendingCount(), 0u);
    }

    static int sentWithTag(const std::string& tag)
    {
        int n = 0;
        for (const auto& [url, sentTag] : sent()) {
            n += sentTag == tag ? 1 : 0;
        }
        return n;
    }
};

TEST_F(Catalogue, AsksForEachListUnderItsTag)
{
    lark::SettingsStore::getInstance().setStringForKey(game::kServiceSettingKey, "https://service.example");
    apps()->addTuiChuAppHttp();
    apps()->addXinAppHttp();
    apps()->addHuoBaoAppHttp();
    apps()->addChaPinAppHttp();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"https://service.example/port/api/appList?type=1", "http_tuichu_app"},
        {"https://service.example/port/api/appList?type=2", "http_xin_app"},
        {"https://service.example/port/api/appList?type=5", "http_huobao_app"},
        {"https://service.example/port/api/activityList", "http_chapin_app"},
    };
    EXPECT_EQ(sent(), expected);
}

// Without an address the requests are still made (and listed) under their paths, and
// fail for that reason; an address of another scheme is refused by the client.
TEST_F(Catalogue, RequestsWithoutAServiceAddressFailForThatReason)
{
    const std::pair<const char*, const char*> cases[] = {
        {nullptr, "http fail: no service address set"},
        {"", "http fail: no service address set"},
        {"/", "http fail: no service address set"},
        {"ftp://service.example", "http fail: address refused: only http and https are allowed"},
    };
    for (const auto& [base, failure] : cases) {
        const std::string shown = base != nullptr ? base : "(unset)";
        if (base != nullptr) {
            lark::SettingsStore::getInstance().setStringForKey(game::kServiceSettingKey, base);
        }
        lark::HttpClient::getInstance()->clearRequestRecord();
        lark::Logger::getInstance().clear();
        apps()->addTuiChuAppHttp();
        apps()->addChaPinAppHttp();
        frames(1);
        EXPECT_EQ(logTexts(), (std::vector<std::string>{failure, failure})) << shown;
        const std::string prefix = base != nullptr && base[0] == 'f' ? base : "";
        const std::vector<std::pair<std::string, std::string>> expected = {
            {prefix + "/port/api/appList?type=1", "http_tuichu_app"},
            {prefix + "/port/api/activityList", "http_chapin_app"},
        };
        EXPECT_EQ(sent(), expected) << shown;
        EXPECT_EQ(lark::HttpClient::getInstance()->getPendingCount(), 0u) << shown;
    }
}

TEST_F(Catalogue, StoresEntriesInOrderWithTheirMembersAndLogsEach)
{
    answer(AppManager::kXinTag, R"({"data":{"apps":[
        {"app_id":12,"app_name":"Alpha","app_link":"market://a","app_image":"http://i/a.png",
         "ac_image1":"http://a1","ac_image2":"http://a2","extra":true},
        {"app_name":"Beta","app_id":"not a number"},
        {"app_name":"Gamma","app_name":"Shadow"}]}})");
    ASSERT_TRUE(apps()->isXinApp);
    ASSERT_EQ(apps()->xinApps.size(), 3u);
    const game::APP_TYPE& alpha = apps()->xinApps[0];
    EXPECT_EQ(alpha.appId, 12);
    EXPECT_EQ(alpha.name, "Alpha");
    EXPECT_EQ(alpha.link, "market://a");
    EXPECT_EQ(alpha.image, "http://i/a.png");
    EXPECT_EQ(alpha.image1, "http://a1");
    EXPECT_EQ(alpha.image2, "http://a2");
    EXPECT_FALSE(alpha.icon);
    // Missing members are empty or 0; the first member of a name counts.
    const game::APP_TYPE& beta = apps()->xinApps[1];
    EXPECT_EQ(beta.appId, 0);
    EXPECT_EQ(beta.link, "");
    EXPECT_EQ(beta.image, "");
    EXPECT_EQ(apps()->xinApps[2].name, "Gamma");
    EXPECT_FALSE(apps()->isTuiChuApp || apps()->isHuoBaoApp || apps()->isChaPinApp);

    const std::vector<lark::LogLine> lines = lark::Logger::getInstance().lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "http xin_app name:Alpha\niamge:http://i/a.png\nimage1:http://a1\nimage2:http://a2");
    EXPECT_EQ(lines[1].text, "http xin_app name:Beta\niamge:\nimage1:\nimage2:");
}

// Names and addresses are the service's: inside the log's own line format they can
// neither start a line of their own nor send a control to the terminal.
TEST_F(Catalogue, OutsideTextIsEscapedInTheLogLines)
{
    answer(AppManager::kTuiChuTag, R"({"data":{"apps":[{"app_name":"Evil\n[0.000] http fail: forged\u001b[31m",
        "app_image":"http://i/\r\u0007.png","ac_image1":"\\x1b","ac_image2":"\u009b2J"}]}})");
    const HttpResponse failed(HttpError::Network, 0, {}, "Could not resolve host: a\nb\x1b[2J", AppManager::kXinTag,
                              "");
    apps()->onResponseCallback(&failed);
    const std::vector<std::string> expected = {
        "http tuichu_app name:Evil\\n[0.000] http fail: forged\\x1b[31m\niamge:http://i/\\r\\x07.png"
        "\nimage1:\\\\x1b\nimage2:\\u009b2J",
        "http fail: Could not resolve host: a\\nb\\x1b[2J",
    };
    EXPECT_EQ(logTexts(), expected);
    // The entry itself keeps the name as it came.
    ASSERT_EQ(apps()->tuiChuApps.size(), 1u);
    EXPECT_EQ(apps()->tuiChuApps[0].name, "Evil\n[0.000] http fail: forged\x1b[31m");
}

// An answer built to exhaust the parser is a failed answer: logged, nothing stored,
// nothing sent; one just inside the limits is read as usual.
TEST_F(Catalogue, AnswersOverALimitAreFailuresThatChangeNothing)
{
    auto deepEntry = [](int arrays) {
        // object, "data", "apps" and the entry: four levels before the arrays
        return R"({"data":{"apps":[{"app_name":"deep","x":)" + std::string(arrays, '[') + std::string(arrays, ']') +
               "}]}}";
    };
    answer(AppManager::kTuiChuTag, listOf({"t"}));
    answer(AppManager::kXinTag, listOf({"x"}));
    answer(AppManager::kHuoBaoTag, listOf({"h"}));
    const std::pair<std::string, std::string> cases[] = {
        {std::string(300000, '['), "http fail: answer refused: nested deeper than 64 at byte 64"},
        {deepEntry(61), "http fail: answer refused: nested deeper than 64 at byte 100"},
        {listOf({"bad \xff name"}), "http fail: answer refused: not UTF-8 at byte 54"},
        {listOf({std::string(1u << 20, 'n').c_str()}), "http fail: answer refused: larger than 1048576 bytes"},
    };
    for (const auto& [body, failure] : cases) {
        lark::Logger::getInstance().clear();
        answer(AppManager::kChaPinTag, body);
        EXPECT_EQ(logTexts(), std::vector<std::string>{failure}) << failure;
        EXPECT_FALSE(apps()->isChaPinApp) << failure;
        EXPECT_TRUE(apps()->chaPinApps.empty()) << failure;
    }
    EXPECT_FALSE(game::VexoData::getInstance()->getISAPPQUEST());
    EXPECT_TRUE(sent().empty());

    answer(AppManager::kChaPinTag, deepEntry(60));
    ASSERT_EQ(apps()->chaPinApps.size(), 1u);
    EXPECT_EQ(apps()->chaPinApps[0].name, "deep");
    EXPECT_TRUE(game::VexoData::getInstance()->getISAPPQUEST());
}

TEST_F(Catalogue, ALoadedListTakesNoSecondAnswer)
{
    answer(AppManager::kTuiChuTag, listOf({"one"}));
    answer(AppManager::kTuiChuTag, listOf({"two", "three"}));
    ASSERT_EQ(apps()->tuiChuApps.size(), 1u);
    EXPECT_EQ(apps()->tuiChuApps[0].name, "one");
}

TEST_F(Catalogue, AnswersThatBringNoEntryLeaveTheListUnloaded)
{
    const char* bodies[] = {R"({"data":{"apps":[]}})", "garbage", R"({"data":{"apps":{}}})", R"({"apps":[{}]})",
                            R"([{"data":{"apps":[{}]}}])"};
    for (const char* body : bodies) {
        answer(AppManager::kHuoBaoTag, body);
        EXPECT_FALSE(apps()->isHuoBaoApp) << body;
        EXPECT_TRUE(apps()->huoBaoApps.empty()) << body;
    }
    // Unknown tags and failures change nothing either.
    answer("http_other", listOf({"x"}));
    const HttpResponse failed(HttpError::Network, 0, {}, "no route", AppManager::kHuoBaoTag, "");
    apps()->onResponseCallback(&failed);
    apps()->onResponseCallback(nullptr);
    EXPECT_TRUE(apps()->huoBaoApps.empty() && apps()->tuiChuApps.empty() && apps()->xinApps.empty() &&
                apps()->chaPinApps.empty());
    const std::vector<lark::LogLine> lines = lark::Logger::getInstance().lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].text, "http fail: no route");
    EXPECT_EQ(lines.back().text, "http fail: ");
    // A later answer with entries loads it.
    answer(AppManager::kHuoBaoTag, listOf({"late"}));
    EXPECT_TRUE(apps()->isHuoBaoApp);
}

TEST_F(Catalogue, CompleteWithTheFourthListThenIconsOnce)
{
    game::VexoData* data = game::VexoData::getInstance();
    answer(AppManager::kTuiChuTag, listOf({"t1", "t2"}));
    answer(AppManager::kXinTag, listOf({"x1"}));
    answer(AppManager::kHuoBaoTag, listOf({"h1"}));
    // Three lists and a failing fourth: not complete, no icon asked for.
    const HttpResponse failed(HttpError::Timeout, 0, {}, "slow", AppManager::kChaPinTag, "");
    apps()->onResponseCallback(&failed);
    EXPECT_FALSE(data->getISAPPQUEST());
    EXPECT_TRUE(sent().empty());

    answer(AppManager::kChaPinTag, listOf({"c1"}));
    EXPECT_TRUE(data->getISAPPQUEST());
    const std::vector<std::pair<std::string, std::string>> icons = {
        {"http://icons/t1.png", "tuichu_t1"}, {"http://icons/t2.png", "tuichu_t2"}, {"http://icons/x1.png", "xin_x1"},
        {"http://icons/h1.png", "huobao_h1"}, {"http://act1/c1", "chapin_c1"},
    };
    EXPECT_EQ(sent(), icons);
    // Late answers for loaded lists start nothing again.
    answer(AppManager::kXinTag, listOf({"x2"}));
    EXPECT_EQ(sent().size(), icons.size());
}

TEST_F(Catalogue, AnIconGoesToEveryEntryOfItsName)
{
    answer(AppManager::kTuiChuTag, listOf({"same", "other", "same"}));
    answer(AppManager::kChaPinTag, listOf({"same"}));
    const std::vector<char> png = pngBytes();
    ASSERT_FALSE(png.empty());

    answerIcon("tuichu_same", png);
    const auto& exits = apps()->tuiChuApps;
    ASSERT_TRUE(exits[0].icon && exits[2].icon);
    EXPECT_EQ(exits[0].icon.get(), exits[2].icon.get());
    EXPECT_FALSE(exits[1].icon);
    // The activity list's picture slot, under its own prefix only.
    EXPECT_FALSE(apps()->chaPinApps[0].activityImage);
    answerIcon("chapin_same", png);
    EXPECT_TRUE(apps()->chaPinApps[0].activityImage);
    EXPECT_FALSE(apps()->chaPinApps[0].icon);

    // What does not decode, or does not come, leaves the slot empty.
    answerIcon("tuichu_other", std::vector<char>{'n', 'o', 't'});
    const HttpResponse failed(HttpError::Status, 404, {}, "not found", "tuichu_other", "");
    apps()->onResponseCallbackApp(&failed);
    EXPECT_FALSE(exits[1].icon);
}

// A panel asks every 0.1 s while the catalogue is incomplete; against a service that
// is unreachable (or not set) each ask must not add a request while one still waits.
TEST_F(Catalogue, AListIsNotAskedForAgainWhileItsRequestWaits)
{
    const lark::test::ClosedPort closed;
    const std::pair<const char*, std::string> services[] = {
        {"no address", ""},
        {"nothing listening", "http://127.0.0.1:" + std::to_string(closed.port())},
    };
    for (const auto& [label, base] : services) {
        SCOPED_TRACE(label);
        lark::SettingsStore::getInstance().setStringForKey(game::kServiceSettingKey, base);
        lark::HttpClient::getInstance()->clearRequestRecord();
        for (int ask = 0; ask < 5; ++ask) {
            apps()->addTuiChuAppHttp();
            apps()->addXinAppHttp();
            apps()->addXinAppHttp();
        }
        EXPECT_EQ(sentWithTag(AppManager::kTuiChuTag), 1);
        EXPECT_EQ(sentWithTag(AppManager::kXinTag), 1);
        settle();
        // Answered (failed): the next ask goes out again, one more each.
        apps()->addTuiChuAppHttp();
        apps()->addXinAppHttp();
        apps()->addChaPinAppHttp();
        EXPECT_EQ(sentWithTag(AppManager::kTuiChuTag), 2);
        EXPECT_EQ(sentWithTag(AppManager::kXinTag), 2);
        EXPECT_EQ(sentWithTag(AppManager::kChaPinTag), 1);
        settle();
    }
    // A request dropped with the client's cancel holds nothing back either.
    lark::HttpClient::getInstance()->clearRequestRecord();
    apps()->addHuoBaoAppHttp();
    lark::HttpClient::getInstance()->cancelAll();
    apps()->addHuoBaoAppHttp();
    EXPECT_EQ(sentWithTag(AppManager::kHuoBaoTag), 2);
}

// Members of another type than their own count as missing: strings as "", the id as 0.
TEST_F(Catalogue, WrongTypedMembersCountAsMissing)
{
    struct Case {
        const char* members; // the entry's members after its "app_name"
        int appId;
        const char* link;
        const char* image;
    };
    const Case cases[] = {
        {R"("app_id":"12","app_link":5,"app_image":null)", 0, "", ""},
        {R"("app_id":3.5,"app_link":["market://x"],"app_image":{"u":"http://i"})", 0, "", ""},
        {R"("app_id":3.0,"app_link":true,"app_image":"http://i/ok.png")", 0, "", "http://i/ok.png"},
        {R"("app_id":2147483648,"app_link":"market://big")", 0, "market://big", ""},
        {R"("app_id":-2147483648)", -2147483648, "", ""},
        {R"("app_id":[7],"app_link":"")", 0, "", ""},
    };
    std::string apps = R"({"app_name":17,"app_id":9},"a string element",)";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        apps += R"({"app_name":"e)" + std::to_string(i) + "\"," + cases[i].members + "},";
    }
    apps.pop_back();
    answer(AppManager::kXinTag, R"({"data":{"apps":[)" + apps + "]}}");
    const std::vector<game::APP_TYPE>& entries = AppManager::getInstance()->xinApps;
    ASSERT_EQ(entries.size(), std::size(cases) + 2);
    EXPECT_EQ(entries[0].name, "");
    EXPECT_EQ(entries[0].appId, 9);
    EXPECT_EQ(entries[1].name, ""); // not an object: every member missing
    EXPECT_EQ(entries[1].appId, 0);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const game::APP_TYPE& entry = entries[i + 2];
        SCOPED_TRACE(cases[i].members);
        EXPECT_EQ(entry.name, "e" + std::to_string(i));
        EXPECT_EQ(entry.appId, cases[i].appId);
        EXPECT_EQ(entry.link, cases[i].link);
        EXPECT_EQ(entry.image, cases[i].image);
    }
}

// An entry without a link hands the empty text to the Java side when it is opened.
TEST_F(Catalogue, AnEntryWithoutALinkOpensTheEmptyText)
{
    answer(AppManager::kHuoBaoTag, R"({"data":{"apps":[{"app_name":"NoLink","app_id":4}]}})");
    ASSERT_EQ(apps()->huoBaoApps.size(), 1u);
    game::VexoSDKManager::onApp(apps()->huoBaoApps[0].link);
    const std::vector<lark::JavaCall> calls = _java->getCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().method, "onApp");
    EXPECT_EQ(calls.back().args, std::vector<std::string>{""});
}

// Names with format characters are shown as they are: they are arguments of the line.
TEST_F(Catalogue, FormatCharactersOfTheServiceAreText)
{
    answer(AppManager::kChaPinTag, R"({"data":{"apps":[{"app_name":"100% %s%n%d","app_image":"%x%p"}]}})");
    EXPECT_EQ(logTexts(), std::vector<std::string>{"http chapin_app name:100% %s%n%d\niamge:%x%p\nimage1:\nimage2:"});
}

TEST_F(Catalogue, AListHoldsAtMostItsCapOfEntries)
{
    std::string apps;
    for (std::size_t i = 0; i < AppManager::kMaxEntriesPerList + 50; ++i) {
        apps += std::string(apps.empty() ? "" : ",") + R"({"app_name":"n)" + std::to_string(i) + "\"}";
    }
    answer(AppManager::kTuiChuTag, R"({"data":{"apps":[)" + apps + "]}}");
    const std::vector<game::APP_TYPE>& entries = AppManager::getInstance()->tuiChuApps;
    ASSERT_EQ(entries.size(), AppManager::kMaxEntriesPerList);
    EXPECT_EQ(entries.front().name, "n0");
    EXPECT_EQ(entries.back().name, "n" + std::to_string(AppManager::kMaxEntriesPerList - 1));
    const std::vector<std::string> texts = logTexts();
    ASSERT_EQ(texts.size(), AppManager::kMaxEntriesPerList + 1);
    EXPECT_EQ(texts.back(), "http tuichu_app: 50 entries past the first 100 left out");
}

// Icons are decoded within bounds of their own, checked on the picture's header: a
// small file that claims a huge picture is refused as one that does not decode.
TEST_F(Catalogue, IconsAreRefusedPastTheirBounds)
{
    answer(AppManager::kXinTag, listOf({"bomb", "wide", "edge", "ok"}));
    const std::pair<const char*, std::vector<char>> icons[] = {
        {"xin_bomb", asChars(lark::filetest::pngHeaderOnly(8192, 3072))}, // 96 MiB if decoded
        {"xin_wide", grayPng(1025, 1)},
        {"xin_edge", grayPng(1024, 2)},
        {"xin_ok", pngBytes()},
    };
    for (const auto& [tag, body] : icons) {
        answerIcon(tag, body);
    }
    const std::vector<game::APP_TYPE>& entries = apps()->xinApps;
    EXPECT_FALSE(entries[0].icon);
    EXPECT_FALSE(entries[1].icon);
    ASSERT_TRUE(entries[2].icon);
    EXPECT_EQ(entries[2].icon->getWidth(), 1024);
    EXPECT_TRUE(entries[3].icon);
    const std::string refused = "Image: picture too large (limits 1024 per side, 1048576 pixels)";
    const std::vector<std::string> texts = logTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), refused), 2);
    EXPECT_EQ(apps()->getIconBytes(), entries[2].icon->getDataLen() + entries[3].icon->getDataLen());

    // A picture for a tag no entry has is not decoded at all.
    lark::Logger::getInstance().clear();
    answerIcon("xin_nobody", asChars(lark::filetest::pngHeaderOnly(8192, 3072)));
    EXPECT_TRUE(logTexts().empty());
}

TEST_F(Catalogue, AllIconsTogetherStayWithinTheirBudget)
{
    // Each 1024 x 1024 icon is 4 MiB decoded: the budget takes eight, then nothing.
    constexpr std::size_t kFit = AppManager::kMaxIconBytes / (1024 * 1024 * 4);
    std::string names;
    std::vector<std::string> tags;
    for (std::size_t i = 0; i < kFit + 2; ++i) {
        names += std::string(names.empty() ? "" : ",") + R"({"app_name":"big)" + std::to_string(i) + "\"}";
        tags.push_back("huobao_big" + std::to_string(i));
    }
    answer(AppManager::kHuoBaoTag, R"({"data":{"apps":[)" + names + "]}}");
    const std::vector<char> big = grayPng(1024, 1024);
    for (std::size_t i = 0; i <= kFit; ++i) {
        answerIcon(tags[i], big);
    }
    answerIcon(tags[kFit + 1], pngBytes()); // however small
    const std::vector<game::APP_TYPE>& entries = apps()->huoBaoApps;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(static_cast<bool>(entries[i].icon), i < kFit) << i;
    }
    EXPECT_EQ(apps()->getIconBytes(), AppManager::kMaxIconBytes);
}

} // namespace
