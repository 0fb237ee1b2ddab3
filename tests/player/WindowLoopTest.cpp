// The windowed player in-process on SDL's offscreen video driver (a window that
// renders and reads back, with no display): a script's screenshots equal the headless
// ones pixel for pixel on both present paths, frames that change nothing are not
// presented, closing the window ends the script at once, and `play` turns the
// person's mouse and minimising into the game's touches and lifecycle.
#include <cstdlib>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "player/GameWindow.h"
#include "player/ScreenshotCommand.h"
#include "player/WindowLoop.h"
#include "tests/player/ShotFixture.h"

using namespace lark;
using namespace lark::player;
using namespace lark::player::shots;

namespace {

// Heard by the game of the window tests.
std::vector<std::string> g_heard;

class ListeningApplication : public ShotApplication {
public:
    void applicationDidEnterBackground() override
    {
        g_heard.push_back("background");
        ShotApplication::applicationDidEnterBackground();
    }
    void applicationWillEnterForeground() override
    {
        g_heard.push_back("foreground");
        ShotApplication::applicationWillEnterForeground();
    }
};

std::string at(const char* what, Vec2 p)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s %g %g", what, static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}

void push(SDL_Event event)
{
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

SDL_Event mouseButton(Uint32 type, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event windowEvent(Uint8 what)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

class WindowLoopTest : public ShotTest {
protected:
    void SetUp() override
    {
        // Never a real display or sound card, whatever the machine running the tests has.
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // SDL's software renderer on a plain framebuffer: the GL paths load Mesa, whose
        // allocations outlive the window and fail leak-checking builds. The end-to-end
        // test runs the player on the default renderer.
        ::setenv("SDL_RENDER_DRIVER", "software", 1);
        ::setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        ShotTest::SetUp();
        g_heard.clear();
    }
    void TearDown() override
    {
        loop.reset();
        ShotTest::TearDown();
        window.reset();
    }

    // The fixture's driver with a window, its loop and the window's screenshot.
    Driver& makeWindowDriver(PresentMode mode = PresentMode::Auto)
    {
        Driver& d = makeDriver();
        std::string why;
        window = GameWindow::open(kShotWidth, kShotHeight, "window test", why, mode);
        EXPECT_TRUE(window) << why;
        if (window) {
            loop = std::make_unique<WindowLoop>(d, *window);
            registerScreenshotCommand(d, {}, [this] { return loop->captureShown(); });
        }
        return d;
    }

    std::unique_ptr<GameWindow> window;
    std::unique_ptr<WindowLoop> loop;
};

} // namespace

TEST_F(WindowLoopTest, AScriptsScreenshotsEqualTheHeadlessOnesOnBothPaths)
{
    const std::string script = "frames 10\nscreenshot %s/a.png\ndrag 5 5 30 20 4\nframes 12\nscreenshot %s/b.png\n";
    auto scriptFor = [&](const std::string& sub) {
        std::string text = script;
        for (std::size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s")) {
            text.replace(at, 2, path(sub));
        }
        return text;
    };
    std::filesystem::create_directories(path("headless"));
    registerScreenshotCommand(makeDriver());
    ASSERT_EQ(run(scriptFor("headless")), Driver::kExitOk);

    const struct {
        PresentMode mode;
        PresentPath path;
        const char* folder;
    } paths[] = {
        {PresentMode::Surface, PresentPath::Surface, "surface"},
        {PresentMode::Texture, PresentPath::Texture, "texture"},
        // No accelerated renderer here (the software one is asked for): the surface.
        {PresentMode::Auto, PresentPath::Surface, "auto"},
    };
    for (const auto& c : paths) {
        SCOPED_TRACE(c.folder);
        std::filesystem::create_directories(path(c.folder));
        loop.reset();
        window.reset();
        Logger::getInstance().clear();
        makeWindowDriver(c.mode);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->getPresentPath(), c.path) << window->describePresentPath();
        ASSERT_EQ(run(scriptFor(c.folder)), Driver::kExitOk);
        // Read back from the window itself, not the frame it was given.
        EXPECT_FALSE(logged("screenshot is the frame it stretches"));

        for (const char* name : {"a.png", "b.png"}) {
            RefPtr<Image> headless = load(path("headless") + "/" + name);
            RefPtr<Image> shown = load(path(c.folder) + "/" + name);
            ASSERT_TRUE(headless && shown) << name;
            ASSERT_EQ(shown->getWidth(), kShotWidth) << name;
            ASSERT_EQ(shown->getHeight(), kShotHeight) << name;
            ASSERT_EQ(shown->getDataLen(), headless->getDataLen()) << name;
            EXPECT_TRUE(std::equal(shown->getData(), shown->getData() + shown->getDataLen(), headless->getData()))
                << name;
        }
        // The frames differ from each other: the moving square is in each picture.
        RefPtr<Image> a = load(path(c.folder) + "/a.png");
        RefPtr<Image> b = load(path(c.folder) + "/b.png");
        EXPECT_EQ(a->getPixel(5, 7), kBlue);
        EXPECT_EQ(b->getPixel(5, 7), kWhite);
    }
}

TEST_F(WindowLoopTest, OnlyFramesThatChangeSomethingArePresented)
{
    for (PresentMode mode : {PresentMode::Surface, PresentMode::Texture}) {
        SCOPED_TRACE(mode == PresentMode::Surface ? "surface" : "texture");
        loop.reset();
        window.reset();
        Driver& d = makeWindowDriver(mode);
        ASSERT_TRUE(window);
        std::vector<std::uint64_t> counts;
        d.registerCommand("count", "count", [&](ArgReader&) -> CommandAction {
            return [&](Driver&) { counts.push_back(window->getPresentCount()); };
        });
        d.registerCommand("expose", "expose", [](ArgReader&) -> CommandAction {
            return [](Driver&) { push(windowEvent(SDL_WINDOWEVENT_EXPOSED)); };
        });
        // The blue square moves 30 points in 60 frames, a point every other frame, and
        // stops; an uncovered window is shown its frame again.
        ASSERT_EQ(run("frames 1\ncount\nframes 20\ncount\nwait 1.5\ncount\nframes 30\ncount\n"
                      "expose\nframes 1\ncount\n"),
                  Driver::kExitOk);
        ASSERT_EQ(counts.size(), 5u);
        EXPECT_EQ(counts[0], 1u);
        EXPECT_GE(counts[1] - counts[0], 9u);
        EXPECT_LE(counts[1] - counts[0], 11u);
        EXPECT_EQ(counts[3], counts[2]) << "a still scene is not presented again";
        EXPECT_EQ(counts[4], counts[3] + 1) << "the uncovered window is shown its frame once";
    }
}

TEST_F(WindowLoopTest, ClosingTheWindowEndsTheScriptWithoutAnotherFrame)
{
    Driver& d = makeWindowDriver();
    ASSERT_TRUE(window);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    // The close is seen after the first frame of the long wait; nothing after it runs.
    EXPECT_EQ(run("wait 100\nscreenshot " + path("after.png") + "\n"), Driver::kExitOk);
    EXPECT_TRUE(loop->isClosed());
    EXPECT_TRUE(d.clock().isHalted());
    EXPECT_EQ(d.clock().getFrames(), 1);
    EXPECT_FALSE(std::filesystem::exists(path("after.png")));
}

TEST_F(WindowLoopTest, ThePersonsMouseAndMinimisingReachTheGameUntilItQuits)
{
    Driver& d = makeWindowDriver();
    ASSERT_TRUE(window);
    d.setApplicationFactory([] { return new ListeningApplication(); });
    // The game hears touches and quits (its exit button) when one ends.
    d.registerCommand("listen", "listen", [](ArgReader&) -> CommandAction {
        return [](Driver& driver) {
            auto* touches = EventListenerTouchOneByOne::create();
            touches->onTouchBegan = [](Touch* t, Event*) {
                g_heard.push_back(at("began", t->getLocation()));
                return true;
            };
            Driver* owner = &driver;
            touches->onTouchEnded = [owner](Touch* t, Event*) {
                g_heard.push_back(at("ended", t->getLocation()));
                owner->requestQuit();
            };
            driver.director().getEventDispatcher()->addEventListenerWithFixedPriority(touches, 1);
        };
    });
    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    push(windowEvent(SDL_WINDOWEVENT_RESTORED));
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 5));
    push(mouseButton(SDL_MOUSEBUTTONUP, 12, 6));
    EXPECT_EQ(run("listen\nplay\nscreenshot " + path("after.png") + "\n"), Driver::kExitOk);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"background", "foreground", "began 10.5 24.5", "ended 12.5 23.5"}));
    // The person's turn ended with the quit: the script stopped there.
    EXPECT_FALSE(std::filesystem::exists(path("after.png")));
    EXPECT_FALSE(loop->input().isPersonPlaying());
}
