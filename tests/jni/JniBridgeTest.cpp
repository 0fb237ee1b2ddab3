// The JNI bridge against a real JVM: strings in both directions, calls that cannot
// be resolved, exception checks after every JNI call (-Xcheck:jni stays quiet),
// local references over 10,000 calls, thread attachment, and Java calling the
// natives it finds by name.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/services/JavaBridge.h"
#include "engine/services/JniJavaBridge.h"
#include "tests/jni/JvmHarness.h"

using larktest::JvmHarness;
using namespace std::string_literals;

namespace {

constexpr const char* kHelper = "org/playbox/lib/PlayboxHelper";
constexpr const char* kVoid = "()V";
constexpr const char* kVoidString = "(Ljava/lang/String;)V";
constexpr const char* kString = "()Ljava/lang/String;";
// What -Xcheck:jni says after a JNI call whose exception nobody checked, and when a
// frame holds more local references than it asked for.
constexpr const char* kUncheckedWarning = "JNI call made without checking exceptions";
constexpr const char* kLocalRefsWarning = "JNI local refs";

// The text HelperRecord keeps for a call with a string argument.
std::string codePointText(const std::vector<int>& codePoints)
{
    std::string out = "[";
    for (std::size_t i = 0; i < codePoints.size(); ++i) {
        char unit[16];
        std::snprintf(unit, sizeof unit, "%sU+%04X", i == 0 ? "" : ",", static_cast<unsigned>(codePoints[i]));
        out += unit;
    }
    return out + "]";
}

class JniBridge : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(harness().ok());
        harness().recordVoid("reset");
        larktest::echoedTexts().clear();
        bridge = lark::JavaBridge::get();
        // The natives' JNI_OnLoad installed the JNI bridge.
        ASSERT_NE(dynamic_cast<lark::JniJavaBridge*>(bridge), nullptr);
        mark = harness().outputMark();
        logMark = lark::Logger::getInstance().lines().size();
    }

    static JvmHarness& harness() { return JvmHarness::get(); }

    std::vector<std::string> newLogLines() const
    {
        std::vector<std::string> out;
        const auto lines = lark::Logger::getInstance().lines();
        for (std::size_t i = logMark; i < lines.size(); ++i) {
            out.push_back(lines[i].text);
        }
        return out;
    }

    lark::JavaBridge* bridge = nullptr;
    std::size_t mark = 0;
    std::size_t logMark = 0;
};

struct TextCase {
    const char* label;
    std::string utf8;
    std::vector<int> codePoints;
};

const std::vector<TextCase>& textCases()
{
    static const std::vector<TextCase> cases = {
        {"empty", "", {}},
        {"nul inside", "a\0b"s, {0x61, 0x0, 0x62}},
        {"nul alone", "\0"s, {0x0}},
        {"latin", "\xC3\xA9", {0xE9}},
        {"han", "\xE4\xB8\xAD", {0x4E2D}},
        {"outside the basic plane", "\xF0\x9F\x98\x80", {0x1F600}},
        {"highest code point", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"mixed", "x\0\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80y"s, {0x78, 0x0, 0xE9, 0x4E2D, 0x1F600, 0x79}},
    };
    return cases;
}

} // namespace

// A test double's bridge loop, run inside a native method's frame.
extern "C" void lark_jni_test_bridge_calls(int count)
{
    lark::JavaBridge* bridge = lark::JavaBridge::get();
    for (int i = 0; i < count; ++i) {
        switch (i % 3) {
        case 0:
            bridge->callStaticVoidMethod(kHelper, "showBanner", kVoid);
            break;
        case 1:
            bridge->callStaticVoidMethod(kHelper, "onApp", kVoidString, "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
            break;
        default:
            bridge->callStaticStringMethod(kHelper, "getSDPictures", kString);
            break;
        }
    }
}

TEST_F(JniBridge, StringsCrossBothWaysIntact)
{
    for (const TextCase& c : textCases()) {
        SCOPED_TRACE(c.label);
        harness().recordVoid("reset");

        // Native to Java: Java sees exactly these code points.
        bridge->callStaticVoidMethod(kHelper, "onApp", kVoidString, c.utf8);
        EXPECT_EQ(harness().calls(), std::vector<std::string>{"onApp " + codePointText(c.codePoints)});

        // Java to native: a string Java built from code points comes back as these bytes.
        harness().setResult(c.codePoints);
        EXPECT_EQ(bridge->callStaticStringMethod(kHelper, "getSDPictures", kString), c.utf8);

        // Java calling a native found by name, which reads and returns the string.
        larktest::echoedTexts().clear();
        EXPECT_EQ(harness().echoCodePoints(c.codePoints), c.codePoints);
        EXPECT_EQ(larktest::echoedTexts(), std::vector<std::string>{c.utf8});
    }
    EXPECT_EQ(newLogLines(), std::vector<std::string>{});
    EXPECT_EQ(harness().outputSince(mark), "");
}

TEST_F(JniBridge, BrokenTextBecomesReplacementCharacters)
{
    // Bytes that are not UTF-8, going to Java.
    const std::vector<std::pair<std::string, std::vector<int>>> outgoing = {
        {"\xC3", {0xFFFD}},
        {"a\xFF" "b", {0x61, 0xFFFD, 0x62}},
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}}, // an encoded surrogate
        {"\xC0\x80", {0xFFFD, 0xFFFD}},             // the modified-UTF-8 form of U+0000
    };
    for (const auto& [bytes, codePoints] : outgoing) {
        harness().recordVoid("reset");
        bridge->callStaticVoidMethod(kHelper, "onApp", kVoidString, bytes);
        EXPECT_EQ(harness().calls(), std::vector<std::string>{"onApp " + codePointText(codePoints)});
    }
    // Unpaired surrogates, legal in a Java string, coming back.
    const std::vector<std::pair<std::u16string, std::string>> incoming = {
        {u"\xD83D", "\xEF\xBF\xBD"},
        {u"a\xDE00", "a\xEF\xBF\xBD"},
        {u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& [units, utf8] : incoming) {
        harness().setResultUnits(units);
        EXPECT_EQ(bridge->callStaticStringMethod(kHelper, "getBannerHeight", kString), utf8);
    }
    EXPECT_EQ(harness().outputSince(mark), "");
}

TEST_F(JniBridge, EachCallShapeReachesItsJavaMethod)
{
    harness().setResult({0x35, 0x30});
    bridge->callStaticVoidMethod(kHelper, "showBanner", kVoid);
    bridge->callStaticVoidMethod(kHelper, "setBannerY", kVoidString, "44");
    EXPECT_EQ(bridge->callStaticStringMethod(kHelper, "getBannerHeight", kString), "50");
    bridge->callStaticVoidMethod(kHelper, "sendEmailPrintScreen", kVoid);
    EXPECT_EQ(harness().calls(), (std::vector<std::string>{"showBanner", "setBannerY [U+0034,U+0034]",
                                                           "getBannerHeight", "sendEmailPrintScreen"}));
    // A null answer is an empty text, not a failure.
    harness().recordVoid("setNullResult");
    EXPECT_EQ(bridge->callStaticStringMethod(kHelper, "getSDPictures", kString), "");
    EXPECT_EQ(newLogLines(), std::vector<std::string>{});
}

TEST_F(JniBridge, UnresolvableOrThrowingCallsAreSkippedWithOneLogLine)
{
    enum class Shape { Void, VoidString, String };
    struct Case {
        const char* label;
        const char* className;
        const char* method;
        const char* signature;
        Shape shape;
        const char* failOn; // the double throws from this method
        const char* logged; // what the one log line says
    };
    const Case cases[] = {
        {"no such method", kHelper, "getBannerHeightX", kString, Shape::String, nullptr, "no method"},
        {"no such class", "org/playbox/lib/Missing", "showBanner", kVoid, Shape::Void, nullptr, "no class"},
        {"dotted class name", "org.playbox.lib.PlayboxHelper", "onMore", kVoid, Shape::Void, nullptr, "no class"},
        {"other return type", kHelper, "getBannerHeight", kVoid, Shape::Void, nullptr, "no method"},
        {"other parameters", kHelper, "showBanner", kVoidString, Shape::VoidString, nullptr, "no method"},
        {"instance method", kHelper, "showMore", kVoid, Shape::Void, nullptr, "no method"},
        {"throws, no argument", kHelper, "onExit", kVoid, Shape::Void, "onExit", "exception thrown by"},
        {"throws, string argument", kHelper, "onApp", kVoidString, Shape::VoidString, "onApp", "exception thrown by"},
        {"throws, string result", kHelper, "getSDPictures", kString, Shape::String, "getSDPictures",
         "exception thrown by"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        harness().recordVoid("reset");
        harness().setResult({0x31});
        if (c.failOn != nullptr) {
            harness().failOn(c.failOn);
        }
        logMark = lark::Logger::getInstance().lines().size();
        switch (c.shape) {
        case Shape::Void:
            bridge->callStaticVoidMethod(c.className, c.method, c.signature);
            break;
        case Shape::VoidString:
            bridge->callStaticVoidMethod(c.className, c.method, c.signature, "link");
            break;
        case Shape::String:
            EXPECT_EQ(bridge->callStaticStringMethod(c.className, c.method, c.signature), "");
            break;
        }
        const auto lines = newLogLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(std::string(c.className) + "." + c.method + c.signature), std::string::npos)
            << lines[0];

        // Nothing stays pending: the next call goes through.
        harness().recordVoid("reset");
        bridge->callStaticVoidMethod(kHelper, "hideBanner", kVoid);
        EXPECT_EQ(harness().calls(), std::vector<std::string>{"hideBanner"});
    }
    EXPECT_EQ(harness().outputSince(mark).find("WARNING"), std::string::npos) << harness().outputSince(mark);

    // The watch can see: one JNI call left unchecked, then another call, warns.
    JNIEnv* env = harness().env();
    jclass cls = env->FindClass(kHelper);
    jmethodID id = env->GetStaticMethodID(cls, "hideBanner", kVoid);
    env->ExceptionCheck();
    env->CallStaticVoidMethod(cls, id);
    env->DeleteLocalRef(cls);
    jclass again = env->FindClass(kHelper);
    env->ExceptionCheck();
    env->DeleteLocalRef(again);
    EXPECT_NE(harness().outputSince(mark).find(kUncheckedWarning), std::string::npos);
}

TEST_F(JniBridge, SignatureThatDoesNotFitTheCallShapeIsNeverCalled)
{
    int asserts = 0;
    lark::AssertHandler previous =
        lark::setAssertHandler([&asserts](const char*, const char*, const char*, int) { ++asserts; });
    EXPECT_EQ(bridge->callStaticStringMethod(kHelper, "getBannerHeight", kVoid), "");
    bridge->callStaticVoidMethod(kHelper, "showBanner", kString);
    bridge->callStaticVoidMethod(kHelper, "onApp", kVoid, "link");
    bridge->callStaticVoidMethod(kHelper, "showBanner", kVoidString);
    lark::setAssertHandler(previous);
    EXPECT_EQ(asserts, 4);
    EXPECT_EQ(harness().calls(), std::vector<std::string>{});
    EXPECT_EQ(harness().outputSince(mark), "");
}

TEST_F(JniBridge, TenThousandCallsLeaveNoLocalReferenceBehind)
{
    constexpr int kCalls = 10000;
    // The loop runs on a thread with no native frame (as a game thread would) and
    // inside a native method's frame, whose local capacity -Xcheck:jni watches.
    for (bool inNativeFrame : {false, true}) {
        SCOPED_TRACE(inNativeFrame ? "inside a native method" : "at thread level");
        harness().recordVoid("reset");
        harness().setResult({0x2F, 0x70, 0x1F600});
        harness().recordVoid("startTracking");
        if (inNativeFrame) {
            harness().runInNativeFrame(kCalls);
        } else {
            lark_jni_test_bridge_calls(kCalls);
        }
        // Every argument made for Java and every string Java returned was watched,
        // and none is still held once collected.
        int strings = 0;
        for (int i = 0; i < kCalls; ++i) {
            strings += i % 3 != 0 ? 1 : 0;
        }
        EXPECT_EQ(harness().recordInt("trackedCount"), strings);
        EXPECT_EQ(harness().recordInt("liveTracked"), 0);
    }
    const std::string output = harness().outputSince(mark);
    EXPECT_EQ(output.find(kLocalRefsWarning), std::string::npos) << output;
    EXPECT_EQ(output.find(kUncheckedWarning), std::string::npos) << output;
    EXPECT_EQ(newLogLines(), std::vector<std::string>{});

    // The watch can see: a string result whose reference is kept stays alive.
    JNIEnv* env = harness().env();
    harness().recordVoid("startTracking");
    jclass cls = env->FindClass(kHelper);
    ASSERT_FALSE(env->ExceptionCheck());
    jmethodID id = env->GetStaticMethodID(cls, "getSDPictures", kString);
    ASSERT_FALSE(env->ExceptionCheck());
    jobject kept = env->CallStaticObjectMethod(cls, id);
    ASSERT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(harness().recordInt("liveTracked"), 1);
    env->DeleteLocalRef(kept);
    env->DeleteLocalRef(cls);
    EXPECT_EQ(harness().recordInt("liveTracked"), 0);
}

TEST_F(JniBridge, OtherThreadsAreAttachedForTheCallAndDetachedWhenTheyEnd)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        harness().recordVoid("reset");
        std::thread worker([this] { bridge->callStaticVoidMethod(kHelper, "onAllInit", kVoid); });
        worker.join();
        EXPECT_EQ(harness().calls(), std::vector<std::string>{"onAllInit"});
        EXPECT_EQ(harness().recordString("lastCallerName"), "lark-native");
        EXPECT_FALSE(harness().recordBool("lastCallerAlive"));
    }
    // The thread that made the VM stays as it is.
    bridge->callStaticVoidMethod(kHelper, "onAllInit", kVoid);
    EXPECT_TRUE(harness().recordBool("lastCallerIsCurrent"));
    EXPECT_EQ(harness().outputSince(mark).find("WARNING"), std::string::npos);
}

TEST_F(JniBridge, JavaFindsTheFiveEntryPointsByNameAndTheyActOnItsThread)
{
    std::vector<std::pair<lark::JavaEvent, std::thread::id>> seen;
    lark::JavaBridge::setEventHandler(
        [&seen](lark::JavaEvent event) { seen.emplace_back(event, std::this_thread::get_id()); });
    const std::pair<const char*, lark::JavaEvent> events[] = {
        {"bannerSuccess", lark::JavaEvent::BannerSuccess},
        {"bannerClose", lark::JavaEvent::BannerClose},
        {"rewardVideoSuccess", lark::JavaEvent::RewardVideoSuccess},
        {"rewardVideoClose", lark::JavaEvent::RewardVideoClose},
        {"rewardVideoCloseComplete", lark::JavaEvent::RewardVideoCloseComplete},
    };
    for (const auto& [name, event] : events) {
        SCOPED_TRACE(name);
        seen.clear();
        harness().fire(name);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].first, event);
        EXPECT_EQ(seen[0].second, std::this_thread::get_id());
    }
    lark::JavaBridge::setEventHandler(nullptr);
    EXPECT_EQ(harness().outputSince(mark), "");
}
