// The easing curves and the wrappers that apply them.
#include "engine/actions/ActionEase.h"

#include <cmath>

#include "engine/actions/ActionComposite.h"
#include "engine/base/Assert.h"

namespace lark {

namespace easing {

namespace {
// Bends the progress of a timed action. On each step the inherited clock turns elapsed time into
// progress and calls ActionEase::update(), which runs it through the virtual ease() and hands the
// result to the inner action's update(). The concrete classes only pick a curve from the easing
// namespace and supply its rate or period. initWithAction() must have succeeded before start, stop
// or update, since those three rely on the inner action. The curves are pure functions and share
// no state.
constexpr float kPi = 3.14159265358979323846f;

// Rounding would leave sin/cos curves a hair off their ends; the ends are exact.
bool atEnd(float t, float& out)
{
    // Exact comparison is enough because the step that finishes a timed action passes exactly 1.
    // The out value is written only on a true return, so callers read it only then.
    if (t == 0.0f || t == 1.0f) {
        out = t;
        return true;
    }
    return false;
}
} // namespace

float quadraticPowerIn(float t, float rate)
{
    float end;
    return atEnd(t, end) ? end : std::pow(t, rate);
}

float quadraticPowerOut(float t, float rate)
{
    float end;
    // The inverse of quadraticPowerIn for the same rate, not its mirror image: with rate 2, 0.25
    // gives 0.5 and 0.5 gives about 0.707.
    return atEnd(t, end) ? end : std::pow(t, 1.0f / rate);
}

float quadraticPowerInOut(float t, float rate)
{
    float end;
    if (atEnd(t, end)) {
        return end;
    }
    // Doubling lets each half use a whole power curve: with rate 2, t = 0.25 becomes 0.5 and gives
    // 0.125, while t = 0.75 becomes 1.5 and gives 1 - 0.5 * 0.25 = 0.875.
    t *= 2.0f;
    if (t < 1.0f) {
        return 0.5f * std::pow(t, rate);
    }
    return 1.0f - 0.5f * std::pow(2.0f - t, rate);
}

float sineIn(float t)
{
    float end;
    return atEnd(t, end) ? end : 1.0f - std::cos(t * kPi / 2.0f);
}

float sineOut(float t)
{
    float end;
    return atEnd(t, end) ? end : std::sin(t * kPi / 2.0f);
}

float sineInOut(float t)
{
    float end;
    return atEnd(t, end) ? end : -0.5f * (std::cos(kPi * t) - 1.0f);
}

float backIn(float t)
{
    float end;
    if (atEnd(t, end)) {
        return end;
    }
    const float s = kBackOvershoot;
    // The bracket is negative until t passes s / (s + 1), about 0.63, so progress first drops
    // below 0: t = 0.5 gives about -0.088.
    return t * t * ((s + 1.0f) * t - s);
}

float backOut(float t)
{
    float end;
    if (atEnd(t, end)) {
        return end;
    }
    const float s = kBackOvershoot;
    // Moving t to -1..0 turns the backIn curve round, so it passes 1 before it settles: t = 0.5
    // gives about 1.088.
    t -= 1.0f;
    return t * t * ((s + 1.0f) * t + s) + 1.0f;
}

float backInOut(float t)
{
    float end;
    if (atEnd(t, end)) {
        return end;
    }
    // Both halves are divided by 2, which shrinks the swing; the larger s, about 2.59, makes up
    // for it, and t = 0.25 gives about -0.1.
    const float s = kBackOvershoot * 1.525f;
    t *= 2.0f;
    if (t < 1.0f) {
        return t * t * ((s + 1.0f) * t - s) / 2.0f;
    }
    t -= 2.0f;
    return t * t * ((s + 1.0f) * t + s) / 2.0f + 1.0f;
}

float elasticIn(float t, float period)
{
    float end;
    if (atEnd(t, end)) {
        return end;
    }
    t -= 1.0f;
    return -std::pow(2.0f, 10.0f * t) * std::sin((t - period / 4.0f) * kPi * 2.0f / period);
}

float elasticOut(float t, float period)
{
    float end;
    if (atEnd(t, end)) {
        return end;
    }
    // At t = 1 with period 0.3 this formula alone gives about 1.0005, so the end test above
    // removes a real leftover swing, not just rounding.
    return std::pow(2.0f, -10.0f * t) * std::sin((t - period / 4.0f) * kPi * 2.0f / period) + 1.0f;
}

} // namespace easing

// [SECTION] wrappers -----------------------------------------------------------------

bool ActionEase::initWithAction(ActionInterval* action)
{
    LARK_ASSERT(action != nullptr, "ease of nothing");
    if (action == nullptr) {
        return false;
    }
    // RepeatForever has an empty update(), and update() is all an ease drives its inner action
    // with, so easing one would show nothing.
    const bool endless = dynamic_cast<RepeatForever*>(action) != nullptr;
    LARK_ASSERT(!endless, "an endless action has no progress to ease");
    if (endless) {
        return false;
    }
    _inner = RefPtr<ActionInterval>(action);
    // The inner duration is read once, here; from then on the wrapper's own clock decides when
    // both are done.
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    startStep(_inner, target);
}

void ActionEase::stop()
{
    // Passing the stop on lets an inner action undo its temporary changes: a Blink cut short puts
    // the node's visibility back.
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float time)
{
    // The inner action gets update() and not step(), so its own clock does not advance. With
    // EaseIn at rate 2, half time passes 0.25.
    _inner->update(ease(time));
}

bool EaseRateAction::initWithAction(ActionInterval* action, float rate)
{
    // A rate of 1 leaves progress unchanged in all three power curves.
    _rate = rate;
    return ActionEase::initWithAction(action);
}

// Zero and negative periods both become 0.3, and getPeriod() and clones then report that value,
// not the one passed in.
bool EaseElastic::initWithAction(ActionInterval* action, float period)
{
    // A zero period would divide by zero inside the curve.
    _period = period > 0.0f ? period : 0.3f;
    return ActionEase::initWithAction(action);
}

// [SECTION] the eases ----------------------------------------------------------------

EaseIn* EaseIn::create(ActionInterval* action, float rate) { return createAndInit<EaseIn>(action, rate); }
float EaseIn::ease(float t) const { return easing::quadraticPowerIn(t, _rate); }
// The inner action is cloned, not shared, because it keeps its own target and start values; two
// eases running on one object would overwrite them.
EaseIn* EaseIn::clone() const { return create(_inner->clone(), _rate); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) { return createAndInit<EaseOut>(action, rate); }
float EaseOut::ease(float t) const { return easing::quadraticPowerOut(t, _rate); }
EaseOut* EaseOut::clone() const { return create(_inner->clone(), _rate); }

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) { return createAndInit<EaseInOut>(action, rate); }
float EaseInOut::ease(float t) const { return easing::quadraticPowerInOut(t, _rate); }
EaseInOut* EaseInOut::clone() const { return create(_inner->clone(), _rate); }

EaseSineIn* EaseSineIn::create(ActionInterval* action) { return createAndInit<EaseSineIn>(action); }
float EaseSineIn::ease(float t) const { return easing::sineIn(t); }
EaseSineIn* EaseSineIn::clone() const { return create(_inner->clone()); }

EaseSineOut* EaseSineOut::create(ActionInterval* action) { return createAndInit<EaseSineOut>(action); }
float EaseSineOut::ease(float t) const { return easing::sineOut(t); }
EaseSineOut* EaseSineOut::clone() const { return create(_inner->clone()); }

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) { return createAndInit<EaseSineInOut>(action); }
float EaseSineInOut::ease(float t) const { return easing::sineInOut(t); }
EaseSineInOut* EaseSineInOut::clone() const { return create(_inner->clone()); }

EaseBackIn* EaseBackIn::create(ActionInterval* action) { return createAndInit<EaseBackIn>(action); }
float EaseBackIn::ease(float t) const { return easing::backIn(t); }
EaseBackIn* EaseBackIn::clone() const { return create(_inner->clone()); }

EaseBackOut* EaseBackOut::create(ActionInterval* action) { return createAndInit<EaseBackOut>(action); }
float EaseBackOut::ease(float t) const { return easing::backOut(t); }
EaseBackOut* EaseBackOut::clone() const { return create(_inner->clone()); }

EaseBackInOut* EaseBackInOut::create(ActionInterval* action) { return createAndInit<EaseBackInOut>(action); }
float EaseBackInOut::ease(float t) const { return easing::backInOut(t); }
EaseBackInOut* EaseBackInOut::clone() const { return create(_inner->clone()); }

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period)
{
    return createAndInit<EaseElasticIn>(action, period);
}
float EaseElasticIn::ease(float t) const { return easing::elasticIn(t, _period); }
EaseElasticIn* EaseElasticIn::clone() const { return create(_inner->clone(), _period); }

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period)
{
    return createAndInit<EaseElasticOut>(action, period);
}
float EaseElasticOut::ease(float t) const { return easing::elasticOut(t, _period); }
EaseElasticOut* EaseElasticOut::clone() const { return create(_inner->clone(), _period); }

} // namespace lark
