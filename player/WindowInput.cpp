// Mouse, keyboard and window events of the player's window, mapped onto touches, the
// back key and the app's lifecycle.
#include "player/WindowInput.h"

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "player/ScriptReader.h"

namespace lark::player {

namespace {

// The one id passed with every down, move, up and cancel here, so isTouchDown asks about the same
// touch that handleButton began.
constexpr int kTouchId = 0;

EventDispatcher& dispatcher()
{
    return *Director::getInstance()->getEventDispatcher();
}

bool isBackKey(SDL_Keycode key)
{
    return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
}

} // namespace

WindowInput::WindowInput(Size worldSize, Size windowSize, WindowInputHandlers handlers)
    : _worldSize(worldSize), _windowSize(windowSize), _handlers(std::move(handlers))
{
}

// The half pixel aims at the pixel's centre, and subtracting from the world height turns rows
// counted from the top into y up. With a 960x640 window on a 480x320 world both scales are 0.5:
// pixel (0, 0) gives (0.25, 319.75) and (959, 639) gives (479.75, 0.25). A side of zero length
// takes scale 1 instead of dividing by zero.
Vec2 WindowInput::windowToWorld(int x, int y, Size windowSize, Size worldSize)
{
    const float sx = windowSize.width > 0.0f ? worldSize.width / windowSize.width : 1.0f;
    const float sy = windowSize.height > 0.0f ? worldSize.height / windowSize.height : 1.0f;
    return Vec2((static_cast<float>(x) + 0.5f) * sx, worldSize.height - (static_cast<float>(y) + 0.5f) * sy);
}

// The minimised state is left as it is, so an app that the window sent to the background still
// comes back on restore after the person's turn has ended.
void WindowInput::setPersonPlays(bool plays)
{
    if (!plays) {
        letGo();
    }
    _personPlays = plays;
}

// Callers note the line before they dispatch the event, so whatever the game's answer records
// comes after its cause.
void WindowInput::note(const std::string& line)
{
    if (_handlers.record) {
        _handlers.record(line);
    }
}

// Each held state is cleared before its event goes out, so a repeated call finds nothing to
// release. The real button or key release that arrives later is ignored for the same reason.
void WindowInput::letGo()
{
    if (_pressed) {
        _pressed = false;
        note("cancel");
        dispatcher().handleTouchCancel(kTouchId);
    }
    if (_backKey != SDLK_UNKNOWN) {
        _backKey = SDLK_UNKNOWN;
        note("keyup back");
        dispatcher().handleKey(KeyCode::Back, false);
    }
}

void WindowInput::handleEvent(const SDL_Event& event)
{
    switch (event.type) {
    // SDL can send both a window close and SDL_QUIT for one closing, so the close handler must
    // bear being called twice.
    case SDL_QUIT:
        if (_handlers.close) {
            _handlers.close();
        }
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event.window);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        handleButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEMOTION:
        handleMotion(event.motion);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handleKey(event.key, event.type == SDL_KEYDOWN);
        break;
    default:
        break;
    }
}

void WindowInput::handleWindowEvent(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        if (_handlers.close) {
            _handlers.close();
        }
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // Later mouse positions are scaled from this size; the world size never changes.
        _windowSize = Size(static_cast<float>(event.data1), static_cast<float>(event.data2));
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        letGo();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        if (_minimised) {
            break; // window managers repeat themselves; the app hears it once
        }
        _minimised = true;
        // Let go first: the cancel and the key release reach the game, and the recording, before
        // the app goes to the background.
        letGo();
        if (_personPlays && _handlers.enterBackground) {
            // False when the app was already in the background, and then a restore leaves it
            // there.
            _sentToBackground = _handlers.enterBackground();
        }
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
        // Some window managers say "shown" or "maximised" where others say "restored".
        if (!_minimised) {
            break;
        }
        _minimised = false;
        if (_sentToBackground) {
            _sentToBackground = false;
            if (_handlers.enterForeground) {
                _handlers.enterForeground();
            }
        }
        break;
    default:
        break;
    }
}

void WindowInput::handleButton(const SDL_MouseButtonEvent& event, bool down)
{
    if (!_personPlays || event.button != SDL_BUTTON_LEFT || _minimised) {
        return;
    }
    const Vec2 at = windowToWorld(event.x, event.y, _windowSize, _worldSize);
    if (down) {
        _pressed = true;
        note("down " + scriptPoint(at));
        dispatcher().handleTouchDown(kTouchId, at);
        return;
    }
    if (!_pressed) {
        return; // pressed before the person had the window, or already let go
    }
    // Cleared even when the game has cancelled the touch: the press is over, but no "up" is
    // recorded or sent.
    _pressed = false;
    // The game may have cancelled the touch itself (a panel that takes the screen).
    if (dispatcher().isTouchDown(kTouchId)) {
        note("up " + scriptPoint(at));
        dispatcher().handleTouchUp(kTouchId, at);
    }
}

void WindowInput::handleMotion(const SDL_MouseMotionEvent& event)
{
    // Motion without a held button is no touch, and a drag the game has cancelled stays dead until
    // the next press.
    if (!_personPlays || !_pressed || !dispatcher().isTouchDown(kTouchId)) {
        return;
    }
    const Vec2 at = windowToWorld(event.x, event.y, _windowSize, _worldSize);
    note("move " + scriptPoint(at));
    dispatcher().handleTouchMove(kTouchId, at);
}

void WindowInput::handleKey(const SDL_KeyboardEvent& event, bool down)
{
    if (!_personPlays || !isBackKey(event.keysym.sym)) {
        return;
    }
    const SDL_Keycode key = event.keysym.sym;
    if (down) {
        // A held key repeats, and both keys may be held: the back key is one press
        // until the key that pressed it is released.
        if (event.repeat != 0 || _backKey != SDLK_UNKNOWN) {
            return;
        }
        _backKey = key;
        note("keydown back");
        dispatcher().handleKey(KeyCode::Back, true);
        return;
    }
    // With Escape held, pressing and releasing Backspace changes nothing; only Escape's own
    // release ends the press.
    if (key == _backKey) {
        _backKey = SDLK_UNKNOWN;
        note("keyup back");
        dispatcher().handleKey(KeyCode::Back, false);
    }
}

} // namespace lark::player
