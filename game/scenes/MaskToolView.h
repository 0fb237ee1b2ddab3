// The skin-care tool bar, paged over five pages: the face-wash brush, cream, lotion,
// mask brush and spray paint or wash the face layers, the needle and swab treat
// pimples, the tweezers pluck stray hairs, the patches cover the dark circles. Each of
// the twelve actions, done once, sets a flag; with all twelve the next button shows.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/interaction/MoveToolView.h"

namespace game {

class MaskView;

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
    // The flags set by the patches, the tweezers, the needle, the swab and the peels; 0
    // to 4 are the painting tools'.
    static constexpr int kFlagLeftLaid = 5;
    static constexpr int kFlagRightLaid = 6;
    static constexpr int kFlagPlucked = 7;
    static constexpr int kFlagPopped = 8;
    static constexpr int kFlagWiped = 9;
    static constexpr int kFlagLeftPeeled = 10;
    static constexpr int kFlagRightPeeled = 11;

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
