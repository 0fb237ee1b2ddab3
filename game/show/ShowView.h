// The show scene: the bride as dressed and made up, the chosen groom and the cake
// as built stand together. A finger drags the bride or the shown groom, a tap (10
// points or less of movement) mirrors them, the "ui" switches hide and show the
// cake. The camera, the tape and the shutter are ShowToolView's, a child of this
// view; the photo frame is this view's, hidden until the photo mode shows it.
#pragma once

#include "engine/base/Geometry.h"
#include "game/interaction/SaveFaceView.h"

namespace lark {
class Node;
} // namespace lark

namespace game {

class ShowView : public SaveFaceView {
public:
    static constexpr const char* kBackgroundFile = "6_bj.csb";
    static constexpr const char* kLayoutFile = "6.csb";
    static constexpr const char* kFrameFile = "xiangkuang.csb";
    static constexpr const char* kGirlName = "girl";
    static constexpr const char* kBoysName = "boy";
    // The two groom nodes of "boy" that can be touched.
    static constexpr const char* kBoyNames[] = {"1", "2"};
    static constexpr const char* kSwitchesName = "ui";
    static constexpr const char* kHideCakeName = "dangao1";
    static constexpr const char* kShowCakeName = "dangao2";
    static constexpr const char* kCakeName = "dangao";
    static constexpr const char* kStandName = "wc_taizi";
    // A touch that moved no more than this many whole points either way is a tap.
    static constexpr int kTapSlop = 10;
    // The "you may also like" panel comes this long after the start.
    static constexpr float kPanelDelay = 1.0f;

    // The live view, set in onRun and cleared when it dies.
    static ShowView* ShowViewInstance;

    static ShowView* create();
    ~ShowView() override;
    void onRun() override;
    bool onTouchBegan(lark::Touch* touch, lark::Event* event) override;
    void onTouchMoved(lark::Touch* touch, lark::Event* event) override;
    void onTouchEnded(lark::Touch* touch, lark::Event* event) override;

    lark::Node* getPhotoFrame() const { return _photoFrame; }
    // The UI node's "girl", "ui" and the child of "boy" tagged with the chosen groom
    // type (null when missing).
    lark::Node* getGirl() const;
    lark::Node* getSwitches() const;
    lark::Node* getBoy() const;

    const char* getTypeName() const override { return "ShowView"; }

private:
    static bool isMovable(const lark::Node* node);
    void setCakeShown(bool shown);

    lark::Vec2 _touchStart;
    lark::Vec2 _lastTouch;
    // A node of this view's own subtree.
    lark::Node* _photoFrame = nullptr;
};

} // namespace game
