// The spinner that covers the screen from the tap on a locked item until the reward
// video closes: a gray backdrop and a turning ring at the window centre. Its listener
// (fixed priority -3) takes every touch, so nothing below can be touched meanwhile.
#pragma once

#include "game/frame/VexoUIView.h"

namespace game {

class VideoLoadingView : public VexoUIView {
public:
    static constexpr const char* kName = "video_loading";
    static constexpr const char* kSpinnerPicture = "ministore/video_loading.png";
    // Half a turn a second, for ever.
    static constexpr float kHalfTurnSeconds = 1.0f;

    static VideoLoadingView* create();

    void onRun() override;
    bool onTouchBegan(lark::Touch* touch, lark::Event* event) override;

    const char* getTypeName() const override { return "VideoLoadingView"; }
};

} // namespace game
