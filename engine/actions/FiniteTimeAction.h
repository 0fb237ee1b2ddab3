// Actions with a known length: the common base of timed (interval) and one-shot
// (instant) actions. Also holds the time tolerance every action boundary uses, so
// that float frame times summed up still land a boundary in the frame it belongs to.
#pragma once

#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

namespace lark {

// A boundary counts as reached when the elapsed time is within this of it: 18 frames
// of 1/60 s summed in floats may come out a hair short of 0.3 s.
inline constexpr double kActionTimeEpsilon = 1e-4;

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration > 0.0f ? duration : 0.0f; }

    void startWithTarget(Node* target) override;
    void stop() override;

    FiniteTimeAction* clone() const override = 0;

protected:
    FiniteTimeAction() = default;

    // Composites call into steps that run user code (callbacks stop, restart or remove
    // the node); this serial changes on every start and stop, so a composite can tell
    // that it was stopped or restarted underneath and must not touch its state further.
    std::uint32_t getRunSerial() const { return _runSerial; }

    float _duration = 0.0f;

private:
    std::uint32_t _runSerial = 0;
};

// Starts a composite's step on `target`. One object put into two composites that
// run at the same time would have its first run reset by the second start; a step
// still running elsewhere is therefore swapped for a fresh copy first.
template <typename T>
T* startStep(RefPtr<T>& step, Node* target)
{
    if (step->getTarget() != nullptr) {
        step = RefPtr<T>(step->clone());
    }
    step->startWithTarget(target);
    return step.get();
}

} // namespace lark
