// The customer-service panel: a gray backdrop and "kefu/kefu_shu.csb" with the
// publisher's contact details, centred. It claims every touch while it is up; its
// "close" pops it out.
#pragma once

#include "game/frame/VexoUIView.h"

namespace game {

class KeFuView : public VexoUIView {
public:
    static constexpr const char* kLayoutFile = "kefu/kefu_shu.csb";
    static constexpr const char* kCloseName = "close";

    static KeFuView* create();
    void onRun() override;
    bool onTouchBegan(lark::Touch* touch, lark::Event* event) override;
    void onTouchEnded(lark::Touch* touch, lark::Event* event) override;
    const char* getTypeName() const override { return "KeFuView"; }
};

} // namespace game
