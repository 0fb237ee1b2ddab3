// The map scene: the route with six steps and their numbers, the little figure, the
// trophy cabinet and three drifting clouds. A tap on a step or its number starts that
// play scene, a tap on the cabinet the trophy shelf; the progress records are not
// consulted, so every step can be chosen at any time.
#pragma once

#include "engine/base/Geometry.h"
#include "game/frame/VexoBaseView.h"
#include "game/frame/VexoScreenManager.h"

namespace lark {
class Node;
}

namespace game {

class MapView : public VexoBaseView {
public:
    static constexpr const char* kBackgroundFile = "ditu_bj.csb";
    static constexpr const char* kLayoutFile = "ditu.csb";
    static constexpr const char* kStepName = "step";
    static constexpr const char* kNumberName = "shuzi";
    static constexpr const char* kCabinetName = "jiangbei";
    static constexpr const char* kFigureName = "xiaoren";

    // The pop of a chosen step: up, back, then a wait before the switch (0.7 s in all).
    static constexpr float kPopTime = 0.1f;
    static constexpr float kPopFactor = 1.1f;
    static constexpr float kSwitchDelay = 0.5f;
    // The clouds' drift: one leg, then a pause at the start point.
    static constexpr float kCloudDriftTime = 24.1f;
    static constexpr float kCloudPause = 1.5f;
    static constexpr float kFirstCloudDrift = 1100.0f;

    static MapView* create();
    void onRun() override;
    bool onTouchBegan(lark::Touch* touch, lark::Event* event) override;
    void onTouchEnded(lark::Touch* touch, lark::Event* event) override;
    const char* getTypeName() const override { return "MapView"; }

    // The scene a step (or its number) starts; SCENE_NONE for tags outside 1 to 6.
    static CURRENTSCENE getStepScene(int tag);

    // Each cloud drifts to its target, jumps back to its own start point and waits,
    // for ever: "yun1" 1100 points to the left, "yun2" to where "yun1" started, "yun3"
    // to where "yun2" started.
    void addYunCaiAction();
    // The tapped node pops, sparkles and clicks; the switch follows 0.7 s later.
    void onSeleteScene();

private:
    lark::Node* findMapChild(const char* name) const;
    // The first shown child of `group` named `name` under the point; null without one.
    lark::Node* findHitChild(lark::Node* group, const char* name, lark::Vec2 point) const;
    void switchToClickNode();

    lark::Vec2 _cloudStart1;
    lark::Vec2 _cloudStart2;
    lark::Vec2 _cloudStart3;
};

} // namespace game
