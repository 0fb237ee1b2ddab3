// Fade, tint and blink.
#include "engine/actions/ActionLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace lark {

namespace {

// Animates a node's opacity, colour and visibility. Fades and tints read the node's current value
// as they start and then blend from it to a stored end value, rounding each channel here. The
// clamp matters because an easing curve may pass progress outside 0..1: from 0 to 255 at 1.2 gives
// 306, which becomes 255 and does not wrap round to 50. Blink instead remembers the visibility it
// found and restores it at the end or on stop.
std::uint8_t mix(std::uint8_t from, std::uint8_t to, float time)
{
    const float value = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * time;
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

// [SECTION] fade ---------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, std::uint8_t opacity)
{
    return createAndInit<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, std::uint8_t opacity)
{
    _to = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Read at start, not in init(), so a fade in a sequence goes on from where the earlier steps
    // left the node.
    _from = target->getOpacity();
}

void FadeTo::update(float time)
{
    if (_target != nullptr) {
        _target->setOpacity(mix(_from, _to, time));
    }
}

FadeTo* FadeTo::clone() const
{
    return create(_duration, _to);
}

FadeIn* FadeIn::create(float duration)
{
    // Only the end is fixed: the fade begins at the node's current opacity, so a node already at
    // 255 shows no change.
    return createAndInit<FadeIn>(duration, std::uint8_t{255});
}

FadeIn* FadeIn::clone() const
{
    return create(_duration);
}

FadeOut* FadeOut::create(float duration)
{
    return createAndInit<FadeOut>(duration, std::uint8_t{0});
}

FadeOut* FadeOut::clone() const
{
    return create(_duration);
}

// [SECTION] tint ---------------------------------------------------------------------

TintTo* TintTo::create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::create(float duration, const Color3B& color)
{
    return createAndInit<TintTo>(duration, color);
}

bool TintTo::init(float duration, const Color3B& color)
{
    _to = color;
    return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintTo::update(float time)
{
    if (_target != nullptr) {
        _target->setColor(Color3B(mix(_from.r, _to.r, time), mix(_from.g, _to.g, time), mix(_from.b, _to.b, time)));
    }
}

TintTo* TintTo::clone() const
{
    return create(_duration, _to);
}

// [SECTION] blink --------------------------------------------------------------------

Blink* Blink::create(float duration, int times)
{
    return createAndInit<Blink>(duration, times);
}

bool Blink::init(float duration, int times)
{
    // Negative counts become 0, which update() treats as nothing to do.
    _times = std::max(times, 0);
    return initWithDuration(duration);
}

void Blink::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _originalVisible = target->isVisible();
}

void Blink::stop()
{
    if (_target != nullptr) {
        // Must come before the base stop(), which clears the target; otherwise a blink stopped in
        // its hidden half would leave the node invisible.
        _target->setVisible(_originalVisible);
    }
    ActionInterval::stop();
}

void Blink::update(float time)
{
    if (_target == nullptr || _times == 0) {
        return;
    }
    // Ends on the visibility found at start, so a node that was hidden before blinking is hidden
    // again.
    if (time >= 1.0f) {
        _target->setVisible(_originalVisible);
        return;
    }
    // Each blink is hidden for the first half of its slice and shown for the second.
    const float slice = 1.0f / static_cast<float>(_times);
    // Negative progress from an ease counts as 0, the start of a hidden half.
    const float within = std::fmod(std::max(time, 0.0f), slice);
    // With 2 blinks a slice is 0.5: progress 0.3 is past 0.25 and shows the node, while 0.6 is 0.1
    // into the second slice and hides it.
    _target->setVisible(within > slice / 2.0f);
}

Blink* Blink::clone() const
{
    return create(_duration, _times);
}

} // namespace lark
