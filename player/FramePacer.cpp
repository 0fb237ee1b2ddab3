// Deadline arithmetic of the window's frame loop.
#include "player/FramePacer.h"

namespace lark::player {

double FramePacer::sane(double interval)
{
    return interval > 0.0 && interval <= kMaxInterval ? interval : 1.0 / 60.0;
}

bool FramePacer::shouldPresent(double now, double interval)
{
    // The first frame has no schedule yet: it is on time by definition.
    const double due = _started ? _frameStart + 2.0 * sane(interval) : now;
    if (now <= due || _skipped >= kMaxSkippedPresents) {
        _skipped = 0;
        return true;
    }
    ++_skipped;
    return false;
}

double FramePacer::finishFrame(double now, double interval)
{
    const double step = sane(interval);
    if (!_started) {
        // The first frame counts as due when it ended.
        _started = true;
        _nextStart = now;
    }
    _nextStart += step;
    if (now - _nextStart > kMaxLagSeconds) {
        _nextStart = now;
    }
    _frameStart = _nextStart;
    return _nextStart > now ? _nextStart - now : 0.0;
}

} // namespace lark::player
