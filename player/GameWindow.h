// The player's desktop window (SDL2): one window of the run's size that shows the
// software renderer's frames, and read-back of what the window shows. A frame reaches
// the screen the cheapest way the display offers: the window's own pixel surface
// when no accelerated renderer is there (a virtual display, a software GL stack), a
// streaming texture of an accelerated renderer otherwise; either way only the rows
// that changed since the last frame shown are handed on, and an unchanged frame not
// at all. It owns the SDL video subsystem while it lives; it knows nothing of scenes,
// scripts or timing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/base/Geometry.h"
#include "player/PlayerOptions.h"

namespace lark {
class Image;
class Renderer;
} // namespace lark

namespace lark::player {

// How frames reach the screen.
enum class PresentPath {
    // Copied into the window's own surface (shared memory on X11): no GPU, no GL.
    Surface,
    // Uploaded into a texture and drawn by an SDL renderer.
    Texture,
};

class GameWindow {
public:
    // A shown window of width × height points, showing frames as `mode` asks (auto:
    // the texture only when its renderer is accelerated for real; a GL renderer that
    // is a software rasteriser is not). Null, with the reason in `error`, when
    // there is no display SDL can use or the frame is too large for it.
    static std::unique_ptr<GameWindow> open(int width, int height, const std::string& title, std::string& error,
                                            PresentMode mode = PresentMode::Auto);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // The frame size (the run's --size), whatever the window was scaled to.
    int getFrameWidth() const { return _width; }
    int getFrameHeight() const { return _height; }
    // The window's size in the units of its mouse positions.
    Size getWindowSize() const;

    PresentPath getPresentPath() const { return _path; }
    // One line on the path taken and why ("the window's surface: the GL renderer ...").
    const std::string& describePresentPath() const { return _pathReason; }
    // Frames that reached the screen (each a surface update or a renderer present).
    std::uint64_t getPresentCount() const { return _presents; }

    // Shows `frame`, which must be of the frame size, stretched to the window; a
    // frame equal to the one shown hands the screen nothing.
    void present(const Renderer& frame);
    // Shows the last frame again, whole (a window uncovered, resized or restored).
    void refresh();
    // Shows `frame` and reads back the pixels the window shows: straight RGBA, rows
    // from the top, opaque. Null when the window's drawing surface is not of the frame
    // size (a scaled window: its pixels are no picture of the frame size).
    Image* presentAndRead(const Renderer& frame);

    bool pollEvent(SDL_Event& event) { return SDL_PollEvent(&event) != 0; }

private:
    // Rows [first, end) of the frame.
    struct RowRun {
        int first = 0;
        int end = 0;
    };

    GameWindow() = default;
    bool openSurface(std::string& error);
    bool openTexture(SDL_Renderer* renderer, std::string& error);
    // The rows of `frame` that differ from the frame shown, copied into it.
    std::vector<RowRun> takeChangedRows(const Renderer& frame);
    // Hands the shown frame's `runs` to the screen; `whole` hands every row.
    void show(const std::vector<RowRun>& runs, bool whole);
    void showOnSurface(const std::vector<RowRun>& runs, bool whole);
    void showOnTexture(const std::vector<RowRun>& runs, bool whole, bool andPresent);
    // Whether the window's pixels are the frame's, one for one.
    bool isExact() const;
    Image* readSurface() const;
    Image* readRenderer() const;

    SDL_Window* _window = nullptr;
    PresentPath _path = PresentPath::Surface;
    std::string _pathReason;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _texture = nullptr;
    // The surface that holds the whole shown frame; another one (a resize makes a
    // new surface) is filled whole before it shows anything.
    SDL_Surface* _filledSurface = nullptr;
    int _filledW = 0;
    int _filledH = 0;
    std::vector<std::uint32_t> _shown; // the frame shown, premultiplied 0xAARRGGBB
    bool _hasShown = false;
    std::uint64_t _presents = 0;
    int _width = 0;
    int _height = 0;
    bool _videoStarted = false;
};

} // namespace lark::player
