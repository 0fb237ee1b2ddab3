// The desktop stand-in of the Java side: the auto-ads timeline in virtual time
// (exact frames), manual delivery, the sixteen methods and what they leave on disk,
// the record of calls and its dump.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/core/Director.h"
#include "engine/services/DesktopJavaSide.h"
#include "tests/engine/services/ScratchFolder.h"

using namespace lark;
namespace fs = std::filesystem;

namespace {

constexpr const char* kHelper = "org/playbox/lib/PlayboxHelper";
constexpr const char* kVoid = "()V";
constexpr const char* kVoidString = "(Ljava/lang/String;)V";
constexpr const char* kString = "()Ljava/lang/String;";
constexpr float kFrame = 1.0f / 60;

// Each test starts from a reset Director and collects the delivered events in order in `events`.
// The tests then compare that list or count the frames until an entry appears in it.
class DesktopJava : public ::testing::Test {
protected:
    void SetUp() override
    {
        Director::getInstance()->reset();
        JavaBridge::setEventHandler([this](JavaEvent event) { events.push_back(event); });
    }
    void TearDown() override
    {
        // The handler captured this fixture, so it has to be detached before the fixture is
        // destroyed; otherwise a later event would be pushed into a dead vector.
        JavaBridge::setEventHandler(nullptr);
        Director::getInstance()->reset();
    }

    // Each step advances the Director by 1/60 s without waiting, so expected times turn into exact
    // counts: 30 frames are half a second, 120 are two seconds.
    static void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            Director::getInstance()->mainLoop(kFrame);
        }
    }

    // Frames run until `event` is delivered (it is the frame that delivered it), or
    // -1 when it does not come within `limit` frames.
    int framesUntil(JavaEvent event, int limit = 1200)
    {
        // Events already in the list are skipped, so the same event can be awaited twice in a row
        // without clearing in between. An event delivered before this call is therefore not found,
        // and the wait runs to its limit.
        const std::size_t start = events.size();
        for (int n = 1; n <= limit; ++n) {
            frames(1);
            for (std::size_t i = start; i < events.size(); ++i) {
                if (events[i] == event) {
                    return n;
                }
            }
        }
        return -1;
    }

    std::vector<JavaEvent> events;
};

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string decodeBase64(const std::string& text)
{
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned value = 0;
    int bits = 0;
    for (char c : text) {
        const auto pos = alphabet.find(c);
        if (pos == std::string::npos) {
            continue; // line breaks and padding
        }
        // Each character adds six bits at the low end, and a byte is taken off as soon as eight
        // are waiting. For "TW" the indices are 19 and 22: value is 19 * 64 + 22 = 1238 with 12
        // bits, and 1238 >> 4 = 77 gives 'M', with 4 bits kept for the next byte.
        value = (value << 6) | static_cast<unsigned>(pos);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // Bits already given out are still in value above the waiting ones, so the mask is
            // needed to cut them off. Fewer than eight bits left at the end are dropped, which is
            // right for padded input.
            out.push_back(static_cast<char>((value >> bits) & 0xFF));
        }
    }
    return out;
}

} // namespace

// [SECTION] auto ads

TEST_F(DesktopJava, BannerReportsLoadedOneSecondAfterItIsAskedFor)
{
    DesktopJavaSide side({.autoAds = true});
    std::vector<std::pair<DesktopOverlay, bool>> overlays;
    side.setOverlayHook([&overlays](DesktopOverlay o, bool shown) { overlays.emplace_back(o, shown); });
    side.start();

    side.callStaticVoidMethod(kHelper, "showBanner", kVoid);
    frames(30);
    // Asking again while it loads does not make a second report.
    side.callStaticVoidMethod(kHelper, "showBanner", kVoid);
    // Thirty frames have passed since the first request, so 30 more complete its second. If the
    // repeated request restarted the clock, this would be 60.
    EXPECT_EQ(framesUntil(JavaEvent::BannerSuccess), 30);
    EXPECT_EQ(overlays, (std::vector<std::pair<DesktopOverlay, bool>>{{DesktopOverlay::Banner, true}}));
    events.clear();

    // A loaded banner stays loaded: hiding and showing again reports nothing.
    side.callStaticVoidMethod(kHelper, "hideBanner", kVoid);
    side.callStaticVoidMethod(kHelper, "showBanner", kVoid);
    frames(120);
    // Counts one kind of event instead of comparing the whole list, because the reward video
    // becomes ready at frame 120 after launch and these frames run from 60 to 180.
    EXPECT_EQ(std::count(events.begin(), events.end(), JavaEvent::BannerSuccess), 0);
    EXPECT_TRUE(side.isOverlayShown(DesktopOverlay::Banner));

    // Closed by the user: it must load again, a full second after the next request.
    side.deliverNow(JavaEvent::BannerClose);
    EXPECT_FALSE(side.isOverlayShown(DesktopOverlay::Banner));
    // Moves the next request off a whole second, so the 60 frames below show that the delay runs
    // from the request and not from a fixed beat.
    frames(7);
    side.callStaticVoidMethod(kHelper, "showBanner", kVoid);
    EXPECT_EQ(framesUntil(JavaEvent::BannerSuccess), 60);

    // Asked for at time 0 the report comes in frame 60, not 59.
    Director::getInstance()->reset();
    DesktopJavaSide fresh({.autoAds = true});
    fresh.start();
    fresh.callStaticVoidMethod(kHelper, "showBanner", kVoid);
    events.clear();
    EXPECT_EQ(framesUntil(JavaEvent::BannerSuccess), 60);
}

TEST_F(DesktopJava, RewardVideoIsReadyTwoSecondsAfterLaunchAndAfterEachVideo)
{
    DesktopJavaSide side({.autoAds = true});
    side.start();
    EXPECT_EQ(framesUntil(JavaEvent::RewardVideoSuccess), 120);

    // A video runs three seconds and is reported as watched to the end.
    side.callStaticVoidMethod(kHelper, "showRewardVideo", kVoid);
    EXPECT_TRUE(side.isOverlayShown(DesktopOverlay::RewardVideo));
    events.clear();
    EXPECT_EQ(framesUntil(JavaEvent::RewardVideoCloseComplete), 180);
    // The whole list is compared: a video watched to the end reports just the completion, without
    // a plain close beside it.
    EXPECT_EQ(events, std::vector<JavaEvent>{JavaEvent::RewardVideoCloseComplete});
    EXPECT_FALSE(side.isOverlayShown(DesktopOverlay::RewardVideo));
    EXPECT_EQ(framesUntil(JavaEvent::RewardVideoSuccess), 120);

    // Left early through the driver: no completion follows, the next video is ready
    // two seconds after.
    side.callStaticVoidMethod(kHelper, "showRewardVideo", kVoid);
    frames(60);
    side.deliverNow(JavaEvent::RewardVideoClose);
    EXPECT_FALSE(side.isOverlayShown(DesktopOverlay::RewardVideo));
    events.clear();
    // The video was left at frame 60 of its 180, so this wait ends at 60 + 120 = 180, the very
    // frame in which the abandoned video would have completed. The list compared next would show
    // that completion if its timer were still running.
    EXPECT_EQ(framesUntil(JavaEvent::RewardVideoSuccess), 120);
    EXPECT_EQ(events, std::vector<JavaEvent>{JavaEvent::RewardVideoSuccess});

    // Asked again while one plays: ignored, the playing one still completes once.
    side.callStaticVoidMethod(kHelper, "showRewardVideo", kVoid);
    frames(1);
    // The log may already hold such lines, so the checks compare the count before and after
    // instead of expecting a fixed number.
    const int ignoredBefore = lark::testing::countLogLines("while a video plays");
    side.callStaticVoidMethod(kHelper, "showRewardVideo", kVoid);
    EXPECT_EQ(lark::testing::countLogLines("while a video plays"), ignoredBefore + 1);
    events.clear();
    // One frame of the 180 ran before the second request, which leaves 179. A clock restarted by
    // that request would need 180.
    EXPECT_EQ(framesUntil(JavaEvent::RewardVideoCloseComplete), 179);
    // Long enough to catch a second completion, yet shorter than the 120 frames after which the
    // next video reports itself ready and would add to the list.
    frames(60);
    EXPECT_EQ(events, std::vector<JavaEvent>{JavaEvent::RewardVideoCloseComplete});

    // With no video ready, asking for one is answered as left at once, next frame.
    Director::getInstance()->reset();
    DesktopJavaSide early({.autoAds = true});
    early.start();
    early.callStaticVoidMethod(kHelper, "showRewardVideo", kVoid);
    events.clear();
    EXPECT_EQ(framesUntil(JavaEvent::RewardVideoClose), 1);
    EXPECT_FALSE(early.isOverlayShown(DesktopOverlay::RewardVideo));
}

TEST_F(DesktopJava, InterstitialOverlayStaysUpForItsTime)
{
    DesktopJavaSide side({.autoAds = false});
    std::vector<std::pair<DesktopOverlay, bool>> overlays;
    side.setOverlayHook([&overlays](DesktopOverlay o, bool shown) { overlays.emplace_back(o, shown); });
    side.start();
    side.callStaticVoidMethod(kHelper, "showInterstitial", kVoid);
    // One frame short of two seconds, so the overlay must still be up here and go down in the next
    // frame. This timer runs even though automatic ads are off.
    frames(119);
    EXPECT_TRUE(side.isOverlayShown(DesktopOverlay::Interstitial));
    frames(1);
    EXPECT_FALSE(side.isOverlayShown(DesktopOverlay::Interstitial));
    EXPECT_EQ(overlays, (std::vector<std::pair<DesktopOverlay, bool>>{{DesktopOverlay::Interstitial, true},
                                                                      {DesktopOverlay::Interstitial, false}}));
    EXPECT_EQ(events, std::vector<JavaEvent>{});
}

TEST_F(DesktopJava, ManualAdsReportOnlyWhatTheDriverDelivers)
{
    DesktopJavaSide side({.autoAds = false});
    side.start();
    side.callStaticVoidMethod(kHelper, "showBanner", kVoid);
    side.callStaticVoidMethod(kHelper, "showRewardVideo", kVoid);
    // Ten seconds, well past the one second a banner and the three seconds a video would take with
    // automatic ads, so any timer still running would have reported by now.
    frames(600);
    EXPECT_EQ(events, std::vector<JavaEvent>{});
    EXPECT_TRUE(side.isOverlayShown(DesktopOverlay::RewardVideo));

    // Delivered at once, on this thread, without a frame.
    side.deliverNow(JavaEvent::BannerSuccess);
    EXPECT_EQ(events, std::vector<JavaEvent>{JavaEvent::BannerSuccess});
    EXPECT_TRUE(side.isOverlayShown(DesktopOverlay::Banner));
    side.deliverNow(JavaEvent::RewardVideoCloseComplete);
    EXPECT_FALSE(side.isOverlayShown(DesktopOverlay::RewardVideo));
    frames(600);
    EXPECT_EQ(events, (std::vector<JavaEvent>{JavaEvent::BannerSuccess, JavaEvent::RewardVideoCloseComplete}));
}

// [SECTION] methods

TEST_F(DesktopJava, AnswersTheSixteenMethodsAndNothingElse)
{
    lark::testing::ScratchFolder folder;
    // The height is deliberately not a number: it must come back as the same text, neither parsed
    // nor trimmed.
    DesktopJavaSide side({.autoAds = false, .bannerHeight = "72abc", .dataDir = folder.file("data")});
    int exits = 0;
    side.setExitHandler([&] {
        ++exits;
        // Recorded before the player quits.
        EXPECT_EQ(side.getCalls().back().method, "onExit");
    });
    // Twelve methods without arguments; the two taking a string and the two returning one are
    // called below, which makes the 16 recorded calls. onExit sits in the middle, since the
    // handler here just counts and the calls after it must still work.
    const std::pair<const char*, const char*> voids[] = {
        {"showBanner", kVoid},  {"hideBanner", kVoid},      {"showInterstitial", kVoid}, {"showRewardVideo", kVoid},
        {"showSplash", kVoid},  {"onAllInit", kVoid},       {"showCommon", kVoid},       {"onCommon", kVoid},
        {"onMore", kVoid},      {"onExit", kVoid},          {"savePrintScreen", kVoid},  {"sendEmailPrintScreen", kVoid},
    };
    const int missingBefore = lark::testing::countLogLines("no method");
    for (const auto& [method, signature] : voids) {
        side.callStaticVoidMethod(kHelper, method, signature);
    }
    side.callStaticVoidMethod(kHelper, "setBannerY", kVoidString, "44");
    side.callStaticVoidMethod(kHelper, "onApp", kVoidString, "https://example.invalid/app");
    EXPECT_EQ(side.callStaticStringMethod(kHelper, "getBannerHeight", kString), "72abc");
    EXPECT_NE(side.callStaticStringMethod(kHelper, "getSDPictures", kString), "");
    EXPECT_EQ(lark::testing::countLogLines("no method"), missingBefore);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(side.getBannerY(), 44);
    EXPECT_EQ(side.getCalls().size(), 16u);

    // Wrong class, name or signature: missing, as on a device, and still recorded.
    struct Missing {
        const char* className;
        const char* method;
        const char* signature;
        bool returnsString;
    };
    // Most rows differ from an existing method in one respect: the class, the case of a letter,
    // the parameter, the return type or a missing last letter.
    const Missing missing[] = {
        {"org/playbox/lib/Other", "showBanner", kVoid, false},
        {kHelper, "showbanner", kVoid, false},
        {kHelper, "getBannerHeight", kVoid, false},
        {kHelper, "showBanner", kVoidString, false},
        {kHelper, "onApp", kVoid, false},
        {kHelper, "getSDPicture", kString, true},
        {kHelper, "showBanner", kString, true},
    };
    for (const Missing& m : missing) {
        SCOPED_TRACE(m.method);
        const int before = lark::testing::countLogLines("no method");
        // The call shape is chosen to fit the signature, because a mismatch between the two would
        // assert and leave no record, as the next test shows, instead of reaching the lookup that
        // logs "no method".
        if (m.returnsString) {
            EXPECT_EQ(side.callStaticStringMethod(m.className, m.method, m.signature), "");
        } else if (std::string(m.signature) == kVoidString) {
            side.callStaticVoidMethod(m.className, m.method, m.signature, "x");
        } else {
            side.callStaticVoidMethod(m.className, m.method, m.signature);
        }
        EXPECT_EQ(lark::testing::countLogLines("no method"), before + 1);
        EXPECT_EQ(side.getCalls().back().method, m.method);
    }
    EXPECT_EQ(exits, 1);
}

TEST_F(DesktopJava, SignatureThatDoesNotFitTheCallShapeIsNeverCalled)
{
    DesktopJavaSide side({});
    int asserts = 0;
    // Counts the asserts in place of the usual handling, and the previous handler goes back before
    // the checks so that later tests are unaffected.
    AssertHandler previous = setAssertHandler([&asserts](const char*, const char*, const char*, int) { ++asserts; });
    EXPECT_EQ(side.callStaticStringMethod(kHelper, "getBannerHeight", kVoid), "");
    side.callStaticVoidMethod(kHelper, "showBanner", kString);
    side.callStaticVoidMethod(kHelper, "setBannerY", kVoid, "1");
    setAssertHandler(previous);
    EXPECT_EQ(asserts, 3);
    // Unlike a missing method, a call whose signature does not fit its shape is refused before it
    // is recorded.
    EXPECT_TRUE(side.getCalls().empty());
}

TEST_F(DesktopJava, PicturesGoToNewPathsAndIntoTheGalleryAndAMail)
{
    lark::testing::ScratchFolder folder;
    const std::string data = folder.file("data");
    // A picture left by an earlier run keeps its name.
    folder.write("data/pictures/picture_1.png", {1, 2, 3});
    DesktopJavaSide side({.dataDir = data});

    const std::string first = side.callStaticStringMethod(kHelper, "getSDPictures", kString);
    // Nothing was written at the first path, yet the second call must still give another one; a
    // mere check for existing files would return the same name twice.
    const std::string second = side.callStaticStringMethod(kHelper, "getSDPictures", kString);
    EXPECT_NE(first, second);
    for (const std::string& path : {first, second}) {
        EXPECT_TRUE(fs::path(path).is_absolute()) << path;
        EXPECT_EQ(fs::path(path).parent_path(), fs::absolute(fs::path(data) / "pictures"));
        EXPECT_EQ(fs::path(path).extension(), ".png");
        EXPECT_FALSE(fs::exists(path)) << path;
    }

    // Nothing written at the path yet: nothing to save or mail.
    const int before = lark::testing::countLogLines("finds no picture");
    side.callStaticVoidMethod(kHelper, "savePrintScreen", kVoid);
    side.callStaticVoidMethod(kHelper, "sendEmailPrintScreen", kVoid);
    EXPECT_EQ(lark::testing::countLogLines("finds no picture"), before + 2);
    EXPECT_FALSE(fs::exists(fs::path(data) / "gallery" / fs::path(second).filename()));

    // Every byte value, and a length that leaves base64 padding.
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 515; ++i) {
        // 7 and 256 share no factor, so the first 256 steps already go through all byte values.
        // 515 is 3 * 171 + 2, so the last base64 group carries one padding character.
        bytes.push_back(static_cast<std::uint8_t>(i * 7));
    }
    {
        // The inner block closes the stream, so the bytes are on disk before the picture is read
        // back. Saving and mailing use the path given last, which is why `second` is written and
        // `first` stays empty.
        std::ofstream out(second, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const std::string expected(bytes.begin(), bytes.end());
    side.callStaticVoidMethod(kHelper, "savePrintScreen", kVoid);
    EXPECT_EQ(readFile((fs::path(data) / "gallery" / fs::path(second).filename()).string()), expected);

    side.callStaticVoidMethod(kHelper, "sendEmailPrintScreen", kVoid);
    // Number 1, although a mail was asked for earlier: the attempt that found no picture used up
    // no number.
    const std::string mail = readFile((fs::path(data) / "mail" / "mail_1.eml").string());
    const std::string header = "Content-Transfer-Encoding: base64\r\n";
    // The blank line after the encoding header ends that part's headers, and the body runs up to
    // the line break before the next boundary. If the header is absent, the search starts at npos
    // and yields npos, which the assertions below catch before the body is cut out.
    const auto start = mail.find("\r\n\r\n", mail.find(header));
    const auto end = mail.find("\r\n--", start + 4);
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    const std::string body = mail.substr(start + 4, end - start - 4);
    EXPECT_EQ(decodeBase64(body), expected);
    EXPECT_NE(mail.find("filename=\"" + fs::path(second).filename().string() + "\""), std::string::npos);
    // Walks the body line by line, stepping over the two-byte line break. The last line has none,
    // so its end is the body's size, and adding 2 then ends the loop. MIME allows at most 76
    // characters in a base64 line.
    for (std::size_t line = 0, next; line < body.size(); line = next + 2) {
        next = body.find("\r\n", line);
        if (next == std::string::npos) {
            next = body.size();
        }
        EXPECT_LE(next - line, 76u);
    }

    // Without a data folder there is no path to give.
    DesktopJavaSide homeless({});
    EXPECT_EQ(homeless.callStaticStringMethod(kHelper, "getSDPictures", kString), "");
}

// [SECTION] record and dump

TEST_F(DesktopJava, DumpListsEveryCallAsValidJson)
{
    DesktopJavaSide side({.bannerHeight = "50"});
    side.start();
    side.callStaticVoidMethod(kHelper, "showBanner", kVoid);
    frames(30);
    // Holds what JSON must escape (quotes, a line break, a backslash), a valid three-byte UTF-8
    // character that must pass unchanged, and a lone 0xFF, which is not UTF-8 and must come out as
    // U+FFFD, the bytes EF BF BD.
    side.callStaticVoidMethod(kHelper, "onApp", kVoidString, "say \"hi\"\n\\ \xE4\xB8\xAD \xFF");
    side.callStaticStringMethod(kHelper, "getBannerHeight", kString);
    side.callStaticStringMethod(kHelper, "nothingHere", kString);

    const std::string dump = side.dumpJson();
    EXPECT_EQ(dump.find('\n'), std::string::npos);
    rapidjson::Document doc;
    doc.Parse(dump.c_str(), dump.size());
    ASSERT_FALSE(doc.HasParseError()) << dump;
    ASSERT_TRUE(doc.IsArray());
    // Has to stop the test on a mismatch, since the loop below uses the document's size to index
    // the four expected rows.
    ASSERT_EQ(doc.Size(), 4u);
    struct Row {
        double t;
        const char* method;
        std::vector<std::string> args;
        const char* result; // nullptr: JSON null
    };
    // The 30 frames put the later calls at 0.5 s. A void call has a null result, while a string
    // call that found no method has an empty string, so the two can be told apart in the dump.
    const Row rows[] = {
        {0.0, "showBanner", {}, nullptr},
        {0.5, "onApp", {"say \"hi\"\n\\ \xE4\xB8\xAD \xEF\xBF\xBD"}, nullptr},
        {0.5, "getBannerHeight", {}, "50"},
        {0.5, "nothingHere", {}, ""},
    };
    for (rapidjson::SizeType i = 0; i < doc.Size(); ++i) {
        SCOPED_TRACE(rows[i].method);
        const auto& call = doc[i];
        ASSERT_TRUE(call.IsObject());
        EXPECT_EQ(call.MemberCount(), 4u);
        // The time is a sum of many frame steps that binary fractions cannot hold exactly, hence
        // the tolerance.
        EXPECT_NEAR(call["t"].GetDouble(), rows[i].t, 1e-6);
        EXPECT_STREQ(call["method"].GetString(), rows[i].method);
        ASSERT_TRUE(call["args"].IsArray());
        std::vector<std::string> args;
        for (const auto& arg : call["args"].GetArray()) {
            args.emplace_back(arg.GetString(), arg.GetStringLength());
        }
        EXPECT_EQ(args, rows[i].args);
        if (rows[i].result == nullptr) {
            EXPECT_TRUE(call["result"].IsNull());
        } else {
            EXPECT_STREQ(call["result"].GetString(), rows[i].result);
        }
    }
    DesktopJavaSide silent({});
    EXPECT_EQ(silent.dumpJson(), "[]");
}
