// Move, jump, scale and rotate.
#include "engine/actions/ActionTransform.h"

#include <cmath>

#include "engine/core/Node.h"

namespace lark {

// [SECTION] move ---------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta)
{
    return createAndInit<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta)
{
    _delta = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Taken at start rather than at creation, so the move is relative to where the node is when
    // its turn comes.
    _start = target->getPosition();
}

void MoveBy::update(float time)
{
    if (_target != nullptr) {
        // Computed from the start each time instead of added to the current position, so rounding
        // does not build up. It also means that a position set by other code during the move is
        // overwritten.
        _target->setPosition(_start + _delta * time);
    }
}

MoveBy* MoveBy::clone() const
{
    return create(_duration, _delta);
}

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    return createAndInit<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position)
{
    _end = position;
    // The change is unknown until the start position is, so zero stands in until startWithTarget.
    return MoveBy::init(duration, Vec2::zero());
}

void MoveTo::startWithTarget(Node* target)
{
    MoveBy::startWithTarget(target);
    // Needs the _start that the base call has just read. From (10, 0) to (50, 0) this gives (40,
    // 0), and the inherited update at 0.5 puts the node at (30, 0).
    _delta = _end - _start;
}

MoveTo* MoveTo::clone() const
{
    // Built from _end, because _delta depends on where this run started; the copy works out its
    // own.
    return create(_duration, _end);
}

// [SECTION] jump ---------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps)
{
    return createAndInit<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps)
{
    _delta = delta;
    _height = height;
    // With zero jumps `along` stays 0, so the hop vanishes and the node slides in a straight line.
    _jumps = jumps > 0 ? jumps : 0;
    return initWithDuration(duration);
}

void JumpBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void JumpBy::update(float time)
{
    if (_target == nullptr) {
        return;
    }
    // Each hop is a parabola over its share of the time, peaking at `height` halfway.
    const float along = time * static_cast<float>(_jumps);
    // Floor rather than truncation keeps this in 0..1 when an ease takes time below 0: -0.1 with
    // one jump gives 0.9, not -0.1.
    const float frac = along - std::floor(along);
    // The factor 4 makes the peak equal _height, as frac * (1 - frac) is at most 0.25. With height
    // 40, 2 jumps and time 0.25, frac is 0.5 and the hop 40; at time 1 frac is 0, so the node
    // lands on the line.
    const float hop = _height * 4.0f * frac * (1.0f - frac);
    _target->setPosition(_start + Vec2(_delta.x * time, _delta.y * time + hop));
}

JumpBy* JumpBy::clone() const
{
    return create(_duration, _delta, _height, _jumps);
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps)
{
    return createAndInit<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps)
{
    _end = position;
    return JumpBy::init(duration, Vec2::zero(), height, jumps);
}

void JumpTo::startWithTarget(Node* target)
{
    JumpBy::startWithTarget(target);
    // The base call must run first, since it sets _start.
    _delta = _end - _start;
}

JumpTo* JumpTo::clone() const
{
    return create(_duration, _end, _height, _jumps);
}

// [SECTION] scale --------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale)
{
    return createAndInit<ScaleTo>(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    return createAndInit<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY)
{
    _endX = scaleX;
    _endY = scaleY;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    _deltaX = _endX - _startX;
    _deltaY = _endY - _startY;
}

void ScaleTo::update(float time)
{
    if (_target == nullptr) {
        return;
    }
    if (time == 1.0f) { // exact end value; eased progress may pass 1 on the way
        // Uses start plus change instead of _endX and _endY, because ScaleBy shares this method
        // and keeps factors in those two fields.
        _target->setScale(_startX + _deltaX, _startY + _deltaY);
        return;
    }
    _target->setScale(_startX + _deltaX * time, _startY + _deltaY * time);
}

ScaleTo* ScaleTo::clone() const
{
    return create(_duration, _endX, _endY);
}

ScaleBy* ScaleBy::create(float duration, float factor)
{
    return createAndInit<ScaleBy>(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY)
{
    return createAndInit<ScaleBy>(duration, factorX, factorY);
}

void ScaleBy::startWithTarget(Node* target)
{
    // The base records the start scale; the changes it computes treat the factors as end values
    // and are replaced below.
    ScaleTo::startWithTarget(target);
    // _endX/_endY hold the factors here.
    _deltaX = _startX * _endX - _startX;
    // Start scale 2 with factor 1.5 gives a change of 1, so the inherited update ends at 3.
    _deltaY = _startY * _endY - _startY;
}

ScaleBy* ScaleBy::clone() const
{
    // Passes on the factors, so the copy multiplies whatever scale its own target has at start.
    return create(_duration, _endX, _endY);
}

// [SECTION] rotate -------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees)
{
    return createAndInit<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees)
{
    _end = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
    // fmod keeps the sign of the difference and drops whole turns. From 350 to 10 it yields -340,
    // which the next branch turns into +20; from 0 to 360 it yields 0, so no turn is seen. Exactly
    // 180 or -180 is left as it is.
    float delta = std::fmod(_end - _start, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    } else if (delta < -180.0f) {
        delta += 360.0f;
    }
    _delta = delta;
}

void RotateTo::update(float time)
{
    if (_target == nullptr) {
        return;
    }
    // Going from 350 to 10, start plus change would end at 370; the last step writes the 10 that
    // was asked for.
    _target->setRotation(time == 1.0f ? _end : _start + _delta * time);
}

RotateTo* RotateTo::clone() const
{
    return create(_duration, _end);
}

RotateBy* RotateBy::create(float duration, float degrees)
{
    return createAndInit<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees)
{
    // Not reduced to one turn, unlike RotateTo: 720 turns the node round twice.
    _delta = degrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}

void RotateBy::update(float time)
{
    if (_target != nullptr) {
        _target->setRotation(_start + _delta * time);
    }
}

RotateBy* RotateBy::clone() const
{
    return create(_duration, _delta);
}

} // namespace lark
