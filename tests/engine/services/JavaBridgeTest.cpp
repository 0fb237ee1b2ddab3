// The process-wide bridge slot, the bridge that answers when there is no Java
// side, and the delivery of the Java side's callbacks by their driver names.
#include <gtest/gtest.h>

#include <vector>

#include "engine/services/DesktopJavaSide.h"
#include "engine/services/JavaBridge.h"
#include "tests/engine/services/ScratchFolder.h"

using namespace lark;

// With a null slot, get() must still return a usable object, so callers can call it
// unconditionally. The three calls, one returning a string, are expected to add three log lines
// and an empty result rather than fail.
TEST(JavaBridge, WithoutAJavaSideEveryMethodIsMissing)
{
    // Empties the process-wide slot first, so a bridge left there by an earlier test cannot answer
    // instead.
    JavaBridge::set(nullptr);
    JavaBridge* absent = JavaBridge::get();
    ASSERT_NE(absent, nullptr);
    const int before = lark::testing::countLogLines("no Java side");
    absent->callStaticVoidMethod("org/playbox/lib/PlayboxHelper", "showBanner", "()V");
    absent->callStaticVoidMethod("org/playbox/lib/PlayboxHelper", "onApp", "(Ljava/lang/String;)V", "x");
    EXPECT_EQ(absent->callStaticStringMethod("org/playbox/lib/PlayboxHelper", "getBannerHeight",
                                             "()Ljava/lang/String;"),
              "");
    EXPECT_EQ(lark::testing::countLogLines("no Java side"), before + 3);

    DesktopJavaSide desktop({});
    JavaBridge::set(&desktop);
    EXPECT_EQ(JavaBridge::get(), &desktop);
    // The slot was given the address of a local, so it is cleared before desktop goes out of
    // scope; the same fallback object must then come back.
    JavaBridge::set(nullptr);
    EXPECT_EQ(JavaBridge::get(), absent);
}

TEST(JavaBridge, EventsGoToTheHandlerByTheirDriverNames)
{
    const std::pair<const char*, JavaEvent> names[] = {
        {"bannerSuccess", JavaEvent::BannerSuccess},
        {"bannerClose", JavaEvent::BannerClose},
        {"rewardVideoSuccess", JavaEvent::RewardVideoSuccess},
        {"rewardVideoClose", JavaEvent::RewardVideoClose},
        {"rewardVideoCloseComplete", JavaEvent::RewardVideoCloseComplete},
    };
    std::vector<JavaEvent> seen;
    // The handler holds seen by reference and stays installed until the replacement further down,
    // while seen is still alive.
    JavaBridge::setEventHandler([&seen](JavaEvent event) { seen.push_back(event); });
    for (const auto& [name, event] : names) {
        SCOPED_TRACE(name);
        ASSERT_EQ(javaEventFromName(name), event);
        EXPECT_STREQ(javaEventName(event), name);
        // The dereference relies on the ASSERT_EQ above, which ends the test if the name gave no
        // value.
        JavaBridge::deliverEvent(*javaEventFromName(name));
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), event);
    }
    EXPECT_EQ(seen.size(), 5u);
    // Near misses, namely empty, wrong case, a trailing space and a bare prefix, show that names
    // must match exactly.
    for (const char* unknown : {"", "BannerSuccess", "bannerSuccess ", "rewardVideo"}) {
        EXPECT_EQ(javaEventFromName(unknown), std::nullopt) << unknown;
    }

    // A handler may replace itself while it runs; without one a callback is logged.
    int calls = 0;
    // The first delivery runs this handler, which clears the slot; the second finds none and is
    // logged, so calls stays at 1. Clearing also leaves no handler referring to this test's
    // locals.
    JavaBridge::setEventHandler([&calls](JavaEvent) {
        ++calls;
        JavaBridge::setEventHandler(nullptr);
    });
    JavaBridge::deliverEvent(JavaEvent::BannerClose);
    const int before = lark::testing::countLogLines("no handler for bannerClose");
    JavaBridge::deliverEvent(JavaEvent::BannerClose);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lark::testing::countLogLines("no handler for bannerClose"), before + 1);
}
