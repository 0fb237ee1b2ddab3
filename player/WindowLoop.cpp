// Frame pacing, presentation and event intake of the windowed player.
#include "player/WindowLoop.h"

#include <thread>

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "player/Driver.h"
#include "player/GameWindow.h"

namespace lark::player {

namespace {

// A day of frames, as for `frames`.
constexpr long long kMaxPlayFrames = 86400LL * 60;

} // namespace

WindowLoop::WindowLoop(Driver& driver, GameWindow& window)
    : _driver(driver),
      _window(window),
      _composer(Size(static_cast<float>(driver.options().width), static_cast<float>(driver.options().height)),
                driver.options().bannerHeight),
      _frame(window.getFrameWidth(), window.getFrameHeight()),
      _input(_composer.getWorldSize(), window.getWindowSize(),
             WindowInputHandlers{[this] { return enterBackground(); }, [this] { enterForeground(); },
                                 [this] { _closed = true; },
                                 [this](const std::string& line) {
                                     if (_record) {
                                         _record(line);
                                     }
                                 }}),
      _epoch(std::chrono::steady_clock::now())
{
    // Added last of the frame hooks, so that the window shows the frame after every
    // other per-frame job has had its say.
    driver.addFrameHook([this] { presentFrame(); });
    driver.clock().setPacer([this] { return pace(); });
    driver.registerCommand("play", "play [N]", [this](ArgReader& args) -> CommandAction {
        // Without N, until the window closes or the game quits.
        const long long frames = args.optionalInteger("N", 1, kMaxPlayFrames, 0);
        return [this, frames](Driver& d) { play(d, frames); };
    });
}

double WindowLoop::now() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _epoch).count();
}

double WindowLoop::interval() const
{
    return Director::getInstance()->getAnimationInterval();
}

void WindowLoop::presentFrame()
{
    if (!_pacer.shouldPresent(now(), interval())) {
        return; // behind the clock: this frame is caught up unseen
    }
    _composer.compose(_frame, _driver.runningScene());
    _composed = true;
    _window.present(_frame);
}

bool WindowLoop::pace()
{
    const double wait = _pacer.finishFrame(now(), interval());
    if (wait > 0.0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    takeEvents();
    // A closed window or a game that quit (its exit button) runs no further frame:
    // the rest of the script line passes without time, and the script ends after it.
    if (_closed) {
        _driver.requestQuit();
    }
    return !_closed && !_driver.isQuitRequested();
}

void WindowLoop::takeEvents()
{
    bool exposed = false;
    SDL_Event event;
    while (_window.pollEvent(event)) {
        if (event.type == SDL_WINDOWEVENT &&
            (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
            exposed = true;
        }
        _input.handleEvent(event);
    }
    // A window uncovered or resized would stay blank until the frame changes (never,
    // while the loop is stopped in the background): the last frame is shown again.
    if (exposed && _composed) {
        _window.refresh();
    }
}

bool WindowLoop::enterBackground()
{
    if (!_driver.isLaunched() || _driver.isInBackground()) {
        return false;
    }
    if (_record) {
        _record("background");
    }
    _driver.setInBackground(true);
    _driver.application()->applicationDidEnterBackground();
    return true;
}

void WindowLoop::enterForeground()
{
    if (!_driver.isLaunched() || !_driver.isInBackground()) {
        return;
    }
    if (_record) {
        _record("foreground");
    }
    _driver.setInBackground(false);
    _driver.application()->applicationWillEnterForeground();
}

void WindowLoop::play(Driver& driver, long long frames)
{
    _input.setPersonPlays(true);
    for (long long i = 0; (frames == 0 || i < frames) && !driver.clock().isHalted(); ++i) {
        driver.advanceFrames(1);
    }
    _input.setPersonPlays(false);
}

Image* WindowLoop::captureShown()
{
    _composer.compose(_frame, _driver.runningScene());
    _composed = true;
    if (Image* shown = _window.presentAndRead(_frame)) {
        return shown;
    }
    // A scaled window holds no picture of the frame's size; the frame it stretched is
    // what it shows.
    log("window: the window is scaled; the screenshot is the frame it stretches");
    return _frame.newImage();
}

void registerHeadlessPlayCommand(Driver& driver)
{
    driver.registerCommand("play", "play [N]", [](ArgReader& args) -> CommandAction {
        args.optionalInteger("N", 1, kMaxPlayFrames, 0);
        return [](Driver&) { throw CommandFailed("play needs a window, and this run is headless"); };
    });
}

} // namespace lark::player
