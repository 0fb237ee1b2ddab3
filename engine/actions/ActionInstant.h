// One-shot actions: they do their work once, in the frame their time arrives (the
// first step when run alone, the moment a sequence reaches them).
#pragma once

#include <functional>

#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/Geometry.h"

namespace lark {

class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override;
    // Runs update(1) on the first step only.
    void step(float dt) override;
    ActionInstant* clone() const override = 0;

protected:
    ActionInstant() = default;

    bool _done = false;
};

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    void update(float time) override;
    Show* clone() const override { return create(); }
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    void update(float time) override;
    Hide* clone() const override { return create(); }
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    bool init() { return true; }
    void update(float time) override;
    ToggleVisibility* clone() const override { return create(); }
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);
    void update(float time) override;
    Place* clone() const override { return create(_position); }

private:
    Vec2 _position;
};

// Takes the target out of its parent. With clean-up (the default) its actions and
// schedules stop too, this one included; the node stays alive until the frame's
// action walk is over.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    void update(float time) override;
    RemoveSelf* clone() const override { return create(_cleanup); }

private:
    bool _cleanup = true;
};

// Calls a function. The function may stop or start actions on any node, its own
// included, and remove nodes.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    bool init(std::function<void()> function);
    void update(float time) override;
    CallFunc* clone() const override { return create(_function); }

private:
    std::function<void()> _function;
};

// The same, handed the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);
    bool init(std::function<void(Node*)> function);
    void update(float time) override;
    CallFuncN* clone() const override { return create(_function); }

private:
    std::function<void(Node*)> _function;
};

} // namespace lark
