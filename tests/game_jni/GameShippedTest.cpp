// The shipped game library in a real JVM: the Java side's classes find the five
// callbacks by their names in it and call them from Java, with -Xcheck:jni watching.
// Nothing of the game has been launched: the callbacks must act on the bare state.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/game_jni/GameJvm.h"

namespace {

TEST(ShippedGameLibrary, FiveCallbacksAreFoundByNameAndRunCleanlyFromJava)
{
    gamejni::GameJvm& jvm = gamejni::GameJvm::get();
    ASSERT_TRUE(jvm.ok()) << "JNI_OnLoad must accept the VM";
    const std::size_t mark = jvm.outputMark();
    jvm.takeCalls();
    // An entry point missing or misnamed throws UnsatisfiedLinkError here.
    for (const char* event : {"bannerSuccess", "bannerClose", "rewardVideoSuccess", "rewardVideoClose",
                              "rewardVideoCloseComplete", "bannerSuccess"}) {
        SCOPED_TRACE(event);
        jvm.deliver(event);
    }
    const std::vector<std::string> calls = jvm.takeCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "showBanner"), 0)
        << "a loaded banner that no screen wants is only recorded";
    const std::string output = jvm.outputSince(mark);
    EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
    EXPECT_EQ(output.find("Exception"), std::string::npos) << output;
}

} // namespace
