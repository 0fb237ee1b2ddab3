// The groom selection scene: two grooms slide in from either side, the player taps
// one (the last tap counts) and the choice is stored as VexoData's BoyType, the
// groom's tag. The button bar's next button reaches the scene through
// SelectBoyViewInstance and SclectBoylAction: the chosen groom walks to the centre,
// the other leaves to his own side, then the balloons and, 2.5 s later, the map.
#pragma once

#include "engine/base/Geometry.h"
#include "game/interaction/SaveFaceView.h"

namespace lark {
class Node;
} // namespace lark

namespace game {

class SelectBoyView : public SaveFaceView {
public:
    static constexpr const char* kBackgroundFile = "5_bj.csb";
    static constexpr const char* kLayoutFile = "5.csb";
    static constexpr const char* kBoyNames[] = {"boy1", "boy2"};
    static constexpr const char* kChosenParticle = "particle_nansheng.plist";
    static constexpr const char* kChosenSound = "lingling.mp3";
    static constexpr const char* kCheerSound = "hecai.mp3";

    // ---- the entrance --------------------------------------------------------------------
    // Groom 1 starts as far left of x 0 as he stands right of it, groom 2 at this x.
    static constexpr float kBoy2StartX = 1500.0f;
    static constexpr float kSlideSeconds = 0.5f;
    // Touches are refused until this long after the slide began.
    static constexpr float kOpenDelay = 0.5f;
    // ---- the choice ----------------------------------------------------------------------
    static constexpr float kScaleSeconds = 0.3f;
    static constexpr float kOtherScale = 0.9f;
    // ---- the exit ------------------------------------------------------------------------
    static constexpr float kExitSeconds = 0.2f;
    static constexpr float kCentreX = 384.0f;
    static constexpr float kCentreY = 450.0f;
    static constexpr float kAwayDistance = 1000.0f;
    static constexpr float kMapDelay = 2.5f;
    // Tags of the grooms' scale and move actions, so a new one replaces the last.
    static constexpr int kScaleActionTag = 0x5B01;
    static constexpr int kMoveActionTag = 0x5B02;

    // The live view, set in onRun and cleared when it dies.
    static SelectBoyView* SelectBoyViewInstance;

    static SelectBoyView* create();
    ~SelectBoyView() override;
    void onRun() override;
    bool onTouchBegan(lark::Touch* touch, lark::Event* event) override;
    void onTouchMoved(lark::Touch* touch, lark::Event* event) override;
    void onTouchEnded(lark::Touch* touch, lark::Event* event) override;

    // The entrance: both grooms slide to their layout places, then the choice opens.
    void addBoy();
    // The exit after "next": the chosen groom to the centre, the other off the stage.
    void SclectBoylAction();

    bool getIsSelect() const { return _isSelect; }
    // The groom of `type` (1 or 2) among the UI node's children, or null.
    lark::Node* getBoy(int type) const;

    const char* getTypeName() const override { return "SelectBoyView"; }

private:
    // The step-end panel, the cheer, and the way back to the map.
    void onStepEnd();

    bool _isSelect = false;
    // The exit runs once.
    bool _isLeaving = false;
};

} // namespace game
