// The window's frame schedule on a hand-driven clock: waits up to each frame's start,
// catch-up without presentation, the cap on unseen frames, stalls forgotten, and
// intervals the schedule refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "player/FramePacer.h"

using namespace lark::player;

namespace {

constexpr double kInterval = 1.0 / 60.0;
constexpr double kEps = 1e-12;

} // namespace

TEST(FramePacer, FramesStartOneIntervalApartWhateverTheyCost)
{
    FramePacer pacer;
    // The first frame ends at 10 s: the schedule starts there.
    EXPECT_TRUE(pacer.shouldPresent(10.0, kInterval));
    EXPECT_NEAR(pacer.finishFrame(10.0, kInterval), kInterval, kEps);
    // Frames of different cost, each ending before its successor is due: the wait
    // fills the rest of the interval, so starts stay on the grid 10 + k / 60.
    const double costs[] = {0.001, 0.010, 0.0166, 0.0};
    double start = 10.0 + kInterval;
    for (double cost : costs) {
        const double end = start + cost;
        EXPECT_TRUE(pacer.shouldPresent(end, kInterval)) << cost;
        const double wait = pacer.finishFrame(end, kInterval);
        EXPECT_NEAR(end + wait, start + kInterval, kEps) << cost;
        start += kInterval;
    }
}

TEST(FramePacer, ALateFrameIsCaughtUpAndOnlyAWholeFrameLateGoesUnseen)
{
    FramePacer pacer;
    pacer.shouldPresent(0.0, kInterval);
    pacer.finishFrame(0.0, kInterval); // frame 1 due at 1/60
    // Frame 1 ends 0.9 intervals after frame 2 was due: still shown, no wait, and
    // frame 2 starts at once (its time is past).
    const double end1 = 2.0 * kInterval + 0.9 * kInterval;
    EXPECT_TRUE(pacer.shouldPresent(end1, kInterval));
    EXPECT_EQ(pacer.finishFrame(end1, kInterval), 0.0);
    EXPECT_NEAR(pacer.getNextStart(), 2.0 * kInterval, kEps);
    // Frame 2 (due at 2/60) ends just over one interval after frame 3 was due: unseen.
    const double end2 = 4.0 * kInterval + 1e-6;
    EXPECT_FALSE(pacer.shouldPresent(end2, kInterval));
    EXPECT_EQ(pacer.finishFrame(end2, kInterval), 0.0);
    // Quick frames then close the gap and wait again once they are ahead.
    EXPECT_TRUE(pacer.shouldPresent(end2 + 0.001, kInterval));
    EXPECT_EQ(pacer.finishFrame(end2 + 0.001, kInterval), 0.0); // frame 4 due at 4/60: past
    const double end4 = end2 + 0.002;
    EXPECT_TRUE(pacer.shouldPresent(end4, kInterval));
    EXPECT_NEAR(end4 + pacer.finishFrame(end4, kInterval), 5.0 * kInterval, kEps);
}

TEST(FramePacer, AMachineTooSlowStillShowsEveryFewFrames)
{
    FramePacer pacer;
    pacer.shouldPresent(0.0, kInterval);
    pacer.finishFrame(0.0, kInterval);
    // Every frame costs 3.5 intervals; the lag stays under the stall limit for the
    // frames counted here, so the schedule keeps chasing, and the frame after the
    // longest allowed run of unseen ones is shown.
    double now = 0.0;
    std::vector<bool> shown;
    for (int frame = 0; frame <= FramePacer::kMaxSkippedPresents; ++frame) {
        now += 3.5 * kInterval;
        shown.push_back(pacer.shouldPresent(now, kInterval));
        pacer.finishFrame(now, kInterval);
    }
    std::vector<bool> expected(FramePacer::kMaxSkippedPresents, false);
    expected.push_back(true);
    EXPECT_EQ(shown, expected);
}

TEST(FramePacer, AStallIsForgottenRatherThanRacedThrough)
{
    const double lags[] = {FramePacer::kMaxLagSeconds - 0.01, FramePacer::kMaxLagSeconds + 0.01};
    for (double lag : lags) {
        FramePacer pacer;
        pacer.shouldPresent(0.0, kInterval);
        pacer.finishFrame(0.0, kInterval); // frame 1 due at 1/60
        // Frame 1 ends so late that frame 2's start is `lag` in the past.
        const double end = 2.0 * kInterval + lag;
        EXPECT_EQ(pacer.finishFrame(end, kInterval), 0.0) << lag;
        if (lag > FramePacer::kMaxLagSeconds) {
            // Re-anchored: frame 2 starts now, frame 3 one interval later.
            EXPECT_NEAR(pacer.getNextStart(), end, kEps);
            EXPECT_NEAR(pacer.finishFrame(end, kInterval), kInterval, kEps);
        } else {
            // Within the limit the lost frames are caught up.
            EXPECT_NEAR(pacer.getNextStart(), 2.0 * kInterval, kEps) << lag;
        }
    }
}

TEST(FramePacer, IntervalsOutsideTheRangeAreTakenAsASixtiethOfASecond)
{
    const double bad[] = {0.0, -0.5, 1.5, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()};
    for (double interval : bad) {
        FramePacer pacer;
        pacer.finishFrame(0.0, interval);
        EXPECT_NEAR(pacer.finishFrame(0.0, interval), 2.0 * kInterval, kEps) << interval;
    }
    // The range's own ends are kept.
    const double good[] = {FramePacer::kMaxInterval, 1.0 / 30.0};
    for (double interval : good) {
        FramePacer pacer;
        EXPECT_NEAR(pacer.finishFrame(0.0, interval), interval, kEps) << interval;
    }
}
