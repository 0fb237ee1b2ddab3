// Sequences, spawns, repeats and targeted actions. Every call into a step can run
// user code; after each one the composite checks its run serial and leaves at once
// if it was stopped or restarted meanwhile.
#include "engine/actions/ActionComposite.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Assert.h"

namespace lark {

namespace {

// Steps that never end cannot sit inside something that must.
bool acceptStep(FiniteTimeAction* action)
{
    // Null entries are refused without an assertion, so a list with gaps in it still builds from
    // the steps that remain.
    if (action == nullptr) {
        return false;
    }
    // Only the step's own type is tested. Sequences, spawns, repeats and targeted actions all pass
    // their steps through here when they are built, so none of them can hide an endless step
    // deeper down.
    const bool endless = dynamic_cast<RepeatForever*>(action) != nullptr;
    LARK_ASSERT(!endless, "an endless action cannot be a step of a sequence, spawn or repeat");
    return !endless;
}

// Copies each step, because a step carries its own run state such as its target, and two
// composites sharing one would disturb each other. The returned pointers are raw; the composite
// built from them takes its references in init.
std::vector<FiniteTimeAction*> clonedSteps(const std::vector<RefPtr<FiniteTimeAction>>& steps)
{
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(steps.size());
    for (const auto& step : steps) {
        copies.push_back(step->clone());
    }
    return copies;
}

} // namespace

// [SECTION] sequence -----------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions)
{
    return createAndInit<Sequence>(actions);
}

// Keeps the accepted steps in order and records in _ends the running total at which each one
// finishes. Steps of 0.5 s and 1.5 s give ends of 0.5 and 2.0 and a duration of 2.0. Skipped steps
// enter neither list, so the indices of _actions and _ends stay matched.
bool Sequence::init(const std::vector<FiniteTimeAction*>& actions)
{
    double total = 0.0;
    for (FiniteTimeAction* action : actions) {
        if (!acceptStep(action)) {
            continue;
        }
        _actions.emplace_back(action);
        total += action->getDuration();
        _ends.push_back(total);
    }
    return initWithDuration(static_cast<float>(total));
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
    if (!_actions.empty()) {
        // Started now, so that a by-action measures from where the node is at runAction.
        _currentStarted = true;
        startStep(_actions[0], target);
    }
}

// Only the step in progress needs stopping: earlier ones were stopped as they finished and later
// ones never started. The flag is cleared before the call, so a nested stop does not reach the
// step twice.
void Sequence::stop()
{
    if (_currentStarted && _current < _actions.size()) {
        _currentStarted = false;
        _actions[_current]->stop();
    }
    ActionInterval::stop();
}

// Turns overall progress into seconds, finishes every step whose end has been passed, then gives
// the first unfinished one its own share. With steps of 0.5 s and 1.5 s, progress 0.5 is 1.0 s:
// the first step is completed and the second gets (1.0 - 0.5) / 1.5, about 0.33. The index only
// moves forward, so falling progress never reopens a finished step.
void Sequence::update(float time)
{
    const std::uint32_t serial = getRunSerial();
    const bool atEnd = time >= 1.0f;
    const double now = static_cast<double>(time) * _duration;
    while (_current < _actions.size()) {
        if (!_currentStarted) {
            _currentStarted = true;
            startStep(_actions[_current], _target);
        }
        FiniteTimeAction* step = _actions[_current].get();
        const double end = _ends[_current];
        const double length = step->getDuration();
        // A zero-length step is due as soon as it is reached, even while an ease that
        // pulls back holds the progress below its start.
        if (atEnd || length <= 0.0 || now + kActionTimeEpsilon >= end) {
            // A step passed over within one long frame still receives its final value, and an
            // instant action does its work in this call.
            step->update(1.0f);
            if (serial != getRunSerial()) {
                return;
            }
            // The sequence moves on before calling stop, so that if user code stops the whole
            // sequence from there, this step is no longer the current one and is not stopped
            // again.
            _currentStarted = false;
            ++_current;
            step->stop();
            if (serial != getRunSerial()) {
                return;
            }
            continue;
        }
        // The clamp holds the step at its start while the overall progress lies before it, as an
        // ease that pulls back can cause.
        const double local = std::clamp((now - (end - length)) / length, 0.0, 1.0);
        step->update(static_cast<float>(local));
        return;
    }
}

Sequence* Sequence::clone() const
{
    return create(clonedSteps(_actions));
}

// [SECTION] spawn --------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions)
{
    return createAndInit<Spawn>(actions);
}

// The steps run side by side, so the longest one sets the duration. The flags in _finished are
// sized after refused steps are dropped, one for each kept step.
bool Spawn::init(const std::vector<FiniteTimeAction*>& actions)
{
    float longest = 0.0f;
    for (FiniteTimeAction* action : actions) {
        if (!acceptStep(action)) {
            continue;
        }
        // One object cannot run twice at once: a repeated step gets its own copy.
        const bool seen = std::any_of(_actions.begin(), _actions.end(),
                                      [&](const RefPtr<FiniteTimeAction>& a) { return a.get() == action; });
        _actions.emplace_back(seen ? action->clone() : action);
        longest = std::max(longest, action->getDuration());
    }
    _finished.assign(_actions.size(), 0);
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    std::fill(_finished.begin(), _finished.end(), 0);
    for (auto& action : _actions) {
        startStep(action, target);
    }
}

// Steps that ended early were stopped in update, so only the unfinished ones are stopped here.
// Each flag is set before the call to keep a nested stop from repeating it.
void Spawn::stop()
{
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (!_finished[i]) {
            _finished[i] = 1;
            _actions[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float time)
{
    const std::uint32_t serial = getRunSerial();
    const bool atEnd = time >= 1.0f;
    const double now = static_cast<double>(time) * _duration;
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (_finished[i]) {
            continue;
        }
        FiniteTimeAction* step = _actions[i].get();
        const double length = step->getDuration();
        if (atEnd || length <= 0.0 || now + kActionTimeEpsilon >= length) {
            step->update(1.0f);
            if (serial != getRunSerial()) {
                return;
            }
            // Set only after the serial check: if the update restarted the spawn, this write would
            // mark a step of the new run as finished and it would never play.
            _finished[i] = 1;
            step->stop();
        } else {
            step->update(static_cast<float>(std::clamp(now / length, 0.0, 1.0)));
        }
        if (serial != getRunSerial()) {
            return;
        }
    }
}

Spawn* Spawn::clone() const
{
    return create(clonedSteps(_actions));
}

// [SECTION] repeat -------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times)
{
    LARK_ASSERT(action != nullptr, "Repeat of nothing");
    if (action == nullptr) {
        return nullptr;
    }
    return createAndInit<Repeat>(action, times);
}

// The duration covers all passes, so zero times gives a zero-length action that never starts its
// inner step.
bool Repeat::init(FiniteTimeAction* action, unsigned times)
{
    if (!acceptStep(action)) {
        return false;
    }
    _inner = RefPtr<FiniteTimeAction>(action);
    _times = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _completed = 0;
    _innerRunning = false;
    if (_times > 0) {
        _innerRunning = true;
        startStep(_inner, target);
    }
}

void Repeat::stop()
{
    if (_innerRunning) {
        _innerRunning = false;
        _inner->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float time)
{
    const std::uint32_t serial = getRunSerial();
    const double pass = _inner->getDuration();
    const bool atEnd = time >= 1.0f;
    const double now = static_cast<double>(time) * _duration;
    while (_completed < _times) {
        if (!_innerRunning) {
            _innerRunning = true;
            startStep(_inner, _target);
        }
        const double passEnd = pass * (_completed + 1);
        if (atEnd || pass <= 0.0 || now + kActionTimeEpsilon >= passEnd) {
            _inner->update(1.0f);
            if (serial != getRunSerial()) {
                return;
            }
            // As in the sequence, the pass is counted and marked as not running before stop is
            // called, so a nested stop leaves it alone.
            _innerRunning = false;
            ++_completed;
            _inner->stop();
            if (serial != getRunSerial()) {
                return;
            }
            continue;
        }
        const double local = std::clamp((now - pass * _completed) / pass, 0.0, 1.0);
        _inner->update(static_cast<float>(local));
        return;
    }
}

Repeat* Repeat::clone() const
{
    return create(_inner->clone(), _times);
}

// [SECTION] repeat forever -----------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    LARK_ASSERT(action != nullptr, "RepeatForever of nothing");
    if (action == nullptr) {
        return nullptr;
    }
    return createAndInit<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action)
{
    _inner = RefPtr<ActionInterval>(action);
    // The zero duration is no measure of progress here: step drives the inner action directly and
    // the inner action keeps its own elapsed time.
    return initWithDuration(0.0f);
}

void RepeatForever::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    startStep(_inner, target);
}

void RepeatForever::stop()
{
    _inner->stop();
    ActionInterval::stop();
}

// Steps the inner action and, each time it finishes, restarts it with the time it overran.
void RepeatForever::step(float dt)
{
    // A long frame runs several short passes; the cap only guards absurd frame times.
    constexpr int kMaxPassesPerStep = 1000;
    const std::uint32_t serial = getRunSerial();
    _inner->step(dt);
    for (int passes = 0; passes < kMaxPassesPerStep; ++passes) {
        // This check follows both the first step and each one made at the end of the loop, so a
        // stop or restart from user code ends the work before the inner action is touched again.
        if (serial != getRunSerial() || !_inner->isDone()) {
            return;
        }
        // Read before the restart, while the elapsed time still belongs to the finished pass. A
        // 0.5 s pass at 0.75 s hands 0.25 s to the next one; dropping it would make the loop lag a
        // little on every pass.
        const float leftover = _inner->getElapsed() - _inner->getDuration();
        _inner->stop();
        startStep(_inner, _target);
        // A pass of practically no length would be done again at once and spin up to the cap
        // within a single frame.
        if (_inner->getDuration() <= kActionTimeEpsilon) {
            return; // the next pass waits for the next frame
        }
        _inner->step(leftover);
    }
}

RepeatForever* RepeatForever::clone() const
{
    return create(_inner->clone());
}

// [SECTION] targeted action ----------------------------------------------------------

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action)
{
    LARK_ASSERT(target != nullptr && action != nullptr, "TargetedAction needs a node and an action");
    if (target == nullptr || action == nullptr) {
        return nullptr;
    }
    return createAndInit<TargetedAction>(target, action);
}

bool TargetedAction::init(Node* target, FiniteTimeAction* action)
{
    if (!acceptStep(action)) {
        return false;
    }
    // Holds its own reference, since the action manager keeps alive the node this action runs on,
    // which may be a different one.
    _forcedTarget = RefPtr<Node>(target);
    _inner = RefPtr<FiniteTimeAction>(action);
    return initWithDuration(action->getDuration());
}

// The base records the node the action was run on, while the inner action is started on the forced
// one. getTarget() here therefore answers with the former.
void TargetedAction::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _innerRunning = true;
    startStep(_inner, _forcedTarget.get());
}

void TargetedAction::stop()
{
    if (_innerRunning) {
        _innerRunning = false;
        _inner->stop();
    }
    ActionInterval::stop();
}

void TargetedAction::update(float time)
{
    if (_innerRunning) {
        // Progress passes through unchanged because both actions have the same duration.
        _inner->update(time);
    }
}

// The copy acts on the same forced node but has its own inner action.
TargetedAction* TargetedAction::clone() const
{
    return create(_forcedTarget.get(), _inner->clone());
}

} // namespace lark
