// Window events turned into engine input, fed as hand-made SDL events (no display
// needed): mouse to touch 0 with y flipped and scaling, the back key, minimise and
// restore as background and foreground, and nothing but close while a script plays.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "player/WindowInput.h"

using namespace lark;
using namespace lark::player;

namespace {

// With %g trailing zeros are dropped, so expected lines read "began 10.5 379.5" and a whole number
// has no decimal point.
std::string at(const char* what, Vec2 p)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s %g %g", what, static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}

// SDL_Event is a union: only the member that belongs to `type` is filled in, the rest stays zero.
SDL_Event button(Uint32 type, int x, int y, Uint8 which = SDL_BUTTON_LEFT)
{
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The button state in the event stays zero even for a drag, so whether the button is held can only
// be known from the button events fed before.
SDL_Event motion(int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// A nonzero `repeat` marks the key-downs that SDL sends while a key is kept held.
SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

// For a size change, data1 and data2 are the new width and height; the other window events here
// leave them at zero.
SDL_Event window(Uint8 event, int data1 = 0, int data2 = 0)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

// Touches, keys and the window handlers all write to the one list `heard`, so a test checks the
// order between them as well as what arrived.
class WindowInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Director::getInstance()->reset();
        EventDispatcher& dispatcher = *Director::getInstance()->getEventDispatcher();
        auto* touches = EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](Touch* t, Event*) {
            heard.push_back(at("began", t->getLocation()));
            // Answering true claims the touch, so that its moves and its end come to this listener
            // too.
            return true;
        };
        touches->onTouchMoved = [this](Touch* t, Event*) { heard.push_back(at("moved", t->getLocation())); };
        touches->onTouchEnded = [this](Touch* t, Event*) { heard.push_back(at("ended", t->getLocation())); };
        touches->onTouchCancelled = [this](Touch*, Event*) { heard.push_back("cancelled"); };
        dispatcher.addEventListenerWithFixedPriority(touches, 1);
        auto* keys = EventListenerKeyboard::create();
        // Key codes are written as numbers; the back key shows up as 6 in the expected lines.
        keys->onKeyPressed = [this](KeyCode code, Event*) { heard.push_back("press " + std::to_string(int(code))); };
        keys->onKeyReleased = [this](KeyCode code, Event*) {
            heard.push_back("release " + std::to_string(int(code)));
        };
        dispatcher.addEventListenerWithFixedPriority(keys, 1);

        // Window and world start at the same size, so one mouse pixel is one world point until a
        // size change is fed.
        input = std::make_unique<WindowInput>(
            Size(300, 400), Size(300, 400),
            WindowInputHandlers{[this] {
                                    // Noted before answering, so a background the app refuses is
                                    // still heard.
                                    heard.push_back("background");
                                    return backgroundGoes;
                                },
                                [this] { heard.push_back("foreground"); }, [this] { heard.push_back("close"); }});
        input->setPersonPlays(true);
    }
    // The listeners hold a pointer to this fixture, so the director is reset while the fixture
    // still exists.
    void TearDown() override { Director::getInstance()->reset(); }

    void feed(std::initializer_list<SDL_Event> events)
    {
        for (const SDL_Event& e : events) {
            input->handleEvent(e);
        }
    }
    // Hands over the list and leaves it empty, so each check sees only what came since the one
    // before.
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(heard);
        return out;
    }

    std::unique_ptr<WindowInput> input;
    std::vector<std::string> heard;
    // The answer of the background handler; false plays an app that did not go to the background.
    bool backgroundGoes = true;
};

using Lines = std::vector<std::string>;

} // namespace

TEST(WindowToWorld, PixelCentresFlippedAndStretchedToTheWorld)
{
    struct Case {
        int x, y;
        Size window;
        Vec2 world;
    };
    const Size world(300, 400);
    const Case cases[] = {
        {0, 0, Size(300, 400), Vec2(0.5f, 399.5f)},     // top-left pixel
        {299, 399, Size(300, 400), Vec2(299.5f, 0.5f)}, // bottom-right pixel
        {0, 0, Size(600, 800), Vec2(0.25f, 399.75f)},   // a window twice the size
        {599, 799, Size(600, 800), Vec2(299.75f, 0.25f)},
        {10, 20, Size(150, 200), Vec2(21.0f, 359.0f)}, // a window half the size
        {10, 20, Size(300, 200), Vec2(10.5f, 359.0f)}, // squeezed in height only
    };
    for (const Case& c : cases) {
        // Half a pixel is added to reach the pixel's centre, then each axis is scaled on its own
        // and y is flipped. For (10, 20) in a 150 by 200 window: x is 10.5 * 2 = 21, y is 400 -
        // 20.5 * 2 = 359.
        const Vec2 p = WindowInput::windowToWorld(c.x, c.y, c.window, world);
        EXPECT_FLOAT_EQ(p.x, c.world.x) << c.x << "," << c.y << " in " << c.window.width;
        EXPECT_FLOAT_EQ(p.y, c.world.y) << c.x << "," << c.y << " in " << c.window.width;
    }
}

TEST_F(WindowInputTest, TheLeftButtonIsTouchZeroMovingOnlyWhileHeld)
{
    feed({motion(5, 5), // no button: no touch
          button(SDL_MOUSEBUTTONDOWN, 99, 49, SDL_BUTTON_RIGHT), button(SDL_MOUSEBUTTONUP, 99, 49, SDL_BUTTON_RIGHT),
          button(SDL_MOUSEBUTTONDOWN, 10, 20), motion(11, 22), motion(30, 40), button(SDL_MOUSEBUTTONUP, 31, 41),
          motion(50, 50), button(SDL_MOUSEBUTTONUP, 60, 60)});
    // Pixel (10, 20) becomes x 10.5 and y 400 - 20.5 = 379.5. The right button, the motions before
    // the press and after the release, and the second release leave no line.
    EXPECT_EQ(take(), (Lines{"began 10.5 379.5", "moved 11.5 377.5", "moved 30.5 359.5", "ended 31.5 358.5"}));
    // The dispatcher must agree that the touch is over, not just the listener.
    EXPECT_FALSE(Director::getInstance()->getEventDispatcher()->isTouchDown(0));
}

TEST_F(WindowInputTest, AResizedWindowStretchesTheMouseToTheWorld)
{
    // The window is now twice the world's size: x 300 gives 300.5 / 2 = 150.25, y 400 gives 400 -
    // 400.5 / 2 = 199.75.
    feed({window(SDL_WINDOWEVENT_SIZE_CHANGED, 600, 800), button(SDL_MOUSEBUTTONDOWN, 300, 400),
          button(SDL_MOUSEBUTTONUP, 599, 0)});
    EXPECT_EQ(take(), (Lines{"began 150.25 199.75", "ended 299.75 399.75"}));
}

TEST_F(WindowInputTest, EscapeBackspaceAndTheBackKeyAreOnePressOfBack)
{
    const SDL_Keycode backs[] = {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK};
    for (SDL_Keycode sym : backs) {
        // The two repeats in the middle must not press again. The release at the end lets the next
        // key start afresh.
        feed({key(SDL_KEYDOWN, sym), key(SDL_KEYDOWN, sym, 1), key(SDL_KEYDOWN, sym, 1), key(SDL_KEYUP, sym)});
        EXPECT_EQ(take(), (Lines{"press 6", "release 6"})) << sym;
    }
    // Both held: the second neither presses again nor releases the first's press.
    feed({key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYDOWN, SDLK_BACKSPACE), key(SDL_KEYUP, SDLK_BACKSPACE)});
    EXPECT_EQ(take(), (Lines{"press 6"}));
    // Escape made the press, so its release is the one that lets go.
    feed({key(SDL_KEYUP, SDLK_ESCAPE)});
    EXPECT_EQ(take(), (Lines{"release 6"}));
    // Other keys, and a release never pressed, reach nobody.
    feed({key(SDL_KEYDOWN, SDLK_RETURN), key(SDL_KEYUP, SDLK_RETURN), key(SDL_KEYUP, SDLK_ESCAPE)});
    EXPECT_EQ(take(), Lines{});
}

TEST_F(WindowInputTest, MinimisingIsTheBackgroundAndRestoringTheForeground)
{
    // Any one of these may report that a minimised window is back, and each has to count as the
    // restore.
    const Uint8 restores[] = {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_MAXIMIZED};
    for (Uint8 restore : restores) {
        // A restore of a window never minimised is a plain restore.
        feed({window(restore)});
        EXPECT_EQ(take(), Lines{}) << int(restore);
        // Both events come twice, yet each change is heard once: only a change of state counts,
        // not each event.
        feed({window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_MINIMIZED), window(restore), window(restore)});
        EXPECT_EQ(take(), (Lines{"background", "foreground"})) << int(restore);
    }
    // A background the app did not take is not undone by the restore.
    backgroundGoes = false;
    // Comes last in this test because the flag stays false from here on.
    feed({window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_RESTORED)});
    EXPECT_EQ(take(), (Lines{"background"}));
}

TEST_F(WindowInputTest, AFingerHeldWhenThePersonGoesIsCancelledNotLifted)
{
    struct Case {
        const char* what;
        std::function<void()> leave;
        Lines heard;
    };
    // Three ways for the person to leave with a finger down. Only minimising also sends the game
    // to the background.
    const Case cases[] = {
        {"minimised", [this] { feed({window(SDL_WINDOWEVENT_MINIMIZED)}); }, {"cancelled", "background"}},
        {"focus lost", [this] { feed({window(SDL_WINDOWEVENT_FOCUS_LOST)}); }, {"cancelled"}},
        {"a script takes over", [this] { input->setPersonPlays(false); }, {"cancelled"}},
    };
    for (const Case& c : cases) {
        // Holds a key and the button together, so that leaving has both to let go.
        feed({key(SDL_KEYDOWN, SDLK_ESCAPE), button(SDL_MOUSEBUTTONDOWN, 1, 1)});
        EXPECT_EQ(take(), (Lines{"press 6", "began 1.5 398.5"})) << c.what;
        c.leave();
        // The release of the back key goes in right after "cancelled": the minimised case becomes
        // "cancelled", "release 6", "background".
        Lines expected = c.heard;
        // The held back key is let go as well, after the finger.
        expected.insert(expected.begin() + 1, "release 6");
        EXPECT_EQ(take(), expected) << c.what;
        // Brings the person and the window back for the next case. After the minimised case this
        // is heard as "foreground", which the take() below throws away.
        input->setPersonPlays(true);
        feed({window(SDL_WINDOWEVENT_RESTORED)});
        take();
        // The button and the key come up later: nothing is left to lift.
        feed({motion(2, 2), button(SDL_MOUSEBUTTONUP, 3, 3), key(SDL_KEYUP, SDLK_ESCAPE)});
        EXPECT_EQ(take(), Lines{}) << c.what;
    }
}

TEST_F(WindowInputTest, ATouchTheGameCancelledHearsNoMoreFromTheMouse)
{
    feed({button(SDL_MOUSEBUTTONDOWN, 1, 1)});
    // Cancelled through the dispatcher, without the window input being told, so the input must not
    // go on with a touch that is already over.
    Director::getInstance()->getEventDispatcher()->handleTouchCancel(0);
    feed({motion(5, 5), button(SDL_MOUSEBUTTONUP, 5, 5)});
    // Neither the motion nor the release adds a line after the cancel.
    EXPECT_EQ(take(), (Lines{"began 1.5 398.5", "cancelled"}));
    // The next press is a new touch.
    feed({button(SDL_MOUSEBUTTONDOWN, 7, 7), button(SDL_MOUSEBUTTONUP, 7, 7)});
    EXPECT_EQ(take(), (Lines{"began 7.5 392.5", "ended 7.5 392.5"}));
}

TEST_F(WindowInputTest, WhileAScriptPlaysOnlyClosingIsHeard)
{
    // Nothing is held at this point, so the switch itself is not heard and the list starts empty.
    input->setPersonPlays(false);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    feed({button(SDL_MOUSEBUTTONDOWN, 1, 1), motion(2, 2), button(SDL_MOUSEBUTTONUP, 3, 3),
          key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYUP, SDLK_ESCAPE), window(SDL_WINDOWEVENT_MINIMIZED),
          window(SDL_WINDOWEVENT_RESTORED), window(SDL_WINDOWEVENT_CLOSE), quit});
    // The window's close event and SDL's quit each reach the close handler, hence two entries; the
    // mouse, key, minimise and restore events before them leave none.
    EXPECT_EQ(take(), (Lines{"close", "close"}));
}
