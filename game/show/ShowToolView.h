// The show scene's camera: "xiangji" slides in and opens the photo mode (the
// scene's photo frame, the tape "Panel" → "jiaodai", the focus mark, the shutter and
// the arrow). Dragging the tape zooms the couple; the fully opaque shutter hands
// the screen to the screenshot panel, leaves the photo mode and, half a second
// later, puts the couple back at their standard places and size.
#pragma once

#include "engine/base/Geometry.h"
#include "game/frame/VexoBaseView.h"

namespace lark {
class Node;
} // namespace lark

namespace game {

class ShowView;

class ShowToolView : public VexoBaseView {
public:
    static constexpr const char* kLayoutFile = "6_ui.csb";
    static constexpr const char* kCameraName = "xiangji";
    static constexpr const char* kTapeName = "Panel";
    static constexpr const char* kKnobName = "jiaodai";
    static constexpr const char* kFocusName = "jujiao";
    static constexpr const char* kShutterName = "paizhao";
    static constexpr const char* kArrowName = "jiantou";
    // The camera slides in from this x.
    static constexpr float kCameraStartX = 1000.0f;
    static constexpr float kCameraSeconds = 0.5f;
    // The knob's range in the tape and where a photo puts it back.
    static constexpr float kKnobBottom = 3.45f;
    static constexpr float kKnobTop = 148.81f;
    static constexpr float kKnobRest = 76.13f;
    // Zoom: k = (kZoomOrigin − knob y) / kKnobTop; bride 0.65 + 0.5 k, groom 0.75 + 0.5 k.
    static constexpr float kZoomOrigin = 152.26f;
    static constexpr float kGirlBaseScale = 0.65f;
    static constexpr float kBoyBaseScale = 0.75f;
    static constexpr float kZoomRange = 0.5f;
    // The couple's reset after a photo.
    static constexpr float kResetDelay = 0.5f;
    static constexpr float kResetScale = 0.9f;
    static constexpr lark::Vec2 kGirlHome{355.95f, 807.86f};
    static constexpr lark::Vec2 kBoyHome{630.68f, 859.53f};

    static ShowToolView* create();
    void onRun() override;
    bool onTouchBegan(lark::Touch* touch, lark::Event* event) override;
    void onTouchMoved(lark::Touch* touch, lark::Event* event) override;
    void onTouchEnded(lark::Touch* touch, lark::Event* event) override;

    // A node of the UI node's subtree by name, or null.
    lark::Node* getPart(const char* name) const;

    const char* getTypeName() const override { return "ShowToolView"; }

private:
    ShowView* getShowView() const;
    void setPhotoMode(bool on);
    void takePhoto();

    lark::Vec2 _touchStart;
};

} // namespace game
