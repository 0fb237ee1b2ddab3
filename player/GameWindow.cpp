// SDL window, renderer and frame texture of the player; read-back for screenshots.
#include "player/GameWindow.h"

#include <cstdint>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace lark::player {

std::unique_ptr<GameWindow> GameWindow::open(int width, int height, const std::string& title, std::string& error)
{
    std::unique_ptr<GameWindow> window(new GameWindow());
    window->_width = width;
    window->_height = height;
    // Refused before SDL or the frame allocate: a window as large as the command line
    // allows would need gigabytes, and no screenshot of it could be written.
    const std::int64_t pixels = static_cast<std::int64_t>(width) * height;
    if (width > Image::kMaxDimension || height > Image::kMaxDimension || pixels > Image::kMaxPixels) {
        error = "a window of " + std::to_string(width) + " x " + std::to_string(height) + " is too large";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video (") + SDL_GetError() + ")";
        return nullptr;
    }
    window->_videoStarted = true;
    // The loop paces itself to the frame interval; waiting for the screen as well
    // would halve the rate whenever a frame just misses a refresh.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    window->_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                       SDL_WINDOW_SHOWN);
    if (window->_window == nullptr) {
        error = std::string("no window (") + SDL_GetError() + ")";
        return nullptr;
    }
    window->_renderer = SDL_CreateRenderer(window->_window, -1, 0);
    if (window->_renderer == nullptr) {
        window->_renderer = SDL_CreateRenderer(window->_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (window->_renderer == nullptr) {
        error = std::string("no renderer for the window (") + SDL_GetError() + ")";
        return nullptr;
    }
    // The software renderer's premultiplied 0xAARRGGBB words, copied as they are: a
    // frame drawn over an opaque background is opaque, so nothing is blended.
    window->_texture =
        SDL_CreateTexture(window->_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (window->_texture == nullptr) {
        error = std::string("no frame texture of ") + std::to_string(width) + " x " + std::to_string(height) + " (" +
                SDL_GetError() + ")";
        return nullptr;
    }
    SDL_SetTextureBlendMode(window->_texture, SDL_BLENDMODE_NONE);
    return window;
}

GameWindow::~GameWindow()
{
    if (_texture != nullptr) {
        SDL_DestroyTexture(_texture);
    }
    if (_renderer != nullptr) {
        SDL_DestroyRenderer(_renderer);
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
    }
    if (_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

Size GameWindow::getWindowSize() const
{
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

bool GameWindow::draw(const Renderer& frame)
{
    LARK_ASSERT(frame.getWidth() == _width && frame.getHeight() == _height, "a frame of the window's size");
    SDL_UpdateTexture(_texture, nullptr, frame.getPixels(), _width * 4);
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(_renderer, &outW, &outH);
    const bool exact = outW == _width && outH == _height;
    // Pixel for pixel when the window is of the frame size; smoothed when it was scaled.
    SDL_SetTextureScaleMode(_texture, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    SDL_RenderCopy(_renderer, _texture, nullptr, nullptr);
    return exact;
}

void GameWindow::present(const Renderer& frame)
{
    draw(frame);
    SDL_RenderPresent(_renderer);
}

Image* GameWindow::presentAndRead(const Renderer& frame)
{
    const bool exact = draw(frame);
    Image* image = nullptr;
    if (exact) {
        // Read before the present: after it the back buffer's content is undefined.
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(_width) * _height * 4);
        if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), _width * 4) == 0) {
            // The window has no transparency; a surface without alpha may read back 0.
            for (std::size_t i = 3; i < pixels.size(); i += 4) {
                pixels[i] = 255;
            }
            image = new Image();
            if (!image->initWithRawData(pixels.data(), _width, _height)) {
                image->release();
                image = nullptr;
            }
        } else {
            logf("window: cannot read the window's pixels (%s)", SDL_GetError());
        }
    }
    SDL_RenderPresent(_renderer);
    return image;
}

} // namespace lark::player
