// The step completion panel: balloons rise while the scene below cannot be touched
// (the panel claims every touch through VexoUIView's listener). The balloon burst on
// its own, without the touch barrier, also serves the button bar's collect button.
#pragma once

#include "game/frame/VexoUIView.h"

namespace lark {
class Node;
}

namespace game {

class StepEndView : public VexoUIView {
public:
    static constexpr int kBalloonCount = 8;
    // The second four balloons wait this long before they rise.
    static constexpr float kLateBalloonDelay = 0.8f;

    static StepEndView* create();
    void onRun() override;
    // Every touch is the panel's while it is up.
    bool onTouchBegan(lark::Touch* touch, lark::Event* event) override;
    const char* getTypeName() const override { return "StepEndView"; }

    // Eight balloons "common/qiu1.png" .. "common/qiu4.png" (twice) rise from below the
    // bottom edge to the top edge in four columns at the fifths of the window, each in
    // 1.0 to 2.9 s, and remove themselves on arrival. A missing picture leaves its
    // balloon out. No sound.
    static void addBalloons(lark::Node* parent);
};

} // namespace game
