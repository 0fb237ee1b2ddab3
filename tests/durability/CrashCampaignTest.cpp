// The crash campaign sees what it is there to see: the same kills that leave a healthy
// child's store whole catch a child that acknowledges a save before making it, and one
// that makes a save key by key. Kills at calls into SQLite only, so every case meets
// the same kill points on every run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/durability/CrashCampaign.h"

namespace {

struct FaultCase {
    const char* fault;
    bool lostExpected;
    bool tornExpected;
};

TEST(CrashCampaign, HealthyChildLosesNothingAndBrokenPromisesShow)
{
    const FaultCase cases[] = {
        {"none", false, false},
        {"early-ack", true, false},
        {"torn", false, true},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.fault);
        lark::durability::CampaignOptions options;
        options.child = LARK_CRASH_CHILD;
        options.folder = (std::filesystem::temp_directory_path()
                          / ("lark-crash-campaign-test-" + std::to_string(::getpid()) + "-" + c.fault)).string();
        options.kills = 10;
        options.seed = 4;
        options.fault = c.fault;
        options.timerKills = false;
        options.span = 300;
        lark::durability::CampaignResult result = lark::durability::runCampaign(options);
        std::filesystem::remove_all(options.folder);

        EXPECT_EQ(result.kills, options.kills) << result.summary();
        EXPECT_GT(result.writesAcknowledged, 0);
        EXPECT_EQ(result.unclean + result.refused + result.badReads + result.otherFailures, 0) << result.summary();
        EXPECT_EQ(result.lost > 0, c.lostExpected) << result.summary();
        EXPECT_EQ(result.torn > 0, c.tornExpected) << result.summary();
    }
}

} // namespace
