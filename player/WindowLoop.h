// The player's real-time mode: the driver's frames paced to the wall clock at the
// director's frame interval, each shown in the window, and the window's events taken
// between frames. A script runs against this loop as it would headless (the same
// frames, so the same pictures), only in real time; `play` hands the window to the
// person until it closes. Independent of which application the driver launches.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "engine/render/Renderer.h"
#include "player/FrameComposer.h"
#include "player/FramePacer.h"
#include "player/WindowInput.h"

namespace lark {
class Image;
}

namespace lark::player {

class Driver;
class GameWindow;

class WindowLoop {
public:
    // Installs itself on `driver` (a frame hook, the clock's pacer and the `play`
    // command); both must outlive every run of the driver.
    WindowLoop(Driver& driver, GameWindow& window);
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    // The current frame, composed and shown, as the window shows it; the caller
    // releases it. Null (with a log line) when no picture can be made.
    Image* captureShown();

    bool isClosed() const { return _closed; }
    // Told of everything the person does to the game, as the script line that does the
    // same: touches, the back key, the app sent to the background and back.
    void setRecorder(std::function<void(const std::string& line)> record) { _record = std::move(record); }
    WindowInput& input() { return _input; }

private:
    double now() const;
    double interval() const;
    void presentFrame();
    bool pace();
    void takeEvents();
    bool enterBackground();
    void enterForeground();
    // N frames (0: until the window closes or the game quits).
    void play(Driver& driver, long long frames);

    Driver& _driver;
    GameWindow& _window;
    FrameComposer _composer;
    Renderer _frame;
    FramePacer _pacer;
    WindowInput _input;
    std::chrono::steady_clock::time_point _epoch;
    std::function<void(const std::string& line)> _record;
    bool _closed = false;
    bool _composed = false;
};

// Registers `play` (the person plays in the window until it closes or the game quits)
// for a run without a window, where it cannot act.
void registerHeadlessPlayCommand(Driver& driver);

} // namespace lark::player
