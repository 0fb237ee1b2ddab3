// Frame stepping for the headless player.
#include "player/VirtualClock.h"

#include <cmath>

#include "engine/core/Director.h"

namespace lark::player {

void VirtualClock::step()
{
    if (_halted) {
        return;
    }
    ++_frames;
    if (_director.isAnimating()) {
        _director.mainLoop(kFrameInterval);
        for (std::size_t i = 0; i < _hooks.size(); ++i) {
            _hooks[i](); // by index: a hook may add another
        }
    }
    if (_pacer && !_pacer()) {
        _halted = true;
    }
}

void VirtualClock::stepFrames(long long count)
{
    for (long long i = 0; i < count && !_halted; ++i) {
        step();
    }
}

long long VirtualClock::framesFor(double seconds)
{
    return std::llround(seconds * kFramesPerSecond);
}

} // namespace lark::player
