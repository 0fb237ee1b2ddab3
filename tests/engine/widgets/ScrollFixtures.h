// A running stage for scroll and table view tests, a finger that hands its touch to a
// view's handlers the way an owner does, and frame stepping at 60 fps.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/events/Touch.h"
#include "engine/widgets/ScrollView.h"

namespace lark::scrolltest {

constexpr float kFrame = 1.0f / 60.0f;

// Frames whose first step carries the given time: 0.15 s is 9 frames, 0.5 s is 30.
inline int framesFor(float seconds)
{
    return static_cast<int>(seconds * 60.0f + 0.5f);
}

inline void runFrames(int frames)
{
    for (int i = 0; i < frames; ++i) {
        Director::getInstance()->mainLoop(kFrame);
    }
}

struct Finger {
    explicit Finger(Vec2 at, int id = 0)
    {
        auto* made = new Touch(id, at);
        touch = RefPtr<Touch>(made);
        made->release();
    }
    bool down(ScrollView* view) { return view->onTouchBegan(touch.get(), nullptr); }
    void move(ScrollView* view, Vec2 to)
    {
        touch->moveTo(to);
        view->onTouchMoved(touch.get(), nullptr);
    }
    // In `steps` equal moves, as a finger sends them frame by frame.
    void drag(ScrollView* view, Vec2 to, int steps)
    {
        const Vec2 from = touch->getLocation();
        for (int i = 1; i <= steps; ++i) {
            move(view, from + (to - from) * (float(i) / float(steps)));
        }
    }
    void up(ScrollView* view) { view->onTouchEnded(touch.get(), nullptr); }
    void cancel(ScrollView* view) { view->onTouchCancelled(touch.get(), nullptr); }

    RefPtr<Touch> touch;
};

class StageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Director::getInstance()->reset();
        Logger::getInstance().clear();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override
    {
        Director::getInstance()->reset();
        AutoreleasePool::getInstance().drain();
    }

    std::size_t logLinesContaining(const std::string& text) const
    {
        std::size_t n = 0;
        for (const auto& line : Logger::getInstance().lines()) {
            n += line.text.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    Scene* scene = nullptr;
};

} // namespace lark::scrolltest
