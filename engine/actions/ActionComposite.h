// Actions built from other actions: one after another, together, a number of times,
// for ever, or on another node. Steps are driven by the composite's own clock, so
// time left over when a step ends goes to the next step in the same frame: a chain of
// delays never drifts by a frame per step, and instant steps run in the frame their
// time arrives. Callbacks inside a step may stop, restart or remove anything.
#pragma once

#include <concepts>
#include <initializer_list>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"
#include "engine/core/Node.h"

namespace lark {

// The steps one after another; null steps are skipped. A step may appear more than
// once: it is restarted each time it comes round.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    // create(a, b, c) and the older create(a, b, c, nullptr).
    template <typename... Rest>
        requires(std::convertible_to<Rest, FiniteTimeAction*> && ...)
    static Sequence* create(FiniteTimeAction* first, Rest... rest)
    {
        return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(rest)...});
    }

    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    // Progress that goes back (an overshooting ease) never re-runs finished steps.
    void update(float time) override;
    Sequence* clone() const override;

    std::size_t getActionCount() const { return _actions.size(); }

private:
    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<double> _ends; // end time of each step from the sequence's start
    std::size_t _current = 0;  // first step not yet finished
    bool _currentStarted = false;
};

// The steps at the same time; it lasts as long as the longest. Null steps are skipped.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Rest>
        requires(std::convertible_to<Rest, FiniteTimeAction*> && ...)
    static Spawn* create(FiniteTimeAction* first, Rest... rest)
    {
        return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(rest)...});
    }

    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    Spawn* clone() const override;

private:
    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<char> _finished;
};

// The action `times` times in a row (0: nothing); an instant action runs all its
// passes at once.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    Repeat* clone() const override;

    FiniteTimeAction* getInnerAction() const { return _inner.get(); }
    unsigned getTimes() const { return _times; }

private:
    RefPtr<FiniteTimeAction> _inner;
    unsigned _times = 0;
    unsigned _completed = 0;
    bool _innerRunning = false;
};

// The action again and again until stopped; never done. A pass of zero length runs
// once per frame.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float) override {}
    RepeatForever* clone() const override;

    ActionInterval* getInnerAction() const { return _inner.get(); }

private:
    RefPtr<ActionInterval> _inner;
};

// Runs `action` on `target` instead of the node this action was run on. The
// target is held while this action exists.
class TargetedAction : public ActionInterval {
public:
    static TargetedAction* create(Node* target, FiniteTimeAction* action);
    bool init(Node* target, FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    TargetedAction* clone() const override;

    Node* getForcedTarget() const { return _forcedTarget.get(); }

private:
    RefPtr<Node> _forcedTarget;
    RefPtr<FiniteTimeAction> _inner;
    bool _innerRunning = false;
};

} // namespace lark
