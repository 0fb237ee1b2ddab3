// The one-shot actions.
#include "engine/actions/ActionInstant.h"

#include "engine/core/Node.h"

namespace lark {

// Runs each action's work once per start. Starting clears the done flag, and the first step() sets
// it and calls update(), where each subclass does its work on the target; later steps do nothing
// until the action is started again. Work that can remove nodes or stop actions first takes
// references to what it still needs.
void ActionInstant::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float)
{
    if (_done) {
        return;
    }
    // Set before update(), since a callback in there may restart this action; setting it
    // afterwards would wipe out the restart.
    _done = true;
    update(1.0f);
}

// [SECTION] visibility and place ----------------------------------------------------

Show* Show::create()
{
    return createAndInit<Show>();
}

void Show::update(float)
{
    if (_target != nullptr) {
        _target->setVisible(true);
    }
}

Hide* Hide::create()
{
    return createAndInit<Hide>();
}

void Hide::update(float)
{
    if (_target != nullptr) {
        _target->setVisible(false);
    }
}

ToggleVisibility* ToggleVisibility::create()
{
    return createAndInit<ToggleVisibility>();
}

void ToggleVisibility::update(float)
{
    if (_target != nullptr) {
        // Depends on the current state, so running it twice brings back the original visibility.
        _target->setVisible(!_target->isVisible());
    }
}

Place* Place::create(const Vec2& position)
{
    return createAndInit<Place>(position);
}

bool Place::init(const Vec2& position)
{
    _position = position;
    return true;
}

void Place::update(float)
{
    if (_target != nullptr) {
        _target->setPosition(_position);
    }
}

// [SECTION] removal and callbacks ----------------------------------------------------

RemoveSelf* RemoveSelf::create(bool cleanup)
{
    return createAndInit<RemoveSelf>(cleanup);
}

bool RemoveSelf::init(bool cleanup)
{
    _cleanup = cleanup;
    return true;
}

void RemoveSelf::update(float)
{
    if (_target == nullptr) {
        return;
    }
    // The clean-up stops this action and clears _target while we are still in here.
    RefPtr<RemoveSelf> keepSelf(this);
    // Taking the node out of its parent may drop the last other reference to it, so this one keeps
    // it alive until the call returns.
    RefPtr<Node> node(_target);
    node->removeFromParentAndCleanup(_cleanup);
}

CallFunc* CallFunc::create(std::function<void()> function)
{
    return createAndInit<CallFunc>(std::move(function));
}

bool CallFunc::init(std::function<void()> function)
{
    _function = std::move(function);
    return true;
}

void CallFunc::update(float)
{
    // An empty function makes the action do nothing; calling an empty std::function would throw.
    if (_function) {
        // The callback may drop the last outside reference to the action running us.
        RefPtr<CallFunc> keepSelf(this);
        _function();
    }
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function)
{
    return createAndInit<CallFuncN>(std::move(function));
}

bool CallFuncN::init(std::function<void(Node*)> function)
{
    _function = std::move(function);
    return true;
}

void CallFuncN::update(float)
{
    if (_function) {
        RefPtr<CallFuncN> keepSelf(this);
        // Held because the callback may remove this node, or stop this action, while still using
        // the pointer it was given.
        RefPtr<Node> node(_target);
        _function(node.get());
    }
}

} // namespace lark
