// Actions that run over a span of time. The first step after runAction already
// counts its frame time, so an action of d seconds ends in the frame in which d
// has passed (0.3 s at 60 fps: frame 18). Composites live in ActionComposite.h.
#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace lark {

class ActionInterval : public FiniteTimeAction {
public:
    // Done once the elapsed time reaches the duration; a zero-length action is done
    // on its first step.
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    // Advances the clock and calls update() with the progress clamped to 0..1; the
    // step that reaches the end always passes exactly 1.
    void step(float dt) override;
    ActionInterval* clone() const override = 0;

    float getElapsed() const { return static_cast<float>(_elapsed); }

protected:
    ActionInterval() = default;
    bool initWithDuration(float duration);

    // Double: a long action summed frame by frame in floats drifts off its boundary.
    double _elapsed = 0.0;
    bool _stepped = false;
};

// Waits; used as a spacer in sequences.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    void update(float) override {}
    DelayTime* clone() const override;
};

} // namespace lark
