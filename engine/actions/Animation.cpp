// Frame animations on sprites.
#include "engine/actions/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Assert.h"
#include "engine/nodes/Sprite.h"

namespace lark {

// [SECTION] animation ----------------------------------------------------------------

Animation* Animation::create()
{
    // An empty list has duration 0; an Animate made from it before frames are added plays nothing.
    return createAndInit<Animation>(std::vector<std::string>{}, 0.0f, 1u);
}

Animation* Animation::create(std::vector<std::string> frameFiles, float delayPerUnit, unsigned loops)
{
    return createAndInit<Animation>(std::move(frameFiles), delayPerUnit, loops);
}

bool Animation::init(std::vector<std::string> frameFiles, float delayPerUnit, unsigned loops)
{
    _frames = std::move(frameFiles);
    // Goes through the setter so that a negative delay becomes 0.
    setDelayPerUnit(delayPerUnit);
    _loops = loops;
    return true;
}

float Animation::getDuration() const
{
    // 4 frames of 0.1 s with 2 loops last 0.8 s.
    return static_cast<float>(_frames.size()) * _delayPerUnit * static_cast<float>(_loops);
}

Animation* Animation::clone() const
{
    Animation* copy = create(_frames, _delayPerUnit, _loops);
    // create() takes no restore flag, so it has to be carried over separately.
    copy->setRestoreOriginalFrame(_restoreOriginalFrame);
    return copy;
}

// [SECTION] animate ------------------------------------------------------------------

Animate* Animate::create(Animation* animation)
{
    LARK_ASSERT(animation != nullptr, "Animate of no animation");
    if (animation == nullptr) {
        return nullptr;
    }
    return createAndInit<Animate>(animation);
}

bool Animate::init(Animation* animation)
{
    _animation = RefPtr<Animation>(animation);
    // One flag per frame. The size also records how many frames the duration was computed for,
    // which update() uses as its limit.
    _failedFrames.assign(animation->getFrames().size(), 0);
    return initWithDuration(animation->getDuration());
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _sprite = dynamic_cast<Sprite*>(target);
    _shownFrame = -1;
    // Read once per run, so changing the setting during a play has no effect until the next start.
    _restore = _animation->getRestoreOriginalFrame();
    _originalTexture.reset();
    _originalFile.clear();
    if (_sprite != nullptr && _restore) {
        // The reference keeps the original texture alive while the sprite shows other pictures.
        _originalTexture = RefPtr<Texture2D>(_sprite->getTexture());
        _originalFile = _sprite->getFileName();
    }
}

void Animate::stop()
{
    if (_sprite != nullptr && _restore) {
        // Must run before _sprite and _originalTexture are cleared, as it uses both.
        restoreOriginal();
    }
    _sprite = nullptr;
    _originalTexture.reset();
    ActionInterval::stop();
}

void Animate::update(float time)
{
    const auto& frames = _animation->getFrames();
    // The frame list may have grown since creation; play the frames the length was made for.
    const int count = static_cast<int>(std::min(frames.size(), _failedFrames.size()));
    if (_sprite == nullptr || count == 0) {
        return;
    }
    if (time >= 1.0f) {
        if (_restore) {
            restoreOriginal();
        } else {
            showFrame(count - 1);
        }
        return;
    }
    const double delay = _animation->getDelayPerUnit();
    if (delay <= 0.0) {
        return;
    }
    const double now = std::max(0.0, static_cast<double>(time) * _duration);
    const double pass = delay * count;
    // Time within the current pass. With 4 frames of 0.1 s and 2 loops, time 0.65 is 0.52 s, or
    // 0.12 s into the second pass, which shows frame 1. Just before a pass boundary the tolerance
    // can make this slightly negative; the same tolerance below brings it back to frame 0.
    const double within = now - pass * std::floor((now + kActionTimeEpsilon) / pass);
    // Clamped before the cast: with a tiny delay per frame (a layout's number) the
    // quotient can pass int's range, where the cast would be undefined.
    const double slot = std::floor((within + kActionTimeEpsilon) / delay);
    const int index = static_cast<int>(std::clamp(slot, 0.0, static_cast<double>(count - 1)));
    showFrame(index);
}

void Animate::showFrame(int index)
{
    if (index == _shownFrame) {
        return;
    }
    // Recorded even for a frame that failed to load, so the index follows the timeline, not the
    // picture on screen.
    _shownFrame = index;
    const auto i = static_cast<std::size_t>(index);
    if (_failedFrames[i]) {
        return;
    }
    // The sprite logs the missing file; this frame is not tried again by this action.
    if (!_sprite->setTexture(_animation->getFrames()[i])) {
        _failedFrames[i] = 1;
    }
}

void Animate::restoreOriginal()
{
    // Forgets the last index so that a later showFrame sets its picture again, even for the same
    // frame.
    _shownFrame = -1;
    _sprite->setTexture(_originalTexture.get());
    _sprite->setFileName(_originalFile);
}

Animate* Animate::clone() const
{
    // The copy gets its own Animation and fresh failure flags, sized to the frame list as it is
    // now.
    return create(_animation->clone());
}

} // namespace lark
