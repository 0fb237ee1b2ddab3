// The player's command line: every option, its range edges, and the defaults that
// depend on the mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/PlayerOptions.h"

using namespace lark::player;

namespace {

// Feeds argument lists to parsePlayerOptions and checks either the options that come back or the
// refusal. The tests go through parse, which pairs the arguments with fixed folders and a fixed
// time seed, so expected values can be written out in full. A refused command line leaves the
// options empty and puts the reason in the error text, which is why tests assert that options
// exist before reading them. Range limits are tested from both sides: the last accepted value and
// the first refused one.
OptionDefaults pinned()
{
    OptionDefaults d;
    d.assetsDir = "/built/assets";
    d.dataDir = "/home/u/.local/share/lark-player";
    d.timeSeed = 777;
    return d;
}

// The default argument is built anew for each call, so a test that changes its own copy, as the
// display test does, leaves the other tests on the pinned values.
ParsedOptions parse(std::vector<std::string> args, OptionDefaults d = pinned())
{
    return parsePlayerOptions(args, d);
}

} // namespace

TEST(PlayerOptions, DefaultsHeadless)
{
    ParsedOptions p = parse({});
    ASSERT_TRUE(p.options) << p.error;
    const PlayerOptions& o = *p.options;
    EXPECT_TRUE(o.headless);
    EXPECT_FALSE(o.windowWanted);
    EXPECT_EQ(o.script, "");
    EXPECT_EQ(o.assetsDir, "/built/assets");
    EXPECT_EQ(o.dataDir, "/home/u/.local/share/lark-player");
    EXPECT_EQ(o.width, 768);
    EXPECT_EQ(o.height, 1024);
    EXPECT_EQ(o.safeTop, 0);
    // The time seed of 777 in the pinned defaults must not show up here: headless play starts from
    // the same seed each run.
    EXPECT_EQ(o.seed, 1u);
    EXPECT_EQ(o.ads, AdsMode::Manual);
    EXPECT_EQ(o.bannerHeight, 50);
    EXPECT_EQ(o.serviceUrl, "");
    EXPECT_EQ(o.present, PresentMode::Auto);
}

TEST(PlayerOptions, EveryOptionInBothSpellings)
{
    // A value may follow as the next word or after '=', and both forms are mixed here. The lone
    // dash after --script is taken as its value, not as another option.
    ParsedOptions p = parse({"--headless", "--script", "-", "--assets=/a", "--data", "/d", "--size", "320x480",
                             "--safe-top=44", "--seed", "4294967295", "--service", "https://api.example.org:8443/",
                             "--ads", "auto", "--banner-height", "0", "--present=texture", "--record=/r/played.script"});
    ASSERT_TRUE(p.options) << p.error;
    const PlayerOptions& o = *p.options;
    EXPECT_TRUE(o.headlessRequested);
    EXPECT_EQ(o.script, "-");
    EXPECT_EQ(o.assetsDir, "/a");
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_EQ(o.width, 320);
    EXPECT_EQ(o.height, 480);
    EXPECT_EQ(o.safeTop, 44);
    // 4294967295 is 2^32 - 1, the largest seed; 4294967296 is in the refusal table below.
    EXPECT_EQ(o.seed, 4294967295u);
    // The closing slash is dropped from the address, whereas a real path such as /path is refused.
    EXPECT_EQ(o.serviceUrl, "https://api.example.org:8443");
    EXPECT_EQ(o.ads, AdsMode::Auto);
    EXPECT_EQ(o.bannerHeight, 0);
    EXPECT_EQ(o.present, PresentMode::Texture);
    EXPECT_EQ(o.recordFile, "/r/played.script");
    EXPECT_EQ(parse({"--present", "surface"}).options->present, PresentMode::Surface);
}

TEST(PlayerOptions, ADisplayWantsAWindowUnlessHeadlessIsAsked)
{
    OptionDefaults d = pinned();
    d.displayPresent = true;
    ParsedOptions wanted = parse({}, d);
    ASSERT_TRUE(wanted.options);
    EXPECT_TRUE(wanted.options->windowWanted);
    // The display is still present in these defaults, so the flag alone makes the difference.
    ParsedOptions asked = parse({"--headless"}, d);
    ASSERT_TRUE(asked.options);
    EXPECT_FALSE(asked.options->windowWanted);
    // The defaults follow the mode: a window plays with a time seed and automatic ads.
    EXPECT_FALSE(wanted.options->headless);
    EXPECT_EQ(wanted.options->seed, 777u);
    EXPECT_EQ(wanted.options->ads, AdsMode::Auto);
    EXPECT_TRUE(asked.options->headless);
    EXPECT_EQ(asked.options->seed, 1u);
    EXPECT_EQ(asked.options->ads, AdsMode::Manual);
}

TEST(PlayerOptions, BadCommandLinesAreRefused)
{
    // Each row is parsed alone against the default 768x1024, so --safe-top 1024 fails where 1023
    // passes. The square sizes sit on either side of the area limit of 25165824 points: 5017x5017
    // is 25170289, while 5016x5016 is 25160256.
    const std::vector<std::vector<std::string>> bad = {
        {"--nope"},
        {"stray"},
        {"--script"},
        {"--script", ""},
        {"--headless=yes"},
        {"--size", "768"},
        {"--size", "0x1024"},
        {"--size", "768x16385"},
        {"--size", "8193x1"},     // one side past the largest picture
        {"--size", "1x8193"},
        {"--size", "16384x16384"},
        {"--size", "8192x3073"},  // each side fits, one row too many points
        {"--size", "3073x8192"},
        {"--size", "5017x5017"},
        {"--size", "768x-1"},
        {"--size", "768x1024x2"},
        {"--safe-top", "-1"},
        {"--safe-top", "1024"},                      // must end inside the window
        {"--size", "100x100", "--safe-top", "100"}, // checked against the final size
        {"--seed", "4294967296"},
        {"--seed", "-1"},
        {"--seed", "1.5"},
        {"--ads", "sometimes"},
        {"--banner-height", "-1"},
        {"--banner-height", "fifty"},
        {"--present", "gl"},
        {"--present"},
        {"--record"},
        {"--record="},
        {"--service", "example.org"},
        {"--service", "ftp://example.org"},
        {"--service", "http://"},
        {"--service", "http://example.org/path"},
        {"--service", "http://example.org:0"},
        {"--service", "http://example.org:65536"},
    };
    for (const auto& args : bad) {
        ParsedOptions p = parse(args);
        // Rows such as {"--nope"} have no second word, so the size is checked before args[1] is
        // read.
        EXPECT_FALSE(p.options.has_value()) << args.front() << (args.size() > 1 ? " " + args[1] : "");
        EXPECT_FALSE(p.error.empty());
    }
    // The edges that are still fine.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--safe-top", "1023"}, {"--size", "1x1"}, {"--size", "8192x1"}, {"--size", "1x8192"},
             {"--size", "8192x3072"}, {"--size", "3072x8192"}, {"--size", "5016x5016"}, {"--seed", "0"},
             {"--service", "http://127.0.0.1:65535"}}) {
        EXPECT_TRUE(parse(args).options.has_value()) << args[1];
    }
}

TEST(PlayerOptions, ASizeNoScreenshotCanHoldIsRefusedWithTheLimitsNamed)
{
    struct Case {
        const char* size;
        const char* error;
    };
    // The cases fail different checks. 8193 breaks the limit on one side; 8192x3073 passes that
    // but has 8192 points too many, exactly one row.
    const Case cases[] = {
        {"8193x100", "--size wants WxH, two whole numbers from 1 to 8192: 8193x100"},
        {"8192x3073", "--size 8192x3073 is 25174016 points, more than the 25165824 (8192x3072) a screenshot can hold"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse({"--size", c.size}).error, c.error);
    }
}
