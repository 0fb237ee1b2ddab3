// The topmost layer of the root scene: the floating drag copy, the guide hands, the
// particle bursts, the loading view and the falling stars of the home screen. While
// a drag copy ("drop_view") is up it swallows every new touch.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Node.h"
#include "engine/events/EventListener.h"

namespace game {

// Where the click hand goes on its target.
enum HEADPOSITION : std::int32_t {
    HEAD_LEFT_TOP = 0,
    HEAD_LEFT = 1,
    HEAD_LEFT_BOTTOM = 2,
    HEAD_RIGHT_TOP = 3,
    HEAD_RIGHT = 4,
    HEAD_RIGHT_BOTTOM = 5,
    HEAD_CENTER = 6,
    HEAD_TOP = 7,
    HEAD_BOTTOM = 8,
};

class VexoEffectLayer : public lark::Layer {
public:
    static constexpr int kTouchPriority = -2;
    static constexpr int kHeadDepth = 101;
    static constexpr float kStarInterval = 0.1f;
    static constexpr const char* kDropViewName = "drop_view";
    static constexpr const char* kClickHeadName = "click_head";
    static constexpr const char* kMoveHeadName = "move_head";

    static VexoEffectLayer* getInstance();
    static void destroyInstance();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    const char* getTypeName() const override { return "VexoEffectLayer"; }

    virtual bool getIsScreenStar() const { return _isScreenStar; }
    virtual void setIsScreenStar(bool on) { _isScreenStar = on; }
    void addScreenStar();

    void addParticle(const std::string& file, lark::Vec2 point);
    void addParticle(const std::string& file, lark::Node* node);

    void addClickHead(lark::Node* node, HEADPOSITION position);
    void removeClickHead();
    void addMoveHead(lark::Vec2 from, lark::Vec2 to);
    void addMoveHead(lark::Node* node, lark::Vec2 to);
    void removeMoveHead();

private:
    bool _isScreenStar = false;
    lark::RefPtr<lark::EventListenerTouchOneByOne> _touchListener;
};

} // namespace game
