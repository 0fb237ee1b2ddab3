// SDL window of the player: the choice of present path, the rows that changed since
// the last frame shown, and read-back of the window's pixels for screenshots.
#include "player/GameWindow.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace lark::player {

namespace {

// Changed rows this close together go to the screen as one band: each band is one
// call into the display (an XShmPutImage on X11), and a few rows more cost less.
constexpr int kMergeGapRows = 16;
// Past this many bands, one band from the first changed row to the last.
constexpr std::size_t kMaxBands = 8;

constexpr unsigned kGlRenderer = 0x1F01; // GL_RENDERER

// The GL_RENDERER string of the context an SDL renderer made current, "" when the
// renderer is no GL one.
std::string glRendererName(const SDL_RendererInfo& info)
{
    if (std::strncmp(info.name, "opengl", 6) != 0 || SDL_GL_GetCurrentContext() == nullptr) {
        return {};
    }
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

// Mesa's rasterisers, and the other CPU implementations a GL driver may hand out.
bool isSoftwareRasteriser(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software", "swiftshader"}) {
        if (name.find(cpu) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Window surfaces whose pixels are the renderer's words as they stand (the top byte
// of RGB888 is unused).
bool takesFrameWords(Uint32 format)
{
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
}

} // namespace

// [SECTION] opening ------------------------------------------------------------------

std::unique_ptr<GameWindow> GameWindow::open(int width, int height, const std::string& title, std::string& error,
                                             PresentMode mode)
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
    // Left to itself SDL backs a window surface with a GL texture where GL exists,
    // which on a software GL stack costs more than everything else the player does.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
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

    const auto anyRenderer = [&window] {
        SDL_Renderer* renderer = SDL_CreateRenderer(window->_window, -1, 0);
        return renderer != nullptr ? renderer : SDL_CreateRenderer(window->_window, -1, SDL_RENDERER_SOFTWARE);
    };
    if (mode == PresentMode::Surface) {
        window->_pathReason = "the window's surface, as asked";
        return window->openSurface(error) ? std::move(window) : nullptr;
    }
    if (mode == PresentMode::Texture) {
        window->_pathReason = "a texture, as asked";
        return window->openTexture(anyRenderer(), error) ? std::move(window) : nullptr;
    }

    SDL_Renderer* renderer = SDL_CreateRenderer(window->_window, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info{};
    if (renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED)) {
        const std::string gl = glRendererName(info);
        if (!isSoftwareRasteriser(gl)) {
            window->_pathReason = std::string("a texture of the accelerated renderer ") + info.name +
                                  (gl.empty() ? "" : " (" + gl + ")");
            return window->openTexture(renderer, error) ? std::move(window) : nullptr;
        }
        window->_pathReason = "the window's surface: the " + std::string(info.name) + " renderer is " + gl +
                              ", a software rasteriser";
    } else {
        window->_pathReason = "the window's surface: no accelerated renderer";
    }
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
    }
    std::string surfaceError;
    if (window->openSurface(surfaceError)) {
        return window;
    }
    window->_pathReason = "a texture: " + surfaceError;
    return window->openTexture(anyRenderer(), error) ? std::move(window) : nullptr;
}

bool GameWindow::openSurface(std::string& error)
{
    if (SDL_GetWindowSurface(_window) == nullptr) {
        error = std::string("no surface for the window (") + SDL_GetError() + ")";
        return false;
    }
    _path = PresentPath::Surface;
    return true;
}

bool GameWindow::openTexture(SDL_Renderer* renderer, std::string& error)
{
    _renderer = renderer;
    if (_renderer == nullptr) {
        error = std::string("no renderer for the window (") + SDL_GetError() + ")";
        return false;
    }
    // The software renderer's premultiplied 0xAARRGGBB words, copied as they are: a
    // frame drawn over an opaque background is opaque, so nothing is blended.
    _texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, _width, _height);
    if (_texture == nullptr) {
        error = std::string("no frame texture of ") + std::to_string(_width) + " x " + std::to_string(_height) + " (" +
                SDL_GetError() + ")";
        return false;
    }
    SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_NONE);
    _path = PresentPath::Texture;
    return true;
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

// [SECTION] changed rows -------------------------------------------------------------

std::vector<GameWindow::RowRun> GameWindow::takeChangedRows(const Renderer& frame)
{
    LARK_ASSERT(frame.getWidth() == _width && frame.getHeight() == _height, "a frame of the window's size");
    const std::uint32_t* from = frame.getPixels();
    const std::size_t rowWords = static_cast<std::size_t>(_width);
    if (!_hasShown) {
        _shown.assign(from, from + rowWords * static_cast<std::size_t>(_height));
        _hasShown = true;
        return {RowRun{0, _height}};
    }
    std::vector<RowRun> runs;
    for (int y = 0; y < _height; ++y) {
        const std::size_t at = rowWords * static_cast<std::size_t>(y);
        if (std::memcmp(from + at, _shown.data() + at, rowWords * 4) == 0) {
            continue;
        }
        std::memcpy(_shown.data() + at, from + at, rowWords * 4);
        if (!runs.empty() && y - runs.back().end <= kMergeGapRows) {
            runs.back().end = y + 1;
        } else {
            runs.push_back(RowRun{y, y + 1});
        }
    }
    if (runs.size() > kMaxBands) {
        runs = {RowRun{runs.front().first, runs.back().end}};
    }
    return runs;
}

// [SECTION] presenting -------------------------------------------------------------------

void GameWindow::present(const Renderer& frame)
{
    const std::vector<RowRun> runs = takeChangedRows(frame);
    if (!runs.empty()) {
        show(runs, false);
    } else if (_path == PresentPath::Surface) {
        // Unchanged, but a resized window's new surface has not seen it yet.
        SDL_Surface* surface = SDL_GetWindowSurface(_window);
        if (surface != nullptr && (surface != _filledSurface || surface->w != _filledW || surface->h != _filledH)) {
            show(runs, true);
        }
    }
}

void GameWindow::refresh()
{
    if (_hasShown) {
        show({}, true);
    }
}

void GameWindow::show(const std::vector<RowRun>& runs, bool whole)
{
    if (_path == PresentPath::Surface) {
        showOnSurface(runs, whole);
    } else {
        showOnTexture(runs, whole, true);
    }
}

void GameWindow::showOnSurface(const std::vector<RowRun>& runs, bool whole)
{
    SDL_Surface* surface = SDL_GetWindowSurface(_window);
    if (surface == nullptr) {
        logf("window: no surface to show the frame on (%s)", SDL_GetError());
        return;
    }
    const bool fill = whole || surface != _filledSurface || surface->w != _filledW || surface->h != _filledH;
    const Uint32 format = surface->format->format;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        logf("window: cannot lock the window's surface (%s)", SDL_GetError());
        return;
    }
    bool shownWhole = true;
    if (surface->w == _width && surface->h == _height) {
        const std::vector<RowRun> all{RowRun{0, _height}};
        const std::vector<RowRun>& copy = fill ? all : runs;
        for (const RowRun& run : copy) {
            const std::uint32_t* from = _shown.data() + static_cast<std::size_t>(run.first) * _width;
            auto* to = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(run.first) * surface->pitch;
            const int rows = run.end - run.first;
            if (takesFrameWords(format)) {
                for (int y = 0; y < rows; ++y) {
                    std::memcpy(to + static_cast<std::ptrdiff_t>(y) * surface->pitch, from + static_cast<std::size_t>(y) * _width,
                                static_cast<std::size_t>(_width) * 4);
                }
            } else {
                SDL_ConvertPixels(_width, rows, SDL_PIXELFORMAT_ARGB8888, from, _width * 4, format, to, surface->pitch);
            }
        }
        shownWhole = fill;
    } else {
        // A scaled window: the whole frame, smoothed where the formats allow it.
        const bool words = takesFrameWords(format);
        SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(_shown.data(), _width, _height, 32, _width * 4,
                                                                words ? format : Uint32(SDL_PIXELFORMAT_ARGB8888));
        if (frame != nullptr) {
            SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
            if (!words || SDL_SoftStretchLinear(frame, nullptr, surface, nullptr) != 0) {
                SDL_BlitScaled(frame, nullptr, surface, nullptr);
            }
            SDL_FreeSurface(frame);
        }
    }
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
    int updated = 0;
    if (shownWhole) {
        updated = SDL_UpdateWindowSurface(_window);
    } else {
        std::vector<SDL_Rect> rects;
        for (const RowRun& run : runs) {
            rects.push_back(SDL_Rect{0, run.first, _width, run.end - run.first});
        }
        updated = SDL_UpdateWindowSurfaceRects(_window, rects.data(), static_cast<int>(rects.size()));
    }
    if (updated != 0) {
        logf("window: cannot show the frame (%s)", SDL_GetError());
        return;
    }
    _filledSurface = surface;
    _filledW = surface->w;
    _filledH = surface->h;
    ++_presents;
}

void GameWindow::showOnTexture(const std::vector<RowRun>& runs, bool whole, bool andPresent)
{
    const std::vector<RowRun> all{RowRun{0, _height}};
    // The texture keeps what it was given: only changed rows go up again.
    for (const RowRun& run : whole ? all : runs) {
        const SDL_Rect rows{0, run.first, _width, run.end - run.first};
        SDL_UpdateTexture(_texture, &rows, _shown.data() + static_cast<std::size_t>(run.first) * _width, _width * 4);
    }
    // The back buffer is undefined after each present: the whole frame is drawn.
    const bool exact = isExact();
    // Pixel for pixel when the window is of the frame size; smoothed when it was scaled.
    SDL_SetTextureScaleMode(_texture, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    SDL_RenderCopy(_renderer, _texture, nullptr, nullptr);
    if (andPresent) {
        SDL_RenderPresent(_renderer);
        ++_presents;
    }
}

bool GameWindow::isExact() const
{
    int w = 0;
    int h = 0;
    if (_path == PresentPath::Surface) {
        if (const SDL_Surface* surface = SDL_GetWindowSurface(_window)) {
            w = surface->w;
            h = surface->h;
        }
    } else {
        SDL_GetRendererOutputSize(_renderer, &w, &h);
    }
    return w == _width && h == _height;
}

// [SECTION] read-back ----------------------------------------------------------------------

Image* GameWindow::presentAndRead(const Renderer& frame)
{
    if (_path == PresentPath::Surface) {
        present(frame);
        return isExact() ? readSurface() : nullptr;
    }
    const std::vector<RowRun> runs = takeChangedRows(frame);
    showOnTexture(runs, false, false);
    // Read before the present: after it the back buffer's content is undefined.
    Image* image = isExact() ? readRenderer() : nullptr;
    SDL_RenderPresent(_renderer);
    ++_presents;
    return image;
}

namespace {

Image* opaqueImage(std::vector<std::uint8_t>& rgba, int width, int height)
{
    // The window has no transparency; a surface without alpha may read back 0.
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        rgba[i] = 255;
    }
    auto* image = new Image();
    if (!image->initWithRawData(rgba.data(), width, height)) {
        image->release();
        return nullptr;
    }
    return image;
}

} // namespace

Image* GameWindow::readSurface() const
{
    SDL_Surface* surface = SDL_GetWindowSurface(_window);
    if (surface == nullptr || surface->w != _width || surface->h != _height) {
        return nullptr;
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(_width) * _height * 4);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        logf("window: cannot read the window's pixels (%s)", SDL_GetError());
        return nullptr;
    }
    const int converted = SDL_ConvertPixels(_width, _height, surface->format->format, surface->pixels, surface->pitch,
                                            SDL_PIXELFORMAT_RGBA32, pixels.data(), _width * 4);
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
    if (converted != 0) {
        logf("window: cannot read the window's pixels (%s)", SDL_GetError());
        return nullptr;
    }
    return opaqueImage(pixels, _width, _height);
}

Image* GameWindow::readRenderer() const
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(_width) * _height * 4);
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), _width * 4) != 0) {
        logf("window: cannot read the window's pixels (%s)", SDL_GetError());
        return nullptr;
    }
    return opaqueImage(pixels, _width, _height);
}

} // namespace lark::player
