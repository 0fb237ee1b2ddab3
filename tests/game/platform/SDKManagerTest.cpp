// The platform bridge: every Java call by class, name and signature, the banner flags
// through every event of their table with the strip on the root scene, the banner
// height and position around a screen cut-out, the interstitial throttle, the reward
// video flag and music, and the two callback paths (native symbols, engine bridge).
#include <gtest/gtest.h>
#include <jni.h>

#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/services/JavaBridge.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoMain.h"
#include "game/frame/VexoSoundManager.h"
#include "game/platform/VexoSDKManager.h"
#include "game/publisher/YinSiZhengCeKuangView.h"
#include "game/state/VexoData.h"
#include "tests/game/GameStage.h"

extern "C" {
// With C linkage the linker matches these by name alone. The names follow the JNI scheme of
// package, class and method, so renaming any of them on the Java side means changing them here as
// well.
void Java_org_playbox_lib_ADBannerManager_onBannerSuccess(JNIEnv*, jclass);
void Java_org_playbox_lib_ADBannerManager_onBannerClose(JNIEnv*, jclass);
void Java_org_playbox_lib_ADRewardVideoManager_onRewardVideoSuccess(JNIEnv*, jclass);
void Java_org_playbox_lib_ADRewardVideoManager_onRewardVideoClose(JNIEnv*, jclass);
void Java_org_playbox_lib_ADRewardVideoManager_onRewardVideoCloseComplete(JNIEnv*, jclass);
}

using game::VexoData;
using game::VexoSDKManager;

namespace {

// Records class, method, signature and argument of every call; answers string calls
// from a table, "" for a method it is told is missing (as the bridge contract says).
class RecordingBridge final : public lark::JavaBridge {
public:
    struct Call {
        std::string className, method, signature;
        // Empty for the overload without an argument, which keeps "no argument" apart from an
        // empty string passed as one.
        std::optional<std::string> arg;
    };

    void callStaticVoidMethod(const std::string& c, const std::string& m, const std::string& s) override
    {
        calls.push_back({c, m, s, std::nullopt});
    }
    void callStaticVoidMethod(const std::string& c, const std::string& m, const std::string& s,
                              const std::string& a) override
    {
        calls.push_back({c, m, s, a});
    }
    // The call is recorded before the answer is chosen, so a method that gets "" back still shows
    // up in the list.
    std::string callStaticStringMethod(const std::string& c, const std::string& m, const std::string& s) override
    {
        calls.push_back({c, m, s, std::nullopt});
        return m == "getBannerHeight" ? bannerHeight : std::string();
    }

    std::vector<Call> calls;
    std::string bannerHeight = "50";
};

class SDKManagerTest : public game::testing::GameStage {
protected:
    void TearDown() override
    {
        // The bridge points at a member of this fixture, so it must be detached before the fixture
        // is destroyed. It also goes before the base class tears the stage down.
        lark::JavaBridge::set(nullptr);
        GameStage::TearDown();
    }

    // A test reads either this recorder or the stage's own `_java` record, not both, so call it
    // only in tests that look at `_recorder`.
    void useRecorder() { lark::JavaBridge::set(&_recorder); }

    // The window's top `cut` points are under a cut-out.
    static void setCutOut(float cut, float bottom = 0.0f)
    {
        lark::Director* director = lark::Director::getInstance();
        const lark::Size win = director->getWinSize();
        // The rectangle starts at the bottom edge, so the top cut-out only shortens it: in a
        // window 600 high, a cut of 40 and a bottom of 30 give y 30 and height 530, with the top
        // edge at 560.
        director->setSafeAreaRect(lark::Rect(0.0f, bottom, win.width, win.height - cut - bottom));
    }

    // False when there is no root scene, no child of that name, or a hidden child, so the launch
    // and hidden states read alike.
    static bool stripShown(const char* name)
    {
        lark::Node* node = root() != nullptr ? root()->getChildByName(name) : nullptr;
        return node != nullptr && node->isVisible();
    }

    // Only the banner's own calls, for the flag table.
    std::vector<std::string> bannerCalls(std::size_t from) const
    {
        std::vector<std::string> out;
        const std::vector<lark::JavaCall>& calls = _java->getCalls();
        // Starts at the caller's mark, so calls made by earlier steps are left out; the order of
        // the rest is kept.
        for (std::size_t i = from; i < calls.size(); ++i) {
            if (calls[i].method == "showBanner" || calls[i].method == "hideBanner") {
                out.push_back(calls[i].method);
            }
        }
        return out;
    }

    RecordingBridge _recorder;
};

// [SECTION] every Java method, by name and signature

TEST_F(SDKManagerTest, EveryOperationCallsItsJavaMethodWithItsSignature)
{
    useRecorder();
    struct Case {
        const char* method;
        const char* signature;
        std::optional<std::string> arg;
        std::function<void()> call;
    };
    // The accented letters are two bytes each in UTF-8. Together with the query signs they check
    // that the link reaches Java byte for byte.
    const std::string link = "market://details?id=org.playbox.cake&from=\xc3\xa9t\xc3\xa9";
    const Case cases[] = {
        {"showBanner", "()V", std::nullopt, [] { VexoSDKManager::showBanner(); }},
        {"hideBanner", "()V", std::nullopt, [] { VexoSDKManager::hideBanner(); }},
        {"getBannerHeight", "()Ljava/lang/String;", std::nullopt, [] { VexoSDKManager::getBannerHeight(); }},
        {"setBannerY", "(Ljava/lang/String;)V", std::string("0"), [] { VexoSDKManager::setBannerY(); }},
        {"showInterstitial", "()V", std::nullopt, [] { VexoSDKManager::showInterstial(); }},
        {"showRewardVideo", "()V", std::nullopt, [] { VexoSDKManager::showRewardVideo(); }},
        {"showSplash", "()V", std::nullopt, [] { VexoSDKManager::showSplash(); }},
        {"onAllInit", "()V", std::nullopt, [] { VexoSDKManager::onAllInit(); }},
        {"showCommon", "()V", std::nullopt, [] { VexoSDKManager::showCommon(); }},
        {"onCommon", "()V", std::nullopt, [] { VexoSDKManager::onCommon(); }},
        {"onMore", "()V", std::nullopt, [] { VexoSDKManager::onMore(); }},
        {"onExit", "()V", std::nullopt, [] { VexoSDKManager::onExit(); }},
        {"onApp", "(Ljava/lang/String;)V", link, [&link] { VexoSDKManager::onApp(link); }},
    };
    // The root is built once for all the cases, so the game's state carries over from one to the
    // next. The interstitial appears a single time, as its throttle would swallow a second
    // request.
    buildRoot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Also drops the calls made while the root scene was starting up, which would otherwise
        // count towards the first case.
        _recorder.calls.clear();
        c.call();
        // Exactly one, so an operation that also called a second method fails. It is an ASSERT
        // because the next line reads element 0.
        ASSERT_EQ(_recorder.calls.size(), 1u);
        const RecordingBridge::Call& call = _recorder.calls[0];
        EXPECT_EQ(call.className, "org/playbox/lib/PlayboxHelper");
        EXPECT_EQ(call.method, c.method);
        EXPECT_EQ(call.signature, c.signature);
        EXPECT_EQ(call.arg, c.arg);
    }
}

TEST_F(SDKManagerTest, CallbackHandlersAndThePolicyPanelCallNoJava)
{
    buildRoot();
    // Set after the root is built, so that start-up calls do not land in the recorder.
    useRecorder();
    VexoSDKManager::onBannerSuccess(); // nobody wants the banner: no showBanner
    VexoSDKManager::onBannerClose();
    VexoSDKManager::onRewardVideoSuccess();
    VexoSDKManager::onRewardVideoClose(false);
    VexoSDKManager::onRewardVideoClose(true);
    VexoSDKManager::changeBanner();
    VexoSDKManager::onYinSiZhengCe();
    EXPECT_TRUE(_recorder.calls.empty());
}

// [SECTION] banner flags

TEST_F(SDKManagerTest, BannerFlagsFollowEveryEventOfTheirTable)
{
    buildRoot();
    VexoData* data = VexoData::getInstance();
    struct Step {
        const char* event;
        std::function<void()> act;
        // In each row `strip` is true only when `visible` and `loaded` both are: wanted but not
        // loaded, or loaded but not wanted, shows nothing.
        bool visible, loaded, paused, strip;
        std::vector<std::string> calls;
    };
    // Each step starts from the state the one before it left, so rows cannot be reordered or
    // removed on their own. The pause is 120 s, or 7200 frames: 7199 pass and it still holds, and
    // one more ends it. The two refused showBanner calls in between must not start it again.
    const Step steps[] = {
        {"launch", [] {}, false, false, false, false, {}},
        {"showBanner, nothing loaded", [] { VexoSDKManager::showBanner(); }, true, false, false, false,
         {"showBanner"}},
        {"onBannerSuccess while wanted", [] { VexoSDKManager::onBannerSuccess(); }, true, true, false, true,
         {"showBanner"}},
        {"hideBanner", [] { VexoSDKManager::hideBanner(); }, false, true, false, false, {"hideBanner"}},
        {"onBannerSuccess while not wanted", [] { VexoSDKManager::onBannerSuccess(); }, false, true, false, false,
         {}},
        {"showBanner, loaded", [] { VexoSDKManager::showBanner(); }, true, true, false, true, {"showBanner"}},
        {"onBannerClose", [] { VexoSDKManager::onBannerClose(); }, false, false, true, false, {}},
        {"showBanner while paused", [] { VexoSDKManager::showBanner(); }, false, false, true, false, {}},
        {"one frame before the pause ends", [] { frames(120 * 60 - 1); }, false, false, true, false, {}},
        {"showBanner still paused", [] { VexoSDKManager::showBanner(); }, false, false, true, false, {}},
        {"120 s after onBannerClose", [] { frames(1); }, false, false, false, false, {}},
        {"showBanner after the pause: loaded was reset", [] { VexoSDKManager::showBanner(); }, true, false, false,
         false, {"showBanner"}},
        {"a new loaded banner", [] { VexoSDKManager::onBannerSuccess(); }, true, true, false, true, {"showBanner"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.event);
        // Taken before the step acts, so the comparison below sees this step's calls alone.
        const std::size_t mark = _java->getCalls().size();
        step.act();
        EXPECT_EQ(data->getBannerVisible(), step.visible);
        EXPECT_EQ(data->getBannerSuccess(), step.loaded);
        EXPECT_EQ(data->getBannerClose(), step.paused);
        EXPECT_EQ(stripShown(game::VexoMain::kBannerBackground), step.strip);
        EXPECT_EQ(stripShown(game::VexoMain::kAdsMarker), step.strip);
        EXPECT_EQ(bannerCalls(mark), step.calls);
    }
}

// No root is built here, so the strip has no scene to appear on and only the flags and the Java
// calls can be checked.
TEST_F(SDKManagerTest, BannerOperationsWithoutARootSceneStillKeepTheFlagsAndCallJava)
{
    VexoData* data = VexoData::getInstance();
    VexoSDKManager::showBanner();
    EXPECT_TRUE(data->getBannerVisible());
    VexoSDKManager::hideBanner();
    EXPECT_FALSE(data->getBannerVisible());
    VexoSDKManager::onBannerSuccess();
    VexoSDKManager::changeBanner();
    VexoSDKManager::onBannerClose();
    EXPECT_TRUE(data->getBannerClose());
    VexoSDKManager::onYinSiZhengCe(); // nowhere to put the panel
    // Counted from the start. The success report came after hideBanner, when the banner was no
    // longer wanted, so it adds no second showBanner.
    EXPECT_EQ(bannerCalls(0), (std::vector<std::string>{"showBanner", "hideBanner"}));
}

// [SECTION] banner height and position

TEST_F(SDKManagerTest, BannerHeightIsTheLeadingIntegerPlusMarginPlusCutOut)
{
    struct Case {
        std::optional<std::string> answer; // none: the Java method is missing
        float cut;
        double expected;
    };
    // The margin is 15, so "50" under a cut of 40 gives 50 + 15 + 40 = 105. Leading space is
    // skipped and reading stops at the first character that is no digit: " 42px" counts as 42 and
    // gives 57, "7.9" as 7 and gives 22. Text without a leading number counts as 0, and a negative
    // number is kept, so "-5" gives 10.
    const Case cases[] = {
        {"50", 0, 65},
        {"50", 40, 105},
        {"abc", 0, 15},
        {"abc", 40, 55},
        {std::nullopt, 0, 15},
        {std::nullopt, 40, 55},
        {"", 0, 15},
        {"0", 0, 15},
        {" 42px", 0, 57},
        {"7.9", 0, 22},
        {"+5", 0, 20},
        {"-5", 0, 10},
        {"2147483647", 0, 2147483647.0 + 15},
        // Past the range: clamped, never wrapped round to a negative strip.
        {"2147483648", 0, 2147483647.0 + 15},
        {"99999999999999999999999999", 12, 2147483647.0 + 27},
        {"-99999999999999999999999999", 0, -2147483648.0 + 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.answer ? "\"" + *c.answer + "\"" : "missing") << " cut " << c.cut);
        if (c.answer) {
            _recorder.bannerHeight = *c.answer;
            // Set again for each case, since a case with a missing method takes the bridge away.
            useRecorder();
        } else {
            lark::JavaBridge::set(nullptr); // no Java side: every method is missing
        }
        setCutOut(c.cut);
        // Near 2147483648 neighbouring floats lie more than 100 apart, so the margin vanishes in
        // rounding there. Those rows prove the clamp and the sign, not the added 15.
        EXPECT_FLOAT_EQ(VexoSDKManager::getBannerHeight(), static_cast<float>(c.expected));
    }
}

TEST_F(SDKManagerTest, BannerHeightCountsOnlyTheCutOutAboveTheSafeArea)
{
    useRecorder();
    // A height taken as window minus safe area would count both bars, 70 in all, and give 135
    // instead of 105.
    setCutOut(40, 30); // a cut-out at the top and a bar at the bottom
    EXPECT_FLOAT_EQ(VexoSDKManager::getBannerHeight(), 105.0f);
}

TEST_F(SDKManagerTest, BannerYIsTheCutOutTruncatedWithoutTheMargin)
{
    useRecorder();
    struct Case {
        float cut;
        float bottom;
        const char* text;
    };
    // The fraction is cut off, not rounded: 40.7 is sent as "40" and 0.9 as "0". The last row has
    // a bottom bar of 30 that must not be added to the 44.
    const Case cases[] = {{0, 0, "0"}, {40, 0, "40"}, {40.7f, 0, "40"}, {0.9f, 0, "0"}, {44, 30, "44"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cut);
        setCutOut(c.cut, c.bottom);
        _recorder.calls.clear();
        VexoSDKManager::setBannerY();
        ASSERT_EQ(_recorder.calls.size(), 1u);
        EXPECT_EQ(_recorder.calls[0].arg, std::optional<std::string>(c.text));
    }
}

TEST_F(SDKManagerTest, StartUpPlacesTheStripWithTheHeightAndSendsTheCutOut)
{
    // Has to come before the root is built, because the strip is sized and the position sent
    // during start-up.
    setCutOut(40);
    buildRoot();
    lark::Node* strip = root()->getChildByName(game::VexoMain::kBannerBackground);
    ASSERT_NE(strip, nullptr);
    // 50 from the stage's Java side, 15 of margin and 40 of cut-out; the position sent below is
    // the cut-out alone.
    EXPECT_FLOAT_EQ(strip->getBoundingBox().size.height, 105.0f);
    EXPECT_EQ(_java->getBannerY(), 40);
}

// [SECTION] full-screen advertisements

TEST_F(SDKManagerTest, InterstitialAtMostOncePerThirtySeconds)
{
    buildRoot();
    // Goes through the whole record again at each call, so the numbers below are running totals.
    auto interstitials = [this] {
        int n = 0;
        for (const std::string& m : javaMethods()) {
            n += m == "showInterstitial" ? 1 : 0;
        }
        return n;
    };
    VexoSDKManager::showInterstial();
    VexoSDKManager::showInterstial();
    EXPECT_EQ(interstitials(), 1);
    // One frame short of 30 s. The request refused here must not restart the wait, or the one made
    // a single frame later would be refused too.
    frames(30 * 60 - 1);
    VexoSDKManager::showInterstial();
    EXPECT_EQ(interstitials(), 1);
    frames(1);
    VexoSDKManager::showInterstial();
    EXPECT_EQ(interstitials(), 2);
}

TEST_F(SDKManagerTest, RewardVideoUsesUpTheReadyReportAndPausesTheMusicUntilAClose)
{
    buildRoot();
    // Music has to be playing first, so that the pause and the resume have something to act on.
    game::VexoSoundManager::getInstance()->onPlayBgSound("bg.mp3");
    VexoSDKManager::onRewardVideoSuccess();
    EXPECT_TRUE(VexoSDKManager::isRewardVideoLoader());

    VexoSDKManager::showRewardVideo();
    EXPECT_FALSE(VexoSDKManager::isRewardVideoLoader()) << "one video per ready report";
    EXPECT_EQ(javaMethods().back(), "showRewardVideo");
    std::vector<std::string> sounds = soundCalls();
    ASSERT_FALSE(sounds.empty());
    // The first 10 characters are just the operation's name; whatever the record holds after it is
    // ignored.
    EXPECT_EQ(sounds.back().substr(0, 10), "pauseMusic");

    seconds(60); // a Java side that never calls back leaves the music paused
    // The whole record is compared, so any sound call during the minute fails, not only a resume.
    EXPECT_EQ(soundCalls(), sounds);

    // The music comes back even after a video that was not watched to the end.
    VexoSDKManager::onRewardVideoClose(false);
    sounds = soundCalls();
    EXPECT_EQ(sounds.back().substr(0, 11), "resumeMusic");
    EXPECT_FALSE(VexoSDKManager::isRewardVideoLoader()) << "a close is not a new ready report";
}

// [SECTION] the policy panel

TEST_F(SDKManagerTest, PolicyPanelGoesOnTheRootSceneAboveEveryLayer)
{
    buildRoot();
    VexoSDKManager::onYinSiZhengCe();
    VexoSDKManager::onYinSiZhengCe();
    // Puts the children in drawing order. Without it the last child might merely be the last one
    // added, which would say nothing about lying above the other layers.
    root()->sortAllChildren();
    const std::vector<lark::Node*>& children = root()->getChildren();
    ASSERT_GE(children.size(), 2u);
    EXPECT_NE(dynamic_cast<game::YinSiZhengCeKuangView*>(children.back()), nullptr);
    // Each call adds a panel of its own; a second call does not reuse the first.
    EXPECT_EQ(countChildrenOfType<game::YinSiZhengCeKuangView>(root()), 2);
}

// [SECTION] the two callback paths

struct CallbackEffect {
    bool visible, loaded, paused, reward, strip;
    std::vector<std::string> java;
    std::vector<std::string> soundOps;
    // The defaulted comparison takes in a newly added field by itself, but PrintTo and effect()
    // have to be extended by hand.
    bool operator==(const CallbackEffect&) const = default;
};

// GoogleTest finds this by argument lookup when a comparison fails, so it has to stay in the same
// namespace as the struct.
void PrintTo(const CallbackEffect& e, std::ostream* out)
{
    *out << "visible " << e.visible << " loaded " << e.loaded << " paused " << e.paused << " reward " << e.reward
         << " strip " << e.strip << " java " << ::testing::PrintToString(e.java) << " sound "
         << ::testing::PrintToString(e.soundOps);
}

class CallbackPathTest : public SDKManagerTest {
protected:
    // The same world each time: music on, the banner wanted but not loaded.
    void prepare()
    {
        buildRoot();
        game::VexoSoundManager::getInstance()->onPlayBgSound("bg.mp3");
        VexoSDKManager::showBanner();
        // The marks are taken last, so the preparation's own showBanner and its music do not count
        // as effects of the callback.
        _javaMark = _java->getCalls().size();
        _soundMark = lark::AudioEngine::getInstance().records().size();
    }

    CallbackEffect effect() const
    {
        VexoData* data = VexoData::getInstance();
        // The values are matched to the fields by position. Five of them are bools, so swapping
        // two in the struct would compile and silently mix them up. The two lists start empty and
        // are filled below.
        CallbackEffect e{data->getBannerVisible(), data->getBannerSuccess(), data->getBannerClose(),
                         data->getRewardVideoSuccess(), stripShown(game::VexoMain::kBannerBackground), {}, {}};
        const std::vector<lark::JavaCall>& calls = _java->getCalls();
        for (std::size_t i = _javaMark; i < calls.size(); ++i) {
            e.java.push_back(calls[i].method);
        }
        const std::vector<lark::AudioRecord> records = lark::AudioEngine::getInstance().records();
        for (std::size_t i = _soundMark; i < records.size(); ++i) {
            e.soundOps.push_back(records[i].op);
        }
        return e;
    }

    std::size_t _javaMark = 0;
    std::size_t _soundMark = 0;
};

// Runs each event twice from the same start, once through the native symbol and once through the
// engine's bridge, and compares everything that changed.
TEST_F(CallbackPathTest, NativeEntryPointsAndTheEngineBridgeActAlike)
{
    using Native = void (*)(JNIEnv*, jclass);
    struct Case {
        lark::JavaEvent event;
        Native native;
        CallbackEffect expected;
    };
    // Each row starts with the banner wanted but not loaded. A success therefore loads it, shows
    // the strip and calls showBanner again, while a close drops the wish and starts the pause.
    // Both kinds of video close resume the music and leave the reward flag false.
    const Case cases[] = {
        {lark::JavaEvent::BannerSuccess, &Java_org_playbox_lib_ADBannerManager_onBannerSuccess,
         {true, true, false, false, true, {"showBanner"}, {}}},
        {lark::JavaEvent::BannerClose, &Java_org_playbox_lib_ADBannerManager_onBannerClose,
         {false, false, true, false, false, {}, {}}},
        {lark::JavaEvent::RewardVideoSuccess, &Java_org_playbox_lib_ADRewardVideoManager_onRewardVideoSuccess,
         {true, false, false, true, false, {}, {}}},
        {lark::JavaEvent::RewardVideoClose, &Java_org_playbox_lib_ADRewardVideoManager_onRewardVideoClose,
         {true, false, false, false, false, {}, {"resumeMusic"}}},
        {lark::JavaEvent::RewardVideoCloseComplete,
         &Java_org_playbox_lib_ADRewardVideoManager_onRewardVideoCloseComplete,
         {true, false, false, false, false, {}, {"resumeMusic"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(lark::javaEventName(c.event));
        prepare();
        c.native(nullptr, nullptr);
        const CallbackEffect byNative = effect();

        // A complete restart, because effects would carry over: after BannerClose the pause would
        // make prepare() fail to show the banner, and the second run would start from another
        // state.
        TearDown();
        SetUp();
        prepare();
        lark::JavaBridge::setEventHandler(&VexoSDKManager::onJavaEvent); // as the launch does
        lark::JavaBridge::deliverEvent(c.event);
        const CallbackEffect byBridge = effect();

        // The first check holds the native path against the table and the second holds the bridge
        // against the native path, so a failure tells which of the two strayed.
        EXPECT_EQ(byNative, c.expected);
        EXPECT_EQ(byBridge, byNative);
        TearDown();
        // Leaves a fresh stage for the next case; after the last one, the framework's own TearDown
        // is paired with this SetUp.
        SetUp();
    }
}

} // namespace
