// `--record` in-process: a person's play in a window on SDL's offscreen driver (mouse,
// keys, minimising, with the Java stand-in reporting ads by itself) is written as a
// script that, run headless with manual ads, gives the game every event at the same
// point of the same frame, and the same last picture.
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/services/JavaBridge.h"
#include "player/GameWindow.h"
#include "player/JavaCommands.h"
#include "player/Recorder.h"
#include "player/ScreenshotCommand.h"
#include "player/WindowLoop.h"
#include "tests/player/ShotFixture.h"

using namespace lark;
using namespace lark::player;
using namespace lark::player::shots;

namespace {

// Drives a window session with synthetic SDL events, records it, then runs the recording through a
// second Driver. The events reach HearingApplication, whose listeners append to g_seen, while the
// window loop hands script lines to the Recorder. Both runs use the same application class, so
// their logs can be compared entry by entry. The two globals are shared by the runs: each launch
// zeroes g_updates, but the log is emptied by the fixture and by the test between runs.
std::vector<std::string> g_seen;
int g_updates = 0;

// What the game heard, each with the number of its own per-frame updates run by then:
// an event a frame early or late in the replay, or on the other side of the frame's
// updates, shows as another number.
void seen(const std::string& what)
{
    g_seen.push_back(what + " @" + std::to_string(g_updates));
}

// %g drops trailing zeros, so 10.5 prints as "10.5", the form the expected log uses. snprintf cuts
// the text at the buffer's size instead of writing past it.
std::string point(const char* what, Vec2 p)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s %g %g", what, static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}

class HearingApplication : public ShotApplication {
public:
    bool applicationDidFinishLaunching() override
    {
        ShotApplication::applicationDidFinishLaunching();
        // The test launches this application twice in one process, so the count restarts here;
        // otherwise the replay's numbers would carry on from the recording's.
        g_updates = 0;
        Director* director = Director::getInstance();
        director->getScheduler()->scheduleUpdate([](float) { ++g_updates; }, &g_updates, 0, false);
        auto* touches = EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [](Touch* t, Event*) {
            seen(point("began", t->getLocation()));
            return true;
        };
        touches->onTouchMoved = [](Touch* t, Event*) { seen(point("moved", t->getLocation())); };
        touches->onTouchEnded = [](Touch* t, Event*) { seen(point("ended", t->getLocation())); };
        touches->onTouchCancelled = [](Touch*, Event*) { seen("cancelled"); };
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [](KeyCode, Event*) { seen("back pressed"); };
        keys->onKeyReleased = [](KeyCode, Event*) { seen("back released"); };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(touches, 1);
        director->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
        JavaBridge::setEventHandler([](JavaEvent event) { seen(std::string("java ") + javaEventName(event)); });
        return true;
    }
    void applicationDidEnterBackground() override
    {
        // Noted before the base class acts, so the entry precedes anything the base call might
        // cause to be logged.
        seen("background");
        ShotApplication::applicationDidEnterBackground();
    }
    void applicationWillEnterForeground() override
    {
        seen("foreground");
        ShotApplication::applicationWillEnterForeground();
    }
};

void push(SDL_Event event)
{
    // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it and a
    // negative value is an error.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

SDL_Event mouse(Uint32 type, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    // A motion event carries a mask of the buttons held, here the left one as in a drag, while a
    // press or release names the single button that changed.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode code)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    return e;
}

SDL_Event windowEvent(Uint8 what)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// SDL runs timer callbacks on a thread of their own, and SDL_PushEvent may be called from there.
// Returning 0 cancels the timer, so the window is restored once.
Uint32 restoreLater(Uint32, void*)
{
    SDL_Event e = windowEvent(SDL_WINDOWEVENT_RESTORED);
    SDL_PushEvent(&e);
    return 0;
}

class RecorderTest : public ShotTest {
protected:
    // SDL consults these variables when its subsystems start, so they must be in place before a
    // window is opened. The final 1 replaces values already set in the environment.
    void SetUp() override
    {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("SDL_RENDER_DRIVER", "software", 1);
        ::setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        ShotTest::SetUp();
        g_seen.clear();
    }
    void TearDown() override
    {
        // The handler was set through a static call during launch and would otherwise go on
        // writing to g_seen after this test.
        JavaBridge::setEventHandler(nullptr);
        ShotTest::TearDown();
    }

    static PlayerOptions options(AdsMode ads)
    {
        PlayerOptions o;
        o.width = kShotWidth;
        o.height = kShotHeight;
        o.ads = ads;
        return o;
    }
};

} // namespace

TEST_F(RecorderTest, APersonsPlayInTheWindowReplaysHeadlessEventForEventAndPixelForPixel)
{
    const std::string recording = path("played.script");
    {
        // The inner block ends the recorder, the window and this driver before the file is read
        // back and the second driver is made.
        Driver d(options(AdsMode::Auto), printed.output());
        registerBuiltinCommands(d);
        registerJavaCommands(d);
        d.setApplicationFactory([] { return new HearingApplication(); });
        std::string why;
        std::unique_ptr<GameWindow> window = GameWindow::open(kShotWidth, kShotHeight, "record test", why);
        ASSERT_TRUE(window) << why;
        WindowLoop loop(d, *window);
        std::unique_ptr<Recorder> recorder = Recorder::open(recording, why);
        ASSERT_TRUE(recorder) << why;
        // The connection runs both ways: the loop passes script lines to the recorder, and the
        // recorder asks the loop for the picture being shown.
        loop.setRecorder([&recorder](const std::string& line) { recorder->note(line); });
        recorder->attach(d, [&loop] { return loop.captureShown(); });
        // The person, frame by frame: a stroke, the back key held for a few frames, then
        // a finger and a key held as the window is minimised (both let go), and the
        // window restored a moment later.
        const std::map<long long, std::vector<SDL_Event>> plan = {
            {5, {mouse(SDL_MOUSEBUTTONDOWN, 10, 5)}},
            {7, {mouse(SDL_MOUSEMOTION, 12, 6)}},
            {9, {mouse(SDL_MOUSEBUTTONUP, 14, 7)}},
            {12, {key(SDL_KEYDOWN, SDLK_ESCAPE)}},
            {16, {key(SDL_KEYUP, SDLK_ESCAPE)}},
            {20, {mouse(SDL_MOUSEBUTTONDOWN, 20, 10), key(SDL_KEYDOWN, SDLK_BACKSPACE),
                  windowEvent(SDL_WINDOWEVENT_MINIMIZED)}},
        };
        // Events are pushed by frame number, so real speed does not shift them. At 20 the press,
        // the key and the minimising are queued together in that order, which is why the whole
        // group is logged as @20.
        d.addFrameHook([&d, &plan] {
            auto it = plan.find(d.clock().getFrames());
            if (it == plan.end()) {
                return;
            }
            for (const SDL_Event& event : it->second) {
                push(event);
                if (event.type == SDL_WINDOWEVENT) {
                    // The restore runs on real time, 150 ms later, not on the frame plan: the
                    // expected log has background and foreground both at @20, with no update
                    // between them.
                    SDL_AddTimer(150, restoreLater, nullptr);
                }
            }
        });
        // The stand-in's first reward video is ready 2 s of game time in.
        std::istringstream script("play 150\n");
        ASSERT_EQ(d.run(script), Driver::kExitOk);
    }
    // Taking the log also empties it for the replay. Positions are pixel centres with y counted
    // from the bottom: a click at (10, 5) in the 30-high window becomes 10 + 0.5 = 10.5 and 30 - 5
    // - 0.5 = 24.5.
    const std::vector<std::string> heard = std::exchange(g_seen, {});
    // The stand-in's report comes at the start of frame 120, ahead of that frame's updates.
    ASSERT_EQ(heard, (std::vector<std::string>{"began 10.5 24.5 @5", "moved 12.5 23.5 @7", "ended 14.5 22.5 @9",
                                               "back pressed @12", "back released @16", "began 20.5 19.5 @20",
                                               "back pressed @20", "cancelled @20", "back released @20",
                                               "background @20", "foreground @20", "java rewardVideoSuccess @119"}));

    std::ifstream file(recording);
    std::stringstream text;
    text << file.rdbuf();
    // The newlines on both sides make each search match a whole line, so "up" cannot be found
    // inside "keyup".
    for (const char* line : {"\ndown 10.5 24.5\n", "\nmove 12.5 23.5\n", "\nup 14.5 22.5\n", "\nkeydown back\n",
                             "\nkeyup back\n", "\ncancel\n", "\nbackground\n", "\nforeground\n",
                             "\njava rewardVideoSuccess\n"}) {
        EXPECT_NE(text.str().find(line), std::string::npos) << line << " in\n" << text.str();
    }

    Driver replay(options(AdsMode::Manual), printed.output());
    registerBuiltinCommands(replay);
    registerJavaCommands(replay);
    registerScreenshotCommand(replay);
    replay.setApplicationFactory([] { return new HearingApplication(); });
    // The screenshot goes after the recorded lines, so it captures the frame on which the replay
    // ends.
    std::istringstream script(text.str() + "screenshot " + path("replayed.png") + "\n");
    ASSERT_EQ(replay.run(script), Driver::kExitOk);
    EXPECT_EQ(g_seen, heard);
    RefPtr<Image> shown = load(recording + ".png");
    RefPtr<Image> replayed = load(path("replayed.png"));
    ASSERT_TRUE(shown && replayed);
    // Equal lengths are asserted first because memcmp reads that many bytes from both pictures.
    ASSERT_EQ(shown->getDataLen(), replayed->getDataLen());
    EXPECT_EQ(std::memcmp(shown->getData(), replayed->getData(), shown->getDataLen()), 0);
}

TEST_F(RecorderTest, AFileThatCannotBeWrittenIsRefusedAtTheStart)
{
    std::string why;
    // A missing folder is not created: opening yields nothing and the reason is left in why.
    EXPECT_FALSE(Recorder::open(path("no-such-folder/played.script"), why));
    EXPECT_NE(why.find("cannot write the recording"), std::string::npos) << why;
}
