// The base of every timed action. An action runs on one target node, is stepped by
// the action manager every frame, and is done when isDone() answers true.
#pragma once

#include "engine/base/Ref.h"

namespace lark {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Called once when the action starts on `target`.
    virtual void startWithTarget(Node* target);
    // Called when the action is removed, finished or not.
    virtual void stop();
    virtual bool isDone() const { return true; }
    // Advance by dt seconds of frame time.
    virtual void step(float dt) = 0;
    // Progress 0..1 for timed actions; instant actions do their work here.
    virtual void update(float time) = 0;
    // A fresh, unstarted copy (sequences and repeats restart copies of their steps).
    virtual Action* clone() const = 0;

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    // Set while the action runs; the action manager keeps the target alive meanwhile.
    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = kInvalidTag;
};

} // namespace lark
