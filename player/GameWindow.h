// The player's desktop window (SDL2): one window of the run's size, a streaming
// texture that takes each frame of the software renderer, and read-back of what the
// window shows. It owns the SDL video subsystem while it lives; it knows nothing of
// scenes, scripts or timing.
#pragma once

#include <memory>
#include <string>

#include <SDL.h>

#include "engine/base/Geometry.h"

namespace lark {
class Image;
class Renderer;
} // namespace lark

namespace lark::player {

class GameWindow {
public:
    // A shown window of width × height points. Null, with the reason in `error`, when
    // there is no display SDL can use or the frame is too large for it.
    static std::unique_ptr<GameWindow> open(int width, int height, const std::string& title, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // The frame size (the run's --size), whatever the window was scaled to.
    int getFrameWidth() const { return _width; }
    int getFrameHeight() const { return _height; }
    // The window's size in the units of its mouse positions.
    Size getWindowSize() const;

    // Shows `frame`, which must be of the frame size, stretched to the window.
    void present(const Renderer& frame);
    // Shows `frame` and reads back the pixels the window shows: straight RGBA, rows
    // from the top, opaque. Null when the window's drawing surface is not of the frame
    // size (a scaled window: its pixels are no picture of the frame size).
    Image* presentAndRead(const Renderer& frame);

    bool pollEvent(SDL_Event& event) { return SDL_PollEvent(&event) != 0; }

private:
    GameWindow() = default;
    // Uploads the frame and draws it to the back buffer; answers whether the output
    // is of the frame size.
    bool draw(const Renderer& frame);

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _texture = nullptr;
    int _width = 0;
    int _height = 0;
    bool _videoStarted = false;
};

} // namespace lark::player
