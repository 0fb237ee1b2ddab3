// Frame animation: a list of picture files shown one after another on a sprite.
// `Animation` is the description (frames, time per frame, passes, whether to go
// back to the sprite's own picture at the end); `Animate` plays it as an action.
#pragma once

#include <string>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace lark {

class Sprite;

class Animation : public Ref {
public:
    static Animation* create();
    static Animation* create(std::vector<std::string> frameFiles, float delayPerUnit, unsigned loops = 1);
    bool init(std::vector<std::string> frameFiles, float delayPerUnit, unsigned loops);

    void addSpriteFrameWithFile(const std::string& file) { _frames.push_back(file); }
    const std::vector<std::string>& getFrames() const { return _frames; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setDelayPerUnit(float delay) { _delayPerUnit = delay > 0.0f ? delay : 0.0f; }
    unsigned getLoops() const { return _loops; }
    void setLoops(unsigned loops) { _loops = loops; }
    // When set, the sprite shows its own picture again once a play ends or is stopped.
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }

    // All passes: frames × delay × loops.
    float getDuration() const;
    Animation* clone() const;

private:
    std::vector<std::string> _frames;
    float _delayPerUnit = 0.0f;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

// Plays an animation on a Sprite target (on any other node it does nothing). Frame
// i of a pass shows from i × delay; the length is fixed when the action is created.
// A frame file that cannot load is skipped (logged once per Animate).
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    Animate* clone() const override;

    Animation* getAnimation() const { return _animation.get(); }
    // The frame shown last, -1 before the first.
    int getCurrentFrameIndex() const { return _shownFrame; }

private:
    void showFrame(int index);
    void restoreOriginal();

    RefPtr<Animation> _animation;
    Sprite* _sprite = nullptr; // the target as a sprite, while running
    RefPtr<Texture2D> _originalTexture;
    std::string _originalFile;
    bool _restore = false;
    int _shownFrame = -1;
    std::vector<char> _failedFrames;
};

} // namespace lark
