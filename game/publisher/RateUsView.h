// The rate button of the home screen: "rateus/rateus.csb" in the bottom-left corner,
// its timeline looping, with the worded picture on its sprite "common". A tap on it
// sends the player to rate the game. It claims only touches that go down on it.
#pragma once

#include "game/frame/VexoBaseView.h"

namespace game {

class RateUsView : public VexoBaseView {
public:
    static constexpr const char* kLayoutFile = "rateus/rateus.csb";
    static constexpr const char* kButtonName = "common";
    static constexpr const char* kButtonPicture = "rateus/pingjia_zhongwen.png";

    static RateUsView* create();
    void onRun() override;
    bool onTouchBegan(lark::Touch* touch, lark::Event* event) override;
    void onTouchEnded(lark::Touch* touch, lark::Event* event) override;
    const char* getTypeName() const override { return "RateUsView"; }
};

} // namespace game
