// The root scene with its layers on the real asset pack, ready for taps: the rating
// prompt of every third map entry is answered already, the button bar has folded
// itself, and a listener below everything counts the touches nobody claimed.
#pragma once

#include <string>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/services/SettingsStore.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/publisher/PingFenManager.h"
#include "tests/game/GameStage.h"

namespace game::testing {

class StateViewStage : public GameStage {
protected:
    void SetUp() override
    {
        GameStage::SetUp();
        lark::SettingsStore::getInstance().setBoolForKey(PingFenManager::kRatedKey, true);
        buildRoot();
        // The bar folds itself at its build; until its gear-close button is gone
        // (0.3 s) it takes every tap to fold.
        seconds(0.5f);
        _probe = lark::RefPtr<lark::EventListenerTouchOneByOne>(lark::EventListenerTouchOneByOne::create());
        _probe->onTouchBegan = [this](lark::Touch*, lark::Event*) {
            ++_unclaimed;
            return false;
        };
        dispatcher()->addEventListenerWithFixedPriority(_probe.get(), 1000);
    }

    void TearDown() override
    {
        dispatcher()->removeEventListener(_probe.get());
        GameStage::TearDown();
    }

    static lark::EventDispatcher* dispatcher() { return lark::Director::getInstance()->getEventDispatcher(); }
    static CURRENTSCENE scene() { return VexoScreenManager::getInstance()->currentScene; }
    // The view of `scene`, built at once (no loading screen).
    template <typename T>
    static T* enter(CURRENTSCENE scene)
    {
        VexoScreenManager::getInstance()->changeScene(scene, false);
        return dynamic_cast<T*>(VexoMainLayer::getInstance()->getUINode());
    }
    static lark::Vec2 centreOf(lark::Node* node) { return node->getWorldBoundingBox().center(); }

    // Down, one frame, up; answers whether anything claimed the touch.
    bool tap(lark::Vec2 point)
    {
        const int before = _unclaimed;
        dispatcher()->handleTouchDown(_nextTouch, point);
        frames(1);
        dispatcher()->handleTouchUp(_nextTouch, point);
        ++_nextTouch;
        return _unclaimed == before;
    }

    // Down at `from`, moves by `steps` equal parts (a frame apart), up at the end;
    // answers whether the down was claimed.
    bool drag(lark::Vec2 from, lark::Vec2 to, int steps = 4)
    {
        const int before = _unclaimed;
        dispatcher()->handleTouchDown(_nextTouch, from);
        for (int i = 1; i <= steps; ++i) {
            frames(1);
            dispatcher()->handleTouchMove(_nextTouch, from + (to - from) * (static_cast<float>(i) / steps));
        }
        frames(1);
        dispatcher()->handleTouchUp(_nextTouch, to);
        ++_nextTouch;
        return _unclaimed == before;
    }

    static lark::SettingsStore& store() { return lark::SettingsStore::getInstance(); }

    lark::RefPtr<lark::EventListenerTouchOneByOne> _probe;
    int _unclaimed = 0;
    int _nextTouch = 0;
};

} // namespace game::testing
