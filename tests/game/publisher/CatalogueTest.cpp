// The app catalogue: the four list requests, answers routed by tag into their lists
// once only, the catalogue complete when all four hold entries, and the icon
// downloads that follow, each picture given to every entry of its name.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/services/HttpClient.h"
#include "engine/services/SettingsStore.h"
#include "game/publisher/AppManager.h"
#include "game/publisher/PublisherService.h"
#include "game/state/VexoData.h"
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

} // namespace
