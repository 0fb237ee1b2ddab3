// The small privacy-policy button of the home screen: "yinsizhengce/yinsizhengce_shuping.csb"
// at the bottom centre, of whose group "yinsizhengce" only the children tagged
// kShownTag stay up. A tap that goes down and up on one of them opens the policy panel;
// it claims only touches that go down on one.
#pragma once

#include "game/frame/VexoBaseView.h"

namespace game {

class YinSiZhengCeShuPingView : public VexoBaseView {
public:
    static constexpr const char* kLayoutFile = "yinsizhengce/yinsizhengce_shuping.csb";
    static constexpr const char* kGroupName = "yinsizhengce";
    static constexpr int kShownTag = 1;
    static constexpr const char* kTapSound = "doudou.mp3";

    static YinSiZhengCeShuPingView* create();
    void onRun() override;
    bool onTouchBegan(lark::Touch* touch, lark::Event* event) override;
    void onTouchEnded(lark::Touch* touch, lark::Event* event) override;
    const char* getTypeName() const override { return "YinSiZhengCeShuPingView"; }

private:
    // Hides the group's children of other tags.
    void addAction();
    lark::Node* getGroup() const;
};

} // namespace game
