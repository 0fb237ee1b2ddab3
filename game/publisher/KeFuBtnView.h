// The customer-service button of the home screen: "kefu/kefu_shu_btn.csb" in the
// top-left corner. A touch that goes down on its "kefu" node opens the
// customer-service panel when it ends, wherever the finger is lifted.
#pragma once

#include "game/frame/VexoBaseView.h"

namespace game {

class KeFuBtnView : public VexoBaseView {
public:
    static constexpr const char* kLayoutFile = "kefu/kefu_shu_btn.csb";
    static constexpr const char* kButtonName = "kefu";

    static KeFuBtnView* create();
    void onRun() override;
    bool onTouchBegan(lark::Touch* touch, lark::Event* event) override;
    void onTouchEnded(lark::Touch* touch, lark::Event* event) override;
    const char* getTypeName() const override { return "KeFuBtnView"; }
};

} // namespace game
