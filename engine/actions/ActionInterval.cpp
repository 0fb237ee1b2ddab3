// The clock of timed actions.
#include "engine/actions/ActionInterval.h"

#include <algorithm>

namespace lark {

bool ActionInterval::initWithDuration(float duration)
{
    setDuration(duration);
    return true;
}

bool ActionInterval::isDone() const
{
    return _stepped && (_duration <= 0.0f || _elapsed + kActionTimeEpsilon >= _duration);
}

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0;
    _stepped = false;
}

void ActionInterval::step(float dt)
{
    _stepped = true;
    _elapsed += dt;
    if (isDone()) {
        update(1.0f);
        return;
    }
    // A composite may hand over a hair of negative leftover: stay at the start.
    const double progress = std::clamp(_elapsed / _duration, 0.0, 1.0);
    update(static_cast<float>(progress));
}

DelayTime* DelayTime::create(float duration)
{
    return createAndInit<DelayTime>(duration);
}

DelayTime* DelayTime::clone() const
{
    return create(_duration);
}

} // namespace lark
