// The game library's objects in a real JVM, with the probe natives to launch the game
// inside it: the Java side's callbacks, called from Java, change the banner and the
// reward flag and call back into the Java helper; the banner height and position
// cross JNI as strings. -Xcheck:jni watches every call.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "tests/game_jni/GameJvm.h"

namespace {

// Flags of GameProbe.bannerState.
constexpr int kVisible = 1, kLoaded = 2, kPaused = 4, kRewardReady = 8, kStrip = 16, kMarker = 32;

// Drives the game through static methods of the Java class GameProbe and checks what it did from
// two sides: the state the probe reports and the calls the Java helper recorded. A test sets the
// banner height, launches, then steps frames or delivers events and compares. SetUp marks the VM's
// output and TearDown searches everything printed since for warnings, so a test can fail on a JNI
// misuse even when its own checks pass.
class GameProbeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here skips the test body, so no wrapper runs with a null env or
        // probe.
        ASSERT_TRUE(jvm.ok());
        env = jvm.env();
        probe = jvm.findClass("org/playbox/lib/GameProbe");
        ASSERT_NE(probe, nullptr);
        // Taken last, so output from starting the VM and finding the class is not charged to this
        // test.
        mark = jvm.outputMark();
    }

    void TearDown() override
    {
        const std::string output = jvm.outputSince(mark);
        EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
        // TearDown also runs after SetUp has failed, when probe may still be null.
        if (probe != nullptr) {
            env->DeleteLocalRef(probe);
        }
    }

    jmethodID method(const char* name, const char* signature)
    {
        jmethodID id = env->GetStaticMethodID(probe, name, signature);
        jvm.checkException(name);
        return id;
    }

    bool launch(int width, int height, int safeTop, bool consent)
    {
        jstring assets = env->NewStringUTF(LARK_ASSET_DIR);
        // The arguments follow the signature's order: the path, three ints (III) for width, height
        // and safeTop, then the boolean (Z).
        const jboolean ok = env->CallStaticBooleanMethod(probe, method("launch", "(Ljava/lang/String;IIIZ)Z"),
                                                         assets, width, height, safeTop,
                                                         consent ? JNI_TRUE : JNI_FALSE);
        jvm.checkException("launch");
        env->DeleteLocalRef(assets);
        return ok == JNI_TRUE;
    }

    void frames(int count)
    {
        env->CallStaticVoidMethod(probe, method("frames", "(I)V"), count);
        jvm.checkException("frames");
    }

    int bannerState()
    {
        const jint state = env->CallStaticIntMethod(probe, method("bannerState", "()I"));
        jvm.checkException("bannerState");
        return state;
    }

    int scene()
    {
        const jint number = env->CallStaticIntMethod(probe, method("scene", "()I"));
        jvm.checkException("scene");
        return number;
    }

    float stripHeight()
    {
        const jfloat height = env->CallStaticFloatMethod(probe, method("stripHeight", "()F"));
        jvm.checkException("stripHeight");
        return height;
    }

    std::string lastSoundOp()
    {
        auto text = static_cast<jstring>(env->CallStaticObjectMethod(probe, method("lastSoundOp", "()Ljava/lang/String;")));
        // Checked before takeString, which makes JNI calls that are not allowed while an exception
        // is pending.
        jvm.checkException("lastSoundOp");
        return takeString(text);
    }

    std::string layoutNodeType(const char* layout, const char* name)
    {
        jstring layoutText = env->NewStringUTF(layout);
        jstring nameText = env->NewStringUTF(name);
        auto type = static_cast<jstring>(env->CallStaticObjectMethod(
            probe, method("layoutNodeType", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;"), layoutText,
            nameText));
        jvm.checkException("layoutNodeType");
        env->DeleteLocalRef(layoutText);
        env->DeleteLocalRef(nameText);
        return takeString(type);
    }

    // The text of a string a native returned, its local reference dropped.
    std::string takeString(jstring text)
    {
        std::string out;
        if (text != nullptr) {
            const char* chars = env->GetStringUTFChars(text, nullptr);
            // Copies the text while the characters are still held; a null string skips this and
            // gives an empty result.
            out = chars;
            env->ReleaseStringUTFChars(text, chars);
            env->DeleteLocalRef(text);
        }
        return out;
    }

    static bool contains(const std::vector<std::string>& calls, const std::string& call)
    {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    // Bound when the fixture is constructed, so the first test to run starts the VM and later ones
    // reuse it. The members below start afresh for each test.
    gamejni::GameJvm& jvm = gamejni::GameJvm::get();
    JNIEnv* env = nullptr;
    jclass probe = nullptr;
    std::size_t mark = 0;
};

TEST_F(GameProbeTest, CallbacksFromJavaChangeTheGameAndCallTheHelperAgain)
{
    // Set before the launch, because the game asks for the height while it starts.
    jvm.setBannerHeight("50");
    ASSERT_TRUE(launch(768, 1024, 0, true));
    // Taking the calls also empties the record, so each later comparison covers just the step
    // before it.
    std::vector<std::string> calls = jvm.takeCalls();
    EXPECT_TRUE(contains(calls, "showSplash"));
    frames(180); // the logo, then home through the loading screen
    ASSERT_EQ(scene(), 2);
    calls = jvm.takeCalls();
    EXPECT_TRUE(contains(calls, "showBanner")) << "home wants the banner";
    EXPECT_EQ(bannerState(), kVisible);

    jvm.deliver("bannerSuccess");
    EXPECT_EQ(jvm.takeCalls(), std::vector<std::string>{"showBanner"});
    // The callback made the game call showBanner again, and the state is now 1 + 2 + 16 + 32 = 51.
    EXPECT_EQ(bannerState(), kVisible | kLoaded | kStrip | kMarker);

    jvm.deliver("bannerClose");
    EXPECT_EQ(jvm.takeCalls(), std::vector<std::string>{});
    // Closing makes no helper call and clears all four banner flags, leaving only kPaused, 4.
    EXPECT_EQ(bannerState(), kPaused);

    jvm.deliver("rewardVideoSuccess");
    // The reward flag joins the paused one, 4 + 8 = 12, without touching the banner.
    EXPECT_EQ(bannerState(), kPaused | kRewardReady);

    for (const char* close : {"rewardVideoClose", "rewardVideoCloseComplete"}) {
        SCOPED_TRACE(close);
        jvm.deliver(close);
        EXPECT_EQ(lastSoundOp(), "resumeMusic") << "a close gives the music back";
    }
    // Neither close takes the reward flag back: the state is still 12.
    EXPECT_EQ(bannerState(), kPaused | kRewardReady);
}

TEST_F(GameProbeTest, StartUpReadsTheBannerHeightAndSendsTheCutOutAsJavaStrings)
{
    struct Case {
        const char* answer;
        int safeTop;
        double strip;
        const char* bannerY;
    };
    // The expected strip is height + safeTop + 15: "50" with 40 gives 105, and "abc" counts as 0,
    // giving 55. The number too long for an int is held at INT_MAX; adding 15.0 makes that sum a
    // double, so it cannot overflow. The banner's y follows safeTop alone.
    const Case cases[] = {
        {"50", 0, 65, "setBannerY 0"},
        {"50", 40, 105, "setBannerY 40"},
        {"abc", 40, 55, "setBannerY 40"},
        {"99999999999999999999", 0, INT_MAX + 15.0, "setBannerY 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        jvm.setBannerHeight(c.answer);
        // Empties the record so that the count below covers this launch only, not the case before
        // it.
        jvm.takeCalls();
        ASSERT_TRUE(launch(768, 1024, c.safeTop, true));
        const std::vector<std::string> calls = jvm.takeCalls();
        EXPECT_TRUE(contains(calls, "getBannerHeight"));
        // Counted rather than searched for, so sending the position twice would fail too.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), c.bannerY), 1);
        EXPECT_FLOAT_EQ(stripHeight(), static_cast<float>(c.strip));
    }
}

// Asks for two nodes of one layout by name: the emitter must come back as a particle system, while
// an ordinary picture stays a sprite.
TEST_F(GameProbeTest, AfterTheLibrarysOwnLaunchALayoutEmitterIsARealParticleSystem)
{
    jvm.setBannerHeight("50");
    ASSERT_TRUE(launch(768, 1024, 0, true));
    // The layout names its burst without a folder, as the game's layouts do; the
    // game's search paths find it in the pack's particle folder.
    EXPECT_EQ(layoutNodeType("demo/demo.csb", "Particle"), "ParticleSystem");
    EXPECT_EQ(layoutNodeType("demo/demo.csb", "gear"), "Sprite") << "the rest of the layout is made as before";
}

} // namespace
