// Easing: a wrapper that runs another timed action with its progress bent by a
// curve. The curves themselves are plain functions in lark::easing (0 maps to 0 and
// 1 to 1 exactly; back and elastic curves leave 0..1 on the way).
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"

namespace lark {

namespace easing {
// Declares the easing curves and a small class tree that applies them to timed actions. ActionEase
// owns the inner action and does the starting, stopping and forwarding; two middle classes add a
// stored rate or period; each leaf class joins one curve to that machinery through ease(). Callers
// go through create(), and the wrapper then runs like any other timed action, with the inner
// action's duration. A clone wraps a clone of the inner action with the same rate or period.
inline constexpr float kBackOvershoot = 1.70158f;

float quadraticPowerIn(float t, float rate);  // t^rate
float quadraticPowerOut(float t, float rate); // t^(1/rate)
// Both halves meet at 0.5 when t is 0.5, whatever the rate.
float quadraticPowerInOut(float t, float rate);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float elasticIn(float t, float period);
// 2^(-10t)·sin((t − p/4)·2π/p) + 1
float elasticOut(float t, float period);
} // namespace easing

// Has a clock of its own, so the inner action must not also be run by itself: both would write to
// the same start values and node.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    // Passes on whatever ease() returns. A new curve must map 1 to exactly 1, or the inner action
    // ends short of its final value.
    void update(float time) override;
    ActionInterval* getInnerAction() const { return _inner.get(); }

    // The curve, for progress t in 0..1.
    virtual float ease(float t) const = 0;

protected:
    // Returns false for a null or RepeatForever action and leaves the inner action unset.
    bool initWithAction(ActionInterval* action);

    RefPtr<ActionInterval> _inner;
};

// Eases whose curve has a rate (the power of t).
class EaseRateAction : public ActionEase {
public:
    float getRate() const { return _rate; }

protected:
    // Hides the one-argument version in ActionEase, so a subclass cannot leave out the rate by
    // accident.
    bool initWithAction(ActionInterval* action, float rate);

    // The default lasts only until initWithAction() stores the caller's rate.
    float _rate = 2.0f;
};

// Elastic eases with their period.
class EaseElastic : public ActionEase {
public:
    float getPeriod() const { return _period; }

protected:
    bool initWithAction(ActionInterval* action, float period);

    // Kept above 0 by initWithAction(), because the elastic curves divide by it.
    float _period = 0.3f;
};

// [SECTION] power curves

class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate) { return initWithAction(action, rate); }
    float ease(float t) const override;
    EaseIn* clone() const override;
};

// With a rate above 1 this starts fast and slows down; a rate below 1 turns that round, as it does
// for EaseIn.
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate) { return initWithAction(action, rate); }
    float ease(float t) const override;
    EaseOut* clone() const override;
};

class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate) { return initWithAction(action, rate); }
    float ease(float t) const override;
    EaseInOut* clone() const override;
};

// [SECTION] sine curves

class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }
    float ease(float t) const override;
    EaseSineIn* clone() const override;
};

// Fast at first, then slowing: half time gives about 0.71, where EaseSineIn gives about 0.29.
class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }
    float ease(float t) const override;
    EaseSineOut* clone() const override;
};

// Slow at both ends: a quarter of the time gives about 0.15, and half gives 0.5.
class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }
    float ease(float t) const override;
    EaseSineInOut* clone() const override;
};

// [SECTION] back curves: pull back before going (in) or overshoot before settling (out)

class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }
    float ease(float t) const override;
    EaseBackIn* clone() const override;
};

class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }
    float ease(float t) const override;
    EaseBackOut* clone() const override;
};

// Dips below 0 in the first half and rises above 1 in the second, so the inner action must cope
// with progress on both sides of the range.
class EaseBackInOut : public ActionEase {
public:
    static EaseBackInOut* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }
    float ease(float t) const override;
    EaseBackInOut* clone() const override;
};

// [SECTION] elastic curves

class EaseElasticIn : public EaseElastic {
public:
    // Only create() has a default period; init() must be given one.
    static EaseElasticIn* create(ActionInterval* action, float period = 0.3f);
    bool init(ActionInterval* action, float period) { return initWithAction(action, period); }
    float ease(float t) const override;
    EaseElasticIn* clone() const override;
};

// Swings around the end value with shrinking swings, while EaseElasticIn swings around the start
// value with growing ones.
class EaseElasticOut : public EaseElastic {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    bool init(ActionInterval* action, float period) { return initWithAction(action, period); }
    float ease(float t) const override;
    EaseElasticOut* clone() const override;
};

} // namespace lark
