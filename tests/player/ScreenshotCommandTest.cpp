// `screenshot FILE` headless: the picture of the current frame at the window's size,
// the Java stand-in's ad panels over it, a PNG whatever the name, lines it refuses
// before anything runs, files it cannot write, and the folder relative names go to.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "engine/services/DesktopJavaSide.h"
#include "engine/services/JavaBridge.h"
#include "player/FrameComposer.h"
#include "player/JavaCommands.h"
#include "player/ScreenshotCommand.h"
#include "player/WindowLoop.h"
#include "tests/player/ShotFixture.h"

using namespace lark;
using namespace lark::player;
using namespace lark::player::shots;

namespace {

std::uint32_t rgba(Color4B c)
{
    return (std::uint32_t(c.r) << 24) | (std::uint32_t(c.g) << 16) | (std::uint32_t(c.b) << 8) | c.a;
}

struct Probe {
    int x, row;
    std::uint32_t colour;
};

void expectPixels(const Image& image, std::initializer_list<Probe> probes, const std::string& what)
{
    for (const Probe& p : probes) {
        EXPECT_EQ(image.getPixel(p.x, p.row), p.colour) << what << ": pixel " << p.x << ", row " << p.row;
    }
}

using ScreenshotCommand = ShotTest;

} // namespace

TEST_F(ScreenshotCommand, WritesTheCurrentFrameAtTheWindowSize)
{
    registerScreenshotCommand(makeDriver());
    ASSERT_EQ(run("screenshot " + path("start.png") + "\nframes 30\nscreenshot " + path("half.png") + "\n"),
              Driver::kExitOk);
    RefPtr<Image> start = load(path("start.png"));
    RefPtr<Image> half = load(path("half.png"));
    ASSERT_TRUE(start && half);
    EXPECT_EQ(start->getWidth(), kShotWidth);
    EXPECT_EQ(start->getHeight(), kShotHeight);
    // The red square covers x 5..15 and y 5..15 in the world: rows 15..25 from the top.
    expectPixels(*start,
                 {{5, 15, kRed}, {14, 24, kRed}, {4, 15, kWhite}, {15, 24, kWhite}, {5, 14, kWhite}, {5, 25, kWhite},
                  // The blue square, 4 points at (0, 20): rows 6..10, not yet moved.
                  {0, 6, kBlue}, {3, 9, kBlue}, {4, 9, kWhite}, {0, 5, kWhite}},
                 "start");
    // Half a second in the square has moved 15 points right: x 15..19.
    expectPixels(*half, {{15, 6, kBlue}, {18, 9, kBlue}, {14, 9, kWhite}, {19, 9, kWhite}, {5, 15, kRed}}, "half");
}

TEST_F(ScreenshotCommand, TheStandInsAdPanelsLieOverTheScene)
{
    Driver& d = makeDriver(6);
    registerJavaCommands(d);
    registerScreenshotCommand(d);
    // The game's side of the ad calls, as the game would make them.
    d.registerCommand("ad", "ad METHOD", [](ArgReader& args) -> CommandAction {
        std::string method = args.word("METHOD");
        return [method](Driver&) {
            JavaBridge::get()->callStaticVoidMethod(DesktopJavaSide::kHelperClass, method, JavaBridge::kVoidSignature);
        };
    });
    ASSERT_EQ(run("ad showBanner\nscreenshot " + path("asked.png") + "\njava bannerSuccess\nscreenshot " +
                  path("banner.png") + "\nad showInterstitial\nscreenshot " + path("interstitial.png") +
                  "\nad showRewardVideo\nscreenshot " + path("video.png") + "\n"),
              Driver::kExitOk);
    const std::uint32_t banner = rgba(FrameComposer::kBannerColor);
    const std::uint32_t edge = rgba(FrameComposer::kBannerEdgeColor);
    RefPtr<Image> asked = load(path("asked.png"));
    RefPtr<Image> shown = load(path("banner.png"));
    RefPtr<Image> interstitial = load(path("interstitial.png"));
    RefPtr<Image> video = load(path("video.png"));
    ASSERT_TRUE(asked && shown && interstitial && video);
    // Asked for but not loaded yet: no strip.
    expectPixels(*asked, {{0, 0, kWhite}, {39, 5, kWhite}}, "asked");
    // Loaded: 6 rows at the top, the lowest two its edge, the scene below.
    expectPixels(*shown, {{0, 0, banner}, {39, 3, banner}, {0, 4, edge}, {39, 5, edge}, {39, 6, kWhite}}, "banner");
    expectPixels(*interstitial,
                 {{0, 0, rgba(FrameComposer::kInterstitialColor)}, {20, 15, rgba(FrameComposer::kInterstitialCardColor)}},
                 "interstitial");
    // The video covers everything, the interstitial still under it: its picture with
    // the play mark in the middle.
    expectPixels(*video,
                 {{0, 0, rgba(FrameComposer::kVideoColor)}, {4, 15, rgba(FrameComposer::kVideoPictureColor)},
                  {20, 15, rgba(FrameComposer::kVideoMarkColor)}},
                 "video");
}

TEST_F(ScreenshotCommand, EveryNameGetsAPng)
{
    registerScreenshotCommand(makeDriver());
    const std::vector<std::string> names = {"a.jpg", "b.JPEG", "c"};
    std::string script;
    for (const std::string& name : names) {
        script += "screenshot " + path(name) + "\n";
    }
    ASSERT_EQ(run(script), Driver::kExitOk);
    for (const std::string& name : names) {
        std::FILE* file = std::fopen(path(name).c_str(), "rb");
        ASSERT_NE(file, nullptr) << name;
        unsigned char head[8] = {};
        const std::size_t got = std::fread(head, 1, sizeof head, file);
        std::fclose(file);
        const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        EXPECT_TRUE(got == 8 && std::equal(head, head + 8, png)) << name << " is no PNG";
    }
    // Nothing but the three pictures: no half-named file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()),
              3);
}

TEST_F(ScreenshotCommand, LinesThatNameNoFileAreRefusedBeforeTheLaunch)
{
    struct Case {
        std::string line;
        const char* message;
    };
    const Case cases[] = {
        {"screenshot", "missing FILE"},
        {"screenshot " + path("a.png") + " more", "unexpected"},
        {"screenshot " + folder.string() + "/", "names a folder"},
    };
    for (const Case& c : cases) {
        Logger::getInstance().clear();
        registerScreenshotCommand(makeDriver());
        bool launched = false;
        driver->addBeforeLaunchHook([&launched] { launched = true; });
        EXPECT_EQ(run(c.line + "\n"), Driver::kExitFailed) << c.line;
        EXPECT_TRUE(logged(c.message)) << c.line;
        EXPECT_FALSE(launched) << c.line;
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(ScreenshotCommand, AFileThatCannotBeWrittenStopsTheScript)
{
    struct Case {
        std::string line;
        int width;
        const char* message;
    };
    // A folder cannot be made below a plain file.
    const std::filesystem::path blocker = folder.parent_path() / (folder.filename().string() + "-plain");
    std::FILE* plain = std::fopen(blocker.c_str(), "w");
    ASSERT_NE(plain, nullptr);
    std::fclose(plain);
    const Case cases[] = {
        {"screenshot " + (blocker / "a.png").string(), kShotWidth, "cannot make the screenshot folder"},
        // Wider than any picture: refused before a frame of that size is made.
        {"screenshot " + path("wide.png"), Image::kMaxDimension + 1, "larger than pictures may be"},
    };
    for (const Case& c : cases) {
        Logger::getInstance().clear();
        PlayerOptions options;
        options.width = c.width;
        options.height = kShotHeight;
        driver = std::make_unique<Driver>(options, printed.output());
        registerBuiltinCommands(*driver);
        registerScreenshotCommand(*driver);
        driver->setApplicationFactory([] { return new ShotApplication(); });
        EXPECT_EQ(run(c.line + "\nframes 1\n"), Driver::kExitFailed) << c.line;
        EXPECT_TRUE(logged("script line 1: ")) << c.line;
        EXPECT_TRUE(logged(c.message)) << c.line;
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    std::filesystem::remove(blocker);
}

TEST_F(ScreenshotCommand, RelativeNamesGoBelowTheRunsFolderMadeOnDemand)
{
    const std::filesystem::path shots = folder / "run" / "shots";
    registerScreenshotCommand(makeDriver(), shots.string());
    EXPECT_FALSE(std::filesystem::exists(shots));
    ASSERT_EQ(run("screenshot one.png\nscreenshot sub/two.png\nscreenshot " + path("absolute.png") +
                  "\nscreenshot " + path("new/deeper/three.png") + "\n"),
              Driver::kExitOk);
    for (const std::filesystem::path& file :
         {shots / "one.png", shots / "sub" / "two.png", folder / "absolute.png", folder / "new" / "deeper" / "three.png"}) {
        RefPtr<Image> image = load(file.string());
        ASSERT_TRUE(image) << file;
        EXPECT_EQ(image->getWidth(), kShotWidth) << file;
        EXPECT_EQ(image->getPixel(5, 15), kRed) << file;
    }
}

TEST_F(ScreenshotCommand, PlayingNeedsAWindow)
{
    registerHeadlessPlayCommand(makeDriver());
    EXPECT_EQ(run("play\n"), Driver::kExitFailed);
    EXPECT_TRUE(logged("play needs a window"));
}
