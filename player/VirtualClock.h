// The headless frame loop: virtual time in whole frames of 1/60 s, stepped only when
// a script asks. While the app is in the background the engine's loop is stopped:
// the player's clock still counts the frames waited, but the engine runs none, so
// its time (the `t` of logs and dumps) stands still, as on a device whose render
// loop is paused.
#pragma once

#include <functional>
#include <vector>

namespace lark {
class Director;
}

namespace lark::player {

class VirtualClock {
public:
    static constexpr int kFramesPerSecond = 60;
    // A frame's length as the engine's total time adds it: t of whole frames stays exact.
    static constexpr double kFrameInterval = 1.0 / kFramesPerSecond;

    explicit VirtualClock(Director& director) : _director(director) {}

    // Runs after every engine frame, in the order added (window presentation, stand-ins
    // of the platform side). Not run for frames the stopped loop skips.
    void addFrameHook(std::function<void()> hook) { _hooks.push_back(std::move(hook)); }

    // Runs after every frame, run or skipped: a window waits there for the wall clock
    // and takes its events. Answering false halts the clock for good (the window was
    // closed): no frame runs after it.
    void setPacer(std::function<bool()> pacer) { _pacer = std::move(pacer); }
    bool isHalted() const { return _halted; }

    // One frame: the engine's frame (when its loop runs), then the hooks, then the pacer.
    void step();
    void stepFrames(long long count);

    // Frames in `seconds`, to the nearest whole frame.
    static long long framesFor(double seconds);

    // Frames stepped since the start, run or skipped.
    long long getFrames() const { return _frames; }
    double getPlayerTime() const { return static_cast<double>(_frames) / kFramesPerSecond; }

private:
    Director& _director;
    std::vector<std::function<void()>> _hooks;
    std::function<bool()> _pacer;
    long long _frames = 0;
    bool _halted = false;
};

} // namespace lark::player
