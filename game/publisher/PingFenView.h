// The rating prompt: a gray backdrop and the "pingfen_res/PingFen_node.csb" card at
// the window centre. "queren" sends the player to rate and remembers it for good;
// "queren", "quxiao" and "close" shrink the prompt away. It claims every touch
// while it is up, so nothing below it can be touched.
#pragma once

#include "game/frame/VexoUIView.h"

namespace game {

class PingFenView : public VexoUIView {
public:
    static constexpr const char* kLayoutFile = "pingfen_res/PingFen_node.csb";

    static PingFenView* create();
    void onRun() override;
    bool onTouchBegan(lark::Touch* touch, lark::Event* event) override;
    void onTouchEnded(lark::Touch* touch, lark::Event* event) override;
    const char* getTypeName() const override { return "PingFenView"; }
};

} // namespace game
