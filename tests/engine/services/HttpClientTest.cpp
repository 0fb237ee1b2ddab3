// The HTTP client against a real server on 127.0.0.1: answers and their failures,
// the limits for untrusted addresses, delivery on the main thread exactly once,
// cancelling, shutting down in flight, and the request record behind the `http` dump.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <chrono>
#include <map>
#include <optional>
#include <thread>

#include <curl/curl.h>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/services/HttpClient.h"
#include "tests/engine/services/LoopbackHttpServer.h"

using namespace lark;
using namespace std::string_literals;
using lark::test::ClosedPort;
using lark::test::LoopbackHttpServer;
using lark::test::patternBody;

namespace {

// A guard against a hung client, not a measurement: healthy runs end far sooner. It is
// shorter than the server's own limit on a silent connection (15 s) and than the
// total time-out below, so a transfer that is left running shows up as a failure.
constexpr auto kGuard = std::chrono::seconds(10);

std::string text(const std::vector<char>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Director::getInstance()->reset();
        HttpSettings settings;
        settings.connectTimeout = std::chrono::milliseconds(2000);
        settings.totalTimeout = std::chrono::milliseconds(60'000);
        settings.lowSpeedTime = std::chrono::seconds(0);
        client.setSettings(settings);
    }

    void TearDown() override
    {
        client.cancelAll();
        client.shutdown();
        frame();
        Director::getInstance()->reset();
    }

    void frame()
    {
        inFrame = true;
        Director::getInstance()->mainLoop(1.0f / 60);
        inFrame = false;
    }

    // Runs frames until `done` holds; false when the guard ran out.
    template <typename Predicate>
    bool pumpUntil(Predicate done)
    {
        auto end = std::chrono::steady_clock::now() + kGuard;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // One request, pumped until its answer; checks that it came on the main thread
    // inside a frame, exactly once.
    HttpResponse fetch(const std::string& url, const std::string& tag = "t") { return fetchFrom(client, url, tag); }

    HttpResponse fetchFrom(HttpClient& from, const std::string& url, const std::string& tag = "t")
    {
        int calls = 0;
        std::optional<HttpResponse> answer;
        from.send(HttpRequest(url, tag, [&](const HttpResponse& r) {
            ++calls;
            EXPECT_TRUE(inFrame);
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            answer = r;
        }));
        EXPECT_EQ(calls, 0) << "answered inside send()";
        EXPECT_TRUE(pumpUntil([&] { return answer.has_value(); })) << url;
        for (int i = 0; i < 3; ++i) {
            frame();
        }
        EXPECT_EQ(calls, 1) << url;
        return answer.value_or(HttpResponse());
    }

    void changeSettings(auto&& edit)
    {
        HttpSettings settings = client.getSettings();
        edit(settings);
        client.setSettings(settings);
    }

    LoopbackHttpServer server;
    HttpClient client;
    bool inFrame = false;
    std::thread::id mainThread = std::this_thread::get_id();
};

// [SECTION] answers

TEST_F(HttpClientTest, CompletedTransferCarriesStatusBodyTagAndAddress)
{
    struct Case {
        std::string target;
        std::size_t size;
    };
    // Empty, one byte, a body with every byte value (NULs included) in a chunked
    // stream and with a length.
    const Case cases[] = {{"/len/0", 0}, {"/len/1", 1}, {"/len/100000", 100000}, {"/chunked/70001", 70001}};
    for (const Case& c : cases) {
        HttpResponse r = fetch(server.url(c.target), "tag " + c.target);
        EXPECT_TRUE(r.isSucceed()) << c.target << ": " << r.getErrorBuffer();
        EXPECT_EQ(r.getError(), HttpError::None);
        EXPECT_EQ(r.getResponseCode(), 200);
        EXPECT_EQ(r.getResponseData(), patternBody(c.size)) << c.target;
        EXPECT_EQ(r.getErrorBuffer(), "");
        EXPECT_EQ(r.getTag(), "tag " + c.target);
        EXPECT_EQ(r.getUrl(), server.url(c.target));
    }
    // The scheme is matched without regard to case.
    std::string upper = "HTTP://127.0.0.1:" + std::to_string(server.port()) + "/len/3";
    EXPECT_TRUE(fetch(upper).isSucceed());
}

TEST_F(HttpClientTest, OnlyTwoHundredsSucceed)
{
    struct Case {
        int status;
        bool succeed;
        std::string body;
    };
    const Case cases[] = {
        {200, true, "status 200"},  {201, true, "status 201"},   {204, true, ""},
        {299, true, "status 299"},  {300, false, "status 300"},  {400, false, "status 400"},
        {404, false, "status 404"}, {500, false, "status 500"},  {503, false, "status 503"},
    };
    for (const Case& c : cases) {
        HttpResponse r = fetch(server.url("/status/" + std::to_string(c.status)));
        EXPECT_EQ(r.isSucceed(), c.succeed) << c.status;
        EXPECT_EQ(r.getError(), c.succeed ? HttpError::None : HttpError::Status) << c.status;
        EXPECT_EQ(r.getResponseCode(), c.status);
        // The body of an error page still arrives; only a success has no error text.
        EXPECT_EQ(text(r.getResponseData()), c.body) << c.status;
        EXPECT_EQ(r.getErrorBuffer().empty(), c.succeed) << c.status;
    }
}

TEST_F(HttpClientTest, BrokenTransfersFailWithoutPartialBody)
{
    ClosedPort closed;
    const std::string cases[] = {
        server.url("/short"),                                               // closes ten bytes into 100
        "http://127.0.0.1:" + std::to_string(closed.port()) + "/len/5",     // nobody listening
    };
    for (const std::string& url : cases) {
        HttpResponse r = fetch(url);
        EXPECT_FALSE(r.isSucceed()) << url;
        EXPECT_EQ(r.getError(), HttpError::Network) << url << ": " << r.getErrorBuffer();
        EXPECT_TRUE(r.getResponseData().empty()) << url;
        EXPECT_FALSE(r.getErrorBuffer().empty()) << url;
    }
}

// [SECTION] limits for untrusted addresses

TEST_F(HttpClientTest, AddressesOtherThanHttpAreRefusedWithoutTraffic)
{
    std::string port = std::to_string(server.port());
    const std::string cases[] = {
        "file:///etc/passwd",
        "ftp://127.0.0.1:" + port + "/len/5",
        "gopher://127.0.0.1:" + port + "/len/5",
        "127.0.0.1:" + port + "/len/5",         // no scheme: libcurl would guess one
        "",
        " http://127.0.0.1:" + port + "/len/5", // leading blank
        "http:/127.0.0.1:" + port + "/len/5",
        "httpx://127.0.0.1:" + port + "/len/5",
        "http://127.0.0.1:" + port + "/len/5\r\nX: y",
        "http://127.0.0.1:" + port + "/len/5\0/../status/500"s, // a NUL would cut the address short
    };
    for (const std::string& url : cases) {
        HttpResponse r = fetch(url, "refused");
        EXPECT_FALSE(r.isSucceed()) << url;
        EXPECT_EQ(r.getError(), HttpError::Refused) << url;
        EXPECT_FALSE(r.getErrorBuffer().empty());
        EXPECT_EQ(r.getTag(), "refused");
        EXPECT_EQ(r.getUrl(), url);
    }
    EXPECT_EQ(server.totalHits(), 0);
    EXPECT_EQ(client.getRequestRecord().size(), std::size(cases));
}

TEST_F(HttpClientTest, RedirectsMayOnlyLeadToHttp)
{
    std::string port = std::to_string(server.port());
    struct Case {
        std::string location;
        HttpError error;
    };
    const Case cases[] = {
        {"file:///etc/passwd", HttpError::Refused},
        {"ftp://127.0.0.1:" + port + "/len/5", HttpError::Refused},
        {"dict://127.0.0.1:" + port + "/len/5", HttpError::Refused},
        {"gopher://127.0.0.1:" + port + "/len/5", HttpError::Refused},
        {"http://127.0.0.1:" + port + "/len/5", HttpError::None},
    };
    for (const Case& c : cases) {
        int before = server.totalHits();
        HttpResponse r = fetch(server.url("/to?u=" + c.location));
        EXPECT_EQ(r.getError(), c.error) << c.location << ": " << r.getErrorBuffer();
        if (c.error == HttpError::None) {
            EXPECT_EQ(r.getResponseData(), patternBody(5));
            EXPECT_EQ(server.totalHits(), before + 2);
        } else {
            EXPECT_TRUE(r.getResponseData().empty()) << c.location;
            EXPECT_EQ(server.totalHits(), before + 1) << c.location;
        }
    }
}

TEST_F(HttpClientTest, AtMostThreeRedirects)
{
    HttpResponse three = fetch(server.url("/redirect/3"));
    EXPECT_TRUE(three.isSucceed()) << three.getErrorBuffer();
    EXPECT_EQ(text(three.getResponseData()), "landed");

    HttpResponse four = fetch(server.url("/redirect/4"));
    EXPECT_EQ(four.getError(), HttpError::TooManyRedirects);
    EXPECT_TRUE(four.getResponseData().empty());
    EXPECT_EQ(server.hits("/redirect/0"), 1); // only the three-hop chain got there

    HttpResponse loop = fetch(server.url("/loop"));
    EXPECT_EQ(loop.getError(), HttpError::TooManyRedirects);
    EXPECT_EQ(server.hits("/loop"), 1 + HttpClient::kMaxRedirects);
}

TEST_F(HttpClientTest, BodyCapCountsBytesAsTheyArrive)
{
    changeSettings([](HttpSettings& s) { s.maxBodyBytes = 65536; });
    struct Case {
        std::string target;
        HttpError error;
    };
    // With a length the cap can refuse at once; chunked and endless bodies are only
    // stopped by counting.
    const Case cases[] = {
        {"/len/65536", HttpError::None},       {"/len/65537", HttpError::TooLarge},
        {"/chunked/65536", HttpError::None},   {"/chunked/65537", HttpError::TooLarge},
        {"/endless", HttpError::TooLarge},
    };
    for (const Case& c : cases) {
        HttpResponse r = fetch(server.url(c.target));
        EXPECT_EQ(r.getError(), c.error) << c.target << ": " << r.getErrorBuffer();
        EXPECT_EQ(r.getResponseData().size(), c.error == HttpError::None ? 65536u : 0u) << c.target;
    }
}

TEST_F(HttpClientTest, SilentServerEndsByTotalTimeOut)
{
    // The server would close after its own limit: without a time-out this answer
    // would be a network failure, much later.
    changeSettings([](HttpSettings& s) { s.totalTimeout = std::chrono::milliseconds(300); });
    HttpResponse r = fetch(server.url("/hang"));
    EXPECT_EQ(r.getError(), HttpError::Timeout) << r.getErrorBuffer();
    EXPECT_EQ(r.getResponseCode(), 0);
    EXPECT_FALSE(r.getErrorBuffer().empty());
}

TEST_F(HttpClientTest, SlowDripIsAbortedByTheLowSpeedLimit)
{
    // 40 bytes, one per 100 ms: well within the total time-out, so only the
    // low-speed check can stop it.
    changeSettings([](HttpSettings& s) {
        s.lowSpeedLimit = 1000;
        s.lowSpeedTime = std::chrono::seconds(1);
        s.totalTimeout = std::chrono::milliseconds(15000);
    });
    HttpResponse r = fetch(server.url("/drip/40/100"));
    EXPECT_EQ(r.getError(), HttpError::Timeout) << r.getErrorBuffer();
    EXPECT_TRUE(r.getResponseData().empty());

    // The same drip with the check off completes: the limit is what stopped it.
    changeSettings([](HttpSettings& s) { s.lowSpeedTime = std::chrono::seconds(0); });
    HttpResponse slow = fetch(server.url("/drip/5/100"));
    EXPECT_TRUE(slow.isSucceed()) << slow.getErrorBuffer();
    EXPECT_EQ(slow.getResponseData(), patternBody(5));
}

TEST_F(HttpClientTest, InvalidSettingsAssertAndChangeNothing)
{
    int asserts = 0;
    AssertHandler previous = setAssertHandler([&](const char*, const char*, const char*, int) { ++asserts; });
    HttpSettings before = client.getSettings();
    using std::chrono::milliseconds;
    const std::function<void(HttpSettings&)> edits[] = {
        [](HttpSettings& s) { s.connectTimeout = milliseconds(0); },
        [](HttpSettings& s) { s.totalTimeout = milliseconds(0); },
        [](HttpSettings& s) { s.totalTimeout = milliseconds(-5); },
        [](HttpSettings& s) { s.maxBodyBytes = 0; },
        [](HttpSettings& s) { s.maxParallel = 0; },
        [](HttpSettings& s) { s.lowSpeedLimit = -1; },
    };
    for (const auto& edit : edits) {
        changeSettings(edit);
    }
    setAssertHandler(previous);
    EXPECT_EQ(asserts, static_cast<int>(std::size(edits)));
    HttpSettings after = client.getSettings();
    EXPECT_EQ(after.connectTimeout, before.connectTimeout);
    EXPECT_EQ(after.totalTimeout, before.totalTimeout);
    EXPECT_EQ(after.maxBodyBytes, before.maxBodyBytes);
    EXPECT_EQ(after.maxParallel, before.maxParallel);
    EXPECT_EQ(after.lowSpeedLimit, before.lowSpeedLimit);
}

// [SECTION] delivery

TEST_F(HttpClientTest, ManyRequestsAtOnceEachAnsweredOnceOnTheMainThread)
{
    changeSettings([](HttpSettings& s) { s.maxParallel = 4; });
    constexpr int kCount = 60;
    std::map<std::string, int> calls;
    std::map<std::string, HttpError> errors;
    int offMainOrOutsideFrame = 0;
    for (int i = 0; i < kCount; ++i) {
        // A mix of successes, error statuses and refusals, all in one queue.
        std::string url = i % 3 == 0 ? server.url("/len/" + std::to_string(i))
                          : i % 3 == 1 ? server.url("/status/404")
                                       : "file:///etc/passwd";
        std::string tag = "req" + std::to_string(i);
        client.send(HttpRequest(url, tag, [&, tag](const HttpResponse& r) {
            ++calls[tag];
            errors[tag] = r.getError();
            if (!inFrame || std::this_thread::get_id() != mainThread || r.getTag() != tag) {
                ++offMainOrOutsideFrame;
            }
        }));
    }
    EXPECT_TRUE(calls.empty()) << "answered inside send()";
    EXPECT_EQ(client.getPendingCount(), static_cast<std::size_t>(kCount));
    ASSERT_TRUE(pumpUntil([&] { return client.getPendingCount() == 0; }));
    for (int i = 0; i < 5; ++i) {
        frame();
    }
    ASSERT_EQ(calls.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) {
        std::string tag = "req" + std::to_string(i);
        EXPECT_EQ(calls[tag], 1) << tag;
        HttpError expected = i % 3 == 0 ? HttpError::None : i % 3 == 1 ? HttpError::Status : HttpError::Refused;
        EXPECT_EQ(errors[tag], expected) << tag;
    }
    EXPECT_EQ(offMainOrOutsideFrame, 0);
    EXPECT_EQ(server.totalHits(), 2 * kCount / 3);
}

TEST_F(HttpClientTest, CallbackMaySendAndCancel)
{
    // A list answer that starts icon downloads, and drops a request it no longer needs.
    std::vector<std::string> order;
    HttpClient::RequestId stale = client.send(HttpRequest(server.url("/hang"), "stale", [&](const HttpResponse&) {
        order.push_back("stale");
    }));
    client.send(HttpRequest(server.url("/len/2"), "list", [&](const HttpResponse& r) {
        order.push_back(r.getTag());
        client.cancel(stale);
        for (const char* icon : {"icon_a", "icon_b"}) {
            client.send(HttpRequest(server.url("/len/7"), icon, [&](const HttpResponse& answer) {
                EXPECT_TRUE(answer.isSucceed());
                order.push_back(answer.getTag());
            }));
        }
    }));
    ASSERT_TRUE(pumpUntil([&] { return client.getPendingCount() == 0; }));
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], "list");
    EXPECT_EQ(std::count(order.begin(), order.end(), "icon_a"), 1);
    EXPECT_EQ(std::count(order.begin(), order.end(), "icon_b"), 1);
    // The abandoned transfer really stopped: the server saw its client leave.
    EXPECT_TRUE(pumpUntil([&] { return server.finishedConnections() == 4; }));
}

TEST_F(HttpClientTest, CancelledRequestsNeverAnswer)
{
    // Strictly one at a time: every transfer sent before `after` is finished or
    // abandoned before `after` starts, so a cancel that failed would show by then.
    changeSettings([](HttpSettings& s) { s.maxParallel = 1; });
    int cancelledCalls = 0;
    // A running transfer: unless it is abandoned it holds the only place until the
    // server gives up, long after the guard.
    HttpClient::RequestId running =
        client.send(HttpRequest(server.url("/hang"), "h", [&](const HttpResponse&) { ++cancelledCalls; }));
    ASSERT_TRUE(pumpUntil([&] { return server.hits("/hang") == 1; }));
    client.cancel(running);
    for (int i = 0; i < 6; ++i) {
        client.send(HttpRequest(server.url("/len/9"), "x", [&](const HttpResponse&) { ++cancelledCalls; }));
    }
    client.cancelAll();
    EXPECT_EQ(client.getPendingCount(), 0u);

    // An answer already queued for the next frame (a refusal is queued inside send).
    HttpClient::RequestId queued =
        client.send(HttpRequest("file:///etc/passwd", "q", [&](const HttpResponse&) { ++cancelledCalls; }));
    client.cancel(queued);
    client.cancel(queued);  // twice, and an unknown id: both ignored
    client.cancel(999999);

    bool after = false;
    client.send(HttpRequest(server.url("/len/1"), "after", [&](const HttpResponse& r) { after = r.isSucceed(); }));
    ASSERT_TRUE(pumpUntil([&] { return after; }));
    for (int i = 0; i < 5; ++i) {
        frame();
    }
    EXPECT_EQ(cancelledCalls, 0);
    EXPECT_EQ(client.getPendingCount(), 0u);
}

// What a client that must not send the same request twice asks: is its answer still to come?
TEST_F(HttpClientTest, PendingUntilTheCallbackStartsOrTheRequestIsCancelled)
{
    HttpClient::RequestId answered = 0;
    bool pendingInsideItsCallback = true;
    bool called = false;
    answered = client.send(HttpRequest(server.url("/len/2"), "a", [&](const HttpResponse&) {
        called = true;
        pendingInsideItsCallback = client.isPending(answered);
    }));
    HttpClient::RequestId hanging = client.send(HttpRequest(server.url("/hang"), "h", [](const HttpResponse&) {}));
    HttpClient::RequestId refused = client.send(HttpRequest("file:///etc/passwd", "r", [](const HttpResponse&) {}));
    EXPECT_TRUE(client.isPending(answered));
    EXPECT_TRUE(client.isPending(hanging));
    EXPECT_TRUE(client.isPending(refused)); // answered only at the next frame
    EXPECT_FALSE(client.isPending(999999));
    client.cancel(hanging);
    EXPECT_FALSE(client.isPending(hanging));
    ASSERT_TRUE(pumpUntil([&] { return called; }));
    EXPECT_FALSE(pendingInsideItsCallback);
    EXPECT_FALSE(client.isPending(answered));
    EXPECT_FALSE(client.isPending(refused));
}

TEST_F(HttpClientTest, ShutdownInFlightAnswersEachRequestOnceThenRestarts)
{
    changeSettings([](HttpSettings& s) { s.maxParallel = 2; });
    constexpr int kCount = 5; // two running, three waiting
    std::map<std::string, int> calls;
    std::map<std::string, HttpError> errors;
    for (int i = 0; i < kCount; ++i) {
        std::string tag = "hang" + std::to_string(i);
        client.send(HttpRequest(server.url("/hang"), tag, [&, tag](const HttpResponse& r) {
            ++calls[tag];
            errors[tag] = r.getError();
        }));
    }
    ASSERT_TRUE(pumpUntil([&] { return server.hits("/hang") == 2; }));
    client.shutdown();
    client.shutdown(); // nothing left to stop
    EXPECT_TRUE(calls.empty()) << "answered inside shutdown()";
    frame();
    ASSERT_EQ(calls.size(), static_cast<std::size_t>(kCount));
    for (const auto& [tag, count] : calls) {
        EXPECT_EQ(count, 1) << tag;
        EXPECT_EQ(errors[tag], HttpError::Aborted) << tag;
    }
    EXPECT_EQ(client.getPendingCount(), 0u);
    // The running transfers were closed, not left hanging; the waiting ones never left.
    EXPECT_TRUE(pumpUntil([&] { return server.finishedConnections() == 2; }));
    EXPECT_EQ(server.hits("/hang"), 2);

    EXPECT_TRUE(fetch(server.url("/len/3")).isSucceed());
}

TEST_F(HttpClientTest, BlockingSendAnswersAtTheVeryNextFrame)
{
    // As the headless player runs it: however long a transfer takes in real time,
    // its answer comes with the next frame.
    client.setBlockingSend(true);
    changeSettings([](HttpSettings& s) { s.totalTimeout = std::chrono::milliseconds(1000); });
    struct Case {
        std::string url;
        HttpError error;
    };
    const Case cases[] = {
        {server.url("/len/5"), HttpError::None},        {server.url("/status/404"), HttpError::Status},
        {server.url("/drip/2/50"), HttpError::None},    {server.url("/hang"), HttpError::Timeout},
        {"file:///etc/passwd", HttpError::Refused},
    };
    std::vector<HttpError> answers;
    for (const Case& c : cases) {
        client.send(HttpRequest(c.url, "", [&](const HttpResponse& r) { answers.push_back(r.getError()); }));
        EXPECT_TRUE(answers.empty()) << "answered inside send(): " << c.url;
        frame();
        ASSERT_EQ(answers.size(), 1u) << c.url;
        EXPECT_EQ(answers[0], c.error) << c.url;
        answers.clear();
    }
    // Several sends before one frame: all of them answered by it, in the order sent.
    for (int i = 0; i < 3; ++i) {
        client.send(HttpRequest(server.url("/len/" + std::to_string(i)), "",
                                [&](const HttpResponse& r) { answers.push_back(r.getError()); }));
    }
    frame();
    EXPECT_EQ(answers.size(), 3u);
}

// [SECTION] a libcurl that cannot start

// Not a programmer's error but the machine's: each request is answered as failed, on
// the main thread like any answer, the log says why once, and a later send tries again.
TEST_F(HttpClientTest, WithoutAMultiHandleRequestsFailAndALaterSendTriesAgain)
{
    int asserts = 0;
    AssertHandler previous = setAssertHandler([&](const char*, const char*, const char*, int) { ++asserts; });
    bool curlStarts = false;
    int made = 0;
    HttpClient broken([&]() -> void* {
        ++made;
        return curlStarts ? curl_multi_init() : nullptr;
    });
    Logger::getInstance().clear();
    for (const char* tag : {"first", "second"}) {
        HttpResponse r = fetchFrom(broken, server.url("/len/5"), tag);
        EXPECT_EQ(r.getError(), HttpError::Network) << tag;
        EXPECT_EQ(r.getErrorBuffer(), "libcurl could not start") << tag;
        EXPECT_EQ(r.getTag(), tag);
        EXPECT_EQ(r.getUrl(), server.url("/len/5"));
    }
    EXPECT_EQ(made, 2);
    EXPECT_EQ(broken.getPendingCount(), 0u);
    EXPECT_EQ(broken.getRequestRecord().size(), 2u);
    std::vector<std::string> lines;
    for (const LogLine& line : Logger::getInstance().lines()) {
        lines.push_back(line.text);
    }
    EXPECT_EQ(lines, std::vector<std::string>{"http: libcurl could not start (no multi handle); requests fail"});

    curlStarts = true;
    EXPECT_TRUE(fetchFrom(broken, server.url("/len/5")).isSucceed());
    EXPECT_EQ(server.totalHits(), 1);
    setAssertHandler(previous);
    EXPECT_EQ(asserts, 0);
}

// [SECTION] request record

TEST_F(HttpClientTest, RecordListsEverySendWithItsTimeAsJson)
{
    struct Sent {
        int framesBefore;
        std::string url;
        std::string tag;
        std::string dumpedTag; // as the dump shows it
    };
    const Sent sent[] = {
        {0, server.url("/len/1"), "http_tuichu_app", "http_tuichu_app"},
        {3, "file:///etc/passwd", "quote\" back\\ nl\n", "quote\" back\\ nl\n"},
        {1, server.url("/status/404"), "xin_\xe5\xa9\x9a\xe7\xa4\xbc", "xin_\xe5\xa9\x9a\xe7\xa4\xbc"},
        {2, server.url("/hang"), "bad\xff\xc3(", "bad\xef\xbf\xbd\xef\xbf\xbd("},
        {0, server.url("/len/2"), "", ""},
    };
    std::vector<double> times;
    for (const Sent& s : sent) {
        for (int i = 0; i < s.framesBefore; ++i) {
            frame();
        }
        times.push_back(Director::getInstance()->getTotalTime());
        HttpClient::RequestId id = client.send(HttpRequest(s.url, s.tag, nullptr));
        if (s.url.find("/hang") != std::string::npos) {
            client.cancel(id); // cancelled requests stay in the record
        }
    }
    ASSERT_TRUE(pumpUntil([&] { return client.getPendingCount() == 0; }));

    rapidjson::Document dump;
    std::string json = client.dumpJson();
    ASSERT_FALSE(dump.Parse(json.c_str()).HasParseError()) << json;
    ASSERT_TRUE(dump.IsArray());
    ASSERT_EQ(dump.Size(), std::size(sent));
    for (rapidjson::SizeType i = 0; i < dump.Size(); ++i) {
        const rapidjson::Value& entry = dump[i];
        ASSERT_TRUE(entry.IsObject());
        EXPECT_EQ(entry.MemberCount(), 3u);
        ASSERT_TRUE(entry.HasMember("t") && entry["t"].IsNumber());
        EXPECT_NEAR(entry["t"].GetDouble(), times[i], 1e-6);
        EXPECT_EQ(std::string(entry["url"].GetString(), entry["url"].GetStringLength()), sent[i].url);
        EXPECT_EQ(std::string(entry["tag"].GetString(), entry["tag"].GetStringLength()), sent[i].dumpedTag);
    }
    EXPECT_LT(times[0], times[1]);

    client.clearRequestRecord();
    EXPECT_EQ(client.dumpJson(), "[]");
}

} // namespace
