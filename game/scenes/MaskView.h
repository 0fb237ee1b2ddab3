// The skin-care scene, the first play step: the girl's face large, with the paged bar
// of skin-care tools (MaskToolView) below it. This view shows the face, keeps the girl
// blinking and peels the eye patches off by taps once both are on. Nothing of the
// scene is kept once it is left.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Node.h"
#include "game/interaction/VexoDropView.h"

namespace game {

class MaskToolView;

// The scene view: the face, the blink, and the peeling of the eye patches.
class MaskView : public VexoDropView {
public:
    static constexpr const char* kBackgroundLayout = "1_bj.csb";
    static constexpr const char* kFaceLayout = "1.csb";
    // Opacity of a layer that is gone: invisible, still hit-testable.
    static constexpr std::uint8_t kGone = 1;
    static constexpr std::uint8_t kShown = 255;
    static constexpr float kBlinkOpenSeconds = 2.0f;
    static constexpr float kBlinkClosedSeconds = 0.1f;
    static constexpr float kPeelSeconds = 0.5f;
    static constexpr float kPeelDrop = 200.0f;
    // The tag the right patch takes once the left one is off: only then it peels.
    static constexpr int kRightPatchFree = -1;
    static constexpr const char* kLeftPatchName = "yantie_left";
    static constexpr const char* kRightPatchName = "yantie_right";
    static constexpr const char* kMarkName = "doudou_";

    // Whether a face node is there (opacity 255) rather than gone (1).
    static bool getIsShown(lark::Node* node) { return node != nullptr && node->getOpacity() == kShown; }

    // The live view, set at the end of onRun and cleared when it dies.
    static MaskView* MaskViewInstance;

    static MaskView* create();
    ~MaskView() override;
    void onRun() override;
    bool onTouchBegan(lark::Touch* touch, lark::Event* event) override;
    void onTouchMoved(lark::Touch* touch, lark::Event* event) override;
    void onTouchEnded(lark::Touch* touch, lark::Event* event) override;

    void onInitSound();
    void onInit();
    void onEye();
    // Shows the closed eyes when `closed`, hides them otherwise; while closed the blink
    // does not open them.
    void onCloseEye(bool closed);

    // Taps on the face peel the patches from now on (both are on).
    void setIsPatchArmed(bool armed) { _isPatchArmed = armed; }
    bool getIsPatchArmed() const { return _isPatchArmed; }
    bool getIsEyeClosed() const { return _isEyeClosed; }
    MaskToolView* getToolView() const { return _toolView.get(); }

    // The face layout's nodes: "girl", its "face", "doudou" and "zamei", and a child of
    // "face" by name; null when the layout lacks them.
    lark::Node* getGirl() const;
    lark::Node* getFace() const;
    lark::Node* getFaceNode(const std::string& name) const;
    lark::Node* getDouDou() const;
    lark::Node* getZaMei() const;

    const char* getTypeName() const override { return "MaskView"; }

private:
    // Fades `patch` off downwards, puts it back home and then calls `done`.
    void onPeel(lark::Node* patch, lark::Vec2 home, std::function<void()> done);

    bool _isEyeClosed = false;
    lark::Vec2 _leftPatchHome;
    lark::Vec2 _rightPatchHome;
    bool _isPatchArmed = false;
    lark::WeakPtr<MaskToolView> _toolView;
};

} // namespace game
