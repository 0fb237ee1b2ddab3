// Turns the window's SDL events into the engine's input: the left mouse button is
// touch 0 (down, moves while held, up), Escape and Backspace are the back key, and
// minimising and restoring the window are the app going to the background and back.
// Closing the window is always heard; the rest only while the person plays, since a
// running script owns touch 0 and the app's lifecycle.
#pragma once

#include <functional>
#include <string>

#include <SDL.h>

#include "engine/base/Geometry.h"

namespace lark::player {

struct WindowInputHandlers {
    // Answers whether the app went (it may be there already).
    std::function<bool()> enterBackground;
    std::function<void()> enterForeground;
    std::function<void()> close;
    // Told of each event the person's input hands the engine, as the script line that
    // does the same ("down X Y", "keyup back", "cancel"); for a recording.
    std::function<void(const std::string& line)> record;
};

class WindowInput {
public:
    // `worldSize` in points; `windowSize` the window's size as SDL reports mouse
    // positions in (the two differ when the window was scaled).
    WindowInput(Size worldSize, Size windowSize, WindowInputHandlers handlers);

    // Taking the window away from the person lets go of the finger they hold down.
    void setPersonPlays(bool plays);
    bool isPersonPlaying() const { return _personPlays; }

    void handleEvent(const SDL_Event& event);

    // The centre of window pixel (x, y), rows from the top, in world points (y up),
    // stretched from the window's size to the world's.
    static Vec2 windowToWorld(int x, int y, Size windowSize, Size worldSize);

private:
    void handleWindowEvent(const SDL_WindowEvent& event);
    void handleButton(const SDL_MouseButtonEvent& event, bool down);
    void handleMotion(const SDL_MouseMotionEvent& event);
    void handleKey(const SDL_KeyboardEvent& event, bool down);
    // A finger held when the window loses the person (minimised, focus gone) would
    // never be lifted: the touch is cancelled instead.
    void letGo();
    void note(const std::string& line);

    Size _worldSize;
    Size _windowSize;
    WindowInputHandlers _handlers;
    bool _personPlays = false;
    bool _pressed = false;
    // The key that pressed the back key, until it is released (SDLK_UNKNOWN: none).
    SDL_Keycode _backKey = SDLK_UNKNOWN;
    bool _minimised = false;
    // Set when this window sent the app to the background, so that only its own
    // background is undone on restore.
    bool _sentToBackground = false;
};

} // namespace lark::player
