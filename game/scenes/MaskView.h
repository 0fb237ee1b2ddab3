// The skin-care scene, the first play step: the girl's face large, a paged bar of
// skin-care tools below it. The tools paint and wash the face layers, pop and wipe
// pimples, pluck stray hairs and lay two eye patches that are then peeled off by
// taps; each of the twelve actions, done once, sets a flag, and with all twelve the
// next button of the button bar shows. Nothing of it is kept once the scene is left.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/interaction/MoveToolView.h"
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

// The tool bar and what every tool does; holds the twelve flags.
class MaskToolView : public MoveToolView {
public:
    static constexpr const char* kToolLayout = "1_ui.csb";
    static constexpr int kPages = 5;
    static constexpr int kFlagCount = 12;
    static constexpr int kBrushRadius = 30;
    static constexpr float kZoom = 1.5f;
    static constexpr float kZoomSeconds = 0.3f;
    static constexpr float kRinseSeconds = 0.5f;
    static constexpr float kPluckSeconds = 0.2f;
    static constexpr float kHairFallSeconds = 1.5f;
    static constexpr float kHairFall = 1000.0f;
    static constexpr const char* kPatchPage = "tool3";
    // The girl's zoom, so that the zoom out replaces a zoom in still running.
    static constexpr int kZoomActionTag = 0x2A11;

    // The live tool view, set at the end of onRun and cleared when it dies.
    static MaskToolView* MaskToolViewInstance;

    static MaskToolView* create();
    ~MaskToolView() override;
    void onRun() override;
    void onExit() override;

    bool onToolDropBegan(lark::Touch* touch) override;
    void onToolDropMoved(lark::Touch* touch) override;
    void onToolDropEnded(lark::Touch* touch) override;
    void onToolClick(lark::Touch* touch) override;
    void onDecodePage() override;

    // ---- virtual slot, after those of MoveToolView ---------------------------------------
    // The girl opens her eyes when `open`, closes them otherwise.
    virtual void onCloseEye(bool open);

    const std::vector<bool>& getFlags() const { return _flags; }
    void setFlag(int flag);
    bool getIsAllDone() const;
    // All twelve set and the next button hidden: it shows.
    void onCheckDone();
    // The tool named `name` of page `page`, or null.
    lark::Node* getTool(const std::string& page, const std::string& name) const;

    const char* getTypeName() const override { return "MaskToolView"; }

private:
    MaskView* getMaskView() const;
    // Where the dragged tool acts: the touch moved by the tool's offset.
    lark::Vec2 getTip(const std::string& tool, lark::Vec2 touch) const;
    // Fades a painted layer off and brings it back with its start picture.
    static void onRinse(lark::Node* layer, const std::string& workImage);
    void onPatchMove(lark::Touch* touch, bool left);
    void onPluck(lark::Vec2 tip);
    void onPop(lark::Vec2 tip);
    void onWipe(lark::Vec2 tip);
    // The patch tools whose patch is worn stay out of the bar.
    void onHideWornPatches();

    std::vector<bool> _flags;
};

} // namespace game
