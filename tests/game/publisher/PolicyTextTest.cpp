// The policy text: its request, the answer's routing, and the cleaning of the HTML
// fragment into plain lines, byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/services/HttpClient.h"
#include "engine/services/SettingsStore.h"
#include "game/publisher/PublisherService.h"
#include "game/publisher/YinSiZhengCeManager.h"
#include "tests/game/GameStage.h"
#include "tests/helpers/LoopbackPort.h"
#include "tests/game/publisher/LiteralPolicyCleaning.h"

using game::YinSiZhengCeManager;
using lark::HttpError;
using lark::HttpResponse;

namespace {

// The tests drive the one shared policy object at three depths: the two static functions that
// split a text and clean a line, decodeNeiRong with a whole fragment, and onResponseCallback with
// hand-built answers. Tests of the asking itself call addYinSiHttp and run frames so that the
// client can deliver what came back. Results are read from the stored text, from the client's
// request record and from the logger. These live in singletons and carry over from one call to the
// next within a test, so the order of the steps matters. Log checks often compare the whole list,
// so one extra line logged by the manager fails them.
class PolicyText : public game::testing::HttpStage {
protected:
    // A delivered answer with status 200 and no error text. The tag decides whether the manager
    // takes it, so a test can pass a foreign one to see it ignored.
    static HttpResponse answer(const std::string& body, const std::string& tag = YinSiZhengCeManager::kRequestTag)
    {
        return HttpResponse(HttpError::None, 200, std::vector<char>(body.begin(), body.end()), "", tag, "");
    }

    static YinSiZhengCeManager* policy() { return YinSiZhengCeManager::getInstance(); }

    // Returns a copy taken at the time of the call; lines logged later need a new call.
    static std::vector<std::string> logTexts()
    {
        std::vector<std::string> texts;
        for (const lark::LogLine& line : lark::Logger::getInstance().lines()) {
            texts.push_back(line.text);
        }
        return texts;
    }
};

TEST_F(PolicyText, CutsAtEverySeparatorByteForByte)
{
    struct Case {
        const char* text;
        const char* separator;
        std::vector<std::string> pieces;
    };
    // An empty piece between two separators or before the first one is kept, but nothing is added
    // after a separator that ends the text. The result is never an empty list: "" still gives one
    // empty piece. The match is exact, so "<br>" and "<BR/>" do not cut.
    const Case cases[] = {
        {"a</p></p>b", "</p>", {"a", "", "b"}},
        {"a</p>", "</p>", {"a"}},
        {"</p>a", "</p>", {"", "a"}},
        {"", "</p>", {""}},
        {"</p>", "</p>", {""}},
        {"a<br>b<BR/>c", "<br/>", {"a<br>b<BR/>c"}},
        {"x<br/>y", "<br/>", {"x", "y"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(YinSiZhengCeManager::decodeNeiRongQie(c.text, c.separator), c.pieces) << c.text;
    }
}

TEST_F(PolicyText, RemovesTagsAndTurnsEntitiesIntoSpaces)
{
    // Tags go before entities, so "&lt;b&gt;" never turns into a tag: its two entities become
    // spaces and the "b" stays. In "x;&y" the ';' at 1 touches the '&' at 2, so only a space goes
    // in, giving "x; &y"; now the ';' stands clear of the '&' at 3, the rest is cut there and a
    // second space is added.
    const std::pair<const char*, const char*> cases[] = {
        {"plain words", "plain words"},
        {"<p>A", "A"},
        {"<b>bold</b> text", "bold text"},
        // A '>' before the first '<' cuts the line from that '<' on.
        {"a > b <i>c</i>", "a > b "},
        {"C&nbsp;D", "C D"},
        {"&lt;b&gt;", " b "},
        // The ';' just before the '&': two spaces in the end.
        {"x;&y", "x;  "},
        {"a; b &c", "a; b  "},
        {"<br>x<BR/>y", "xy"},
        {"&amp;", " "},
        {"", ""},
    };
    for (const auto& [line, cleaned] : cases) {
        EXPECT_EQ(YinSiZhengCeManager::decodeNeiRongQu(line), cleaned) << line;
    }
}

TEST_F(PolicyText, StoresOneLinePerParagraphAndBreak)
{
    // The text is cut at "</p>", each piece at "<br/>", and only then are the lines cleaned. The
    // first case gives "<p>A", then "<p>B" and "C&nbsp;D". Cleaning first would remove the breaks
    // as plain tags, which is what happens to "<br>" in the fourth case.
    const std::pair<const char*, const char*> cases[] = {
        {"<p>A</p><p>B<br/>C&nbsp;D</p>", "A\nB\nC D\n"},
        // Nothing after the last "</p>": no extra empty line.
        {"<p>one</p>", "one\n"},
        {"a</p></p>b", "a\n\nb\n"},
        {"first<br>same line", "firstsame line\n"},
        {"", "\n"},
    };
    for (const auto& [fragment, stored] : cases) {
        // Each call replaces the stored text, so the cases need no reset between them.
        policy()->decodeNeiRong(fragment);
        EXPECT_EQ(policy()->getYinSiNeiRong(), stored) << fragment;
    }
}

// The one-pass cleaning against the plain repeated search from the line's start, on
// texts made of the marks that matter and a few letters, in every mix.
TEST_F(PolicyText, CleansExactlyAsTheRepeatedSearchFromTheStartDoes)
{
    // Some of these break one separator with the other: "</p<br/>>" is cut into "</p" and ">", and
    // since neither line holds both brackets, both marks stay in the text.
    const char* fixed[] = {
        "<a>>b<c", "><<>>", "a&b;c&d", ";;&&;;", "&;&", "x;&;y", "<p>a&amp;</p>b<br/>c&x;<", "<b&gt;>x;&",
        "&&&;", ";&", "a<br/></p><br/>b", "</p<br/>>", "<br</p>/>", "&lt;b&gt;<i>&nbsp;</i>;",
    };
    for (const char* text : fixed) {
        policy()->decodeNeiRong(text);
        EXPECT_EQ(policy()->getYinSiNeiRong(), game::testing::literalClean(text)) << text;
    }
    const std::string pieces[] = {"<", ">", "&", ";", "a", " ", "</p>", "<br/>", "<p>", "&nbsp;"};
    // The fixed seed gives the same 2000 texts on each run, so a failure can be repeated. Lengths
    // run from 0 to 39 pieces, which lets the empty text in as well.
    std::mt19937 rng(16);
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const int length = static_cast<int>(rng() % 40);
        for (int i = 0; i < length; ++i) {
            text += pieces[rng() % std::size(pieces)];
        }
        policy()->decodeNeiRong(text);
        // An assertion that stops at the first difference, where the fixed texts above report each
        // of theirs.
        ASSERT_EQ(policy()->getYinSiNeiRong(), game::testing::literalClean(text)) << text;
    }
}

// A long line of tags and entities cleans to what its parts clean to (nothing of the
// tags, one space per entity), and the long line cut off by a '>' before its first
// '<' keeps only what stands before that '<'.
TEST_F(PolicyText, LongLinesOfMarksCleanToTheirParts)
{
    std::string tags;
    std::string entities;
    // The first line built from these is 150000 characters of tags, an "x" and 200000 characters
    // of entities. A cleaning that searches from the start and erases in place for each mark would
    // take quadratic time here.
    for (int i = 0; i < 50000; ++i) {
        tags += "<b>";
        entities += "&lt;";
    }
    policy()->decodeNeiRong(tags + "x" + entities);
    EXPECT_EQ(policy()->getYinSiNeiRong(), "x" + std::string(50000, ' ') + "\n");
    // The '>' at 1 comes before the first '<' at 3, so the line is cut at 3 and all 50000 tags go
    // at once.
    policy()->decodeNeiRong("a>b" + tags);
    EXPECT_EQ(policy()->getYinSiNeiRong(), "a>b\n");
}

// A retry while the last request is unanswered sends nothing; the next one after the
// answer (here a failure: the connection is refused) goes out again.
TEST_F(PolicyText, AsksAgainOnlyOnceTheLastRequestIsAnswered)
{
    lark::test::LoopbackPort refusing(lark::test::LoopbackPort::Mode::Refusing);
    ASSERT_NE(refusing.port(), 0);
    lark::SettingsStore::getInstance().setStringForKey(game::kServiceSettingKey,
                                                       "http://127.0.0.1:" + std::to_string(refusing.port()));
    lark::HttpClient* http = lark::HttpClient::getInstance();
    policy()->addYinSiHttp();
    policy()->addYinSiHttp();
    policy()->addYinSiHttp();
    EXPECT_EQ(http->getRequestRecord().size(), 1u);
    // The refusal comes in real time but is delivered by a frame, so the loop needs both the frame
    // and the sleep. It gives up after 600 rounds, at least 3 s, and the assertion below then
    // reports the request still pending.
    for (int i = 0; i < 600 && http->getPendingCount() > 0; ++i) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(http->getPendingCount(), 0u);
    // Three calls but one failure line: the two held back were not queued for later either.
    EXPECT_EQ(logTexts().size(), 1u);
    policy()->addYinSiHttp();
    policy()->addYinSiHttp();
    EXPECT_EQ(http->getRequestRecord().size(), 2u);

    // Without an address the refusal is an answer too, in the next frame.
    lark::SettingsStore::getInstance().setStringForKey(game::kServiceSettingKey, "");
    // Drops the request sent just above, which may still be unanswered. The record itself is kept,
    // so the count goes on from 2: the first call below makes it 3, the second is held back, and
    // the one after the frame makes it 4.
    http->cancelAll();
    newRun();
    policy()->addYinSiHttp();
    policy()->addYinSiHttp();
    frames(1);
    policy()->addYinSiHttp();
    EXPECT_EQ(http->getRequestRecord().size(), 4u);
}

TEST_F(PolicyText, AsksTheServiceUnderItsTag)
{
    // The address ends in a slash and the path begins with one; the recorded URL must hold just
    // one between them.
    lark::SettingsStore::getInstance().setStringForKey(game::kServiceSettingKey, "http://127.0.0.1:9/");
    policy()->addYinSiHttp();
    const auto record = lark::HttpClient::getInstance()->getRequestRecord();
    ASSERT_EQ(record.size(), 1u);
    EXPECT_EQ(record[0].url, "http://127.0.0.1:9/port/api/protocal?p_type=1");
    EXPECT_EQ(record[0].tag, "http_yinsizhengce");
}

TEST_F(PolicyText, AnswersReplaceTheTextAndFailuresLeaveIt)
{
    // A null response counts as a failure with an empty reason, hence the bare "http fail: " in
    // the log.
    policy()->onResponseCallback(nullptr);
    const HttpResponse failed(HttpError::Network, 0, {}, "connection refused", YinSiZhengCeManager::kRequestTag, "");
    policy()->onResponseCallback(&failed);
    EXPECT_EQ(policy()->getYinSiNeiRong(), "");
    EXPECT_EQ(logTexts(), (std::vector<std::string>{"http fail: ", "http fail: connection refused"}));

    const HttpResponse first = answer(R"({"code":0,"data":{"p_content":"<p>Hello</p><p>World</p>"}})");
    policy()->onResponseCallback(&first);
    EXPECT_EQ(policy()->getYinSiNeiRong(), "Hello\nWorld\n");
    EXPECT_EQ(logTexts().back(), "http yinsizhengce neirong:<p>Hello</p><p>World</p>");

    const HttpResponse otherTag = answer(R"({"data":{"p_content":"other"}})", "http_tuichu_app");
    policy()->onResponseCallback(&otherTag);
    EXPECT_EQ(policy()->getYinSiNeiRong(), "Hello\nWorld\n");

    const HttpResponse failedLater(HttpError::Timeout, 0, {}, "timed out", YinSiZhengCeManager::kRequestTag, "");
    policy()->onResponseCallback(&failedLater);
    EXPECT_EQ(policy()->getYinSiNeiRong(), "Hello\nWorld\n");

    // The new text replaces the old one and is not appended. There is no "code" in this answer, so
    // the content is taken without it.
    const HttpResponse second = answer(R"({"data":{"p_content":"again"}})");
    policy()->onResponseCallback(&second);
    EXPECT_EQ(policy()->getYinSiNeiRong(), "again\n");
}

TEST_F(PolicyText, WithoutAServiceAddressTheRequestFailsForThatReason)
{
    policy()->addYinSiHttp();
    // The failure is reported in the next frame, not inside the call, so the log is read only
    // after it.
    frames(1);
    EXPECT_EQ(logTexts(), std::vector<std::string>{"http fail: no service address set"});
    const auto record = lark::HttpClient::getInstance()->getRequestRecord();
    ASSERT_EQ(record.size(), 1u);
    EXPECT_EQ(record[0].url, "/port/api/protocal?p_type=1");
    EXPECT_EQ(policy()->getYinSiNeiRong(), "");
}

// The text goes into the log with its controls shown, and is stored as it came.
TEST_F(PolicyText, OutsideTextIsEscapedInTheLogLines)
{
    const HttpResponse response = answer(R"({"data":{"p_content":"<p>A</p>\n<p>B\u001b[1m</p>"}})");
    policy()->onResponseCallback(&response);
    const HttpResponse failed(HttpError::Network, 0, {}, "reset\r\nby peer", YinSiZhengCeManager::kRequestTag, "");
    policy()->onResponseCallback(&failed);
    EXPECT_EQ(logTexts(), (std::vector<std::string>{"http yinsizhengce neirong:<p>A</p>\\n<p>B\\x1b[1m</p>",
                                                    "http fail: reset\\r\\nby peer"}));
    // The newline between the paragraphs is no separator. It stays at the head of the second
    // piece, which becomes "\nB" and the rest, and so shows as an empty line.
    EXPECT_EQ(policy()->getYinSiNeiRong(), "A\n\nB\x1b[1m\n");
}

// An answer built to exhaust the parser is a failed answer: the text stays as it was.
TEST_F(PolicyText, AnswersOverALimitAreFailuresThatKeepTheText)
{
    // Positions count from 0. In the second body 31 bytes come before the brackets and the outer
    // object is level 1, so the 64th bracket opens level 65 at byte 31 + 63 = 94. That body holds
    // a good "p_content" ahead of the fault, and still nothing of it is stored.
    const std::pair<std::string, std::string> cases[] = {
        {std::string(300000, '['), "http fail: answer refused: nested deeper than 64 at byte 64"},
        {R"({"data":{"p_content":"ok"},"x":)" + std::string(64, '[') + std::string(64, ']') + "}",
         "http fail: answer refused: nested deeper than 64 at byte 94"},
        {"{\"data\":{\"p_content\":\"caf\xe9\"}}", "http fail: answer refused: not UTF-8 at byte 25"},
        {R"({"data":{"p_content":")" + std::string(1u << 20, 'x') + "\"}}",
         "http fail: answer refused: larger than 1048576 bytes"},
    };
    for (const auto& [body, failure] : cases) {
        // Each case starts with a known text and an empty log, so it sees only its own effect.
        policy()->setYinSiNeiRong("kept\n");
        lark::Logger::getInstance().clear();
        const HttpResponse response = answer(body);
        policy()->onResponseCallback(&response);
        EXPECT_EQ(logTexts(), std::vector<std::string>{failure}) << failure;
        EXPECT_EQ(policy()->getYinSiNeiRong(), "kept\n") << failure;
    }
    // One bracket fewer: 63 inside the outer object reach level 64 exactly, which is still
    // accepted.
    const HttpResponse inside =
        answer(R"({"data":{"p_content":"ok"},"x":)" + std::string(63, '[') + std::string(63, ']') + "}");
    policy()->onResponseCallback(&inside);
    EXPECT_EQ(policy()->getYinSiNeiRong(), "ok\n");
}

TEST_F(PolicyText, AnAnswerWithoutTheContentStoresOneEmptyLine)
{
    // Unlike the refused answers above, these count as answers with empty content: the old text is
    // lost, and cleaning "" leaves a single newline. The last body shows that "p_content" counts
    // only inside "data".
    const char* bodies[] = {"not json", "[1,2]", R"({"data":1})", R"({"data":{}})", R"({"data":{"p_content":5}})",
                            R"({"p_content":"misplaced"})"};
    for (const char* body : bodies) {
        policy()->setYinSiNeiRong("old\n");
        const HttpResponse response = answer(body);
        policy()->onResponseCallback(&response);
        EXPECT_EQ(policy()->getYinSiNeiRong(), "\n") << body;
        EXPECT_EQ(logTexts().back(), "http yinsizhengce neirong:") << body;
    }
}

} // namespace
