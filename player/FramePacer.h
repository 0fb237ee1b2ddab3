// The window's schedule of frames against the wall clock: each engine frame is one
// animation interval of game time, and frames start one interval apart in real time.
// A frame that ends late is caught up by starting the next at once and leaving
// presentation out; a long stall (a slow load, a debugger) is forgotten rather than
// raced through. Pure arithmetic on the seconds it is handed, so tests need no clock.
#pragma once

namespace lark::player {

class FramePacer {
public:
    // Further behind than this, the lost time is dropped: the game slows down once
    // instead of running a burst of frames unseen.
    static constexpr double kMaxLagSeconds = 0.25;
    // Frames in a row that may go unpresented while catching up, so that a machine too
    // slow for the interval still shows a picture now and then.
    static constexpr int kMaxSkippedPresents = 4;
    // Intervals outside (0, kMaxInterval] are taken as 1/60 s.
    static constexpr double kMaxInterval = 1.0;

    // Whether the frame that just ran, at `now`, is to be shown: not when it ended
    // more than one interval after its time was up.
    bool shouldPresent(double now, double interval);
    // The frame is over at `now`: moves the schedule on and answers how long to wait
    // before the next frame starts (0 when it is due already).
    double finishFrame(double now, double interval);

    // When the next frame is due; before the first frame, the first finishFrame sets it.
    double getNextStart() const { return _nextStart; }

private:
    static double sane(double interval);

    bool _started = false;
    double _frameStart = 0.0; // when the frame that is running was due
    double _nextStart = 0.0;
    int _skipped = 0;
};

} // namespace lark::player
