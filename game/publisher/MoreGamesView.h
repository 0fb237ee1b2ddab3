// The animated more-games button of the home screen: a frame whose window shows a
// little game picture that changes every 0.75 s, a spark running round its edge and
// a pulse. A tap opens the more-games page on the root scene.
#pragma once

#include <string>

#include "game/frame/VexoBaseView.h"

namespace game {

class MoreGamesView : public VexoBaseView {
public:
    static constexpr const char* kLayoutFile = "moregames/moregames.csb";
    static constexpr const char* kButton = "moregames";
    static constexpr const char* kButtonPicture = "moregames/mainbtn_more_zh.png";
    static constexpr const char* kIconName = "icon";
    static constexpr int kIconTag = 0;
    static constexpr float kIconScale = 1.2f;
    static constexpr float kIconInterval = 0.75f;
    // The game pictures "moregames/1.png" … "moregames/7.png".
    static constexpr int kIconCount = 7;
    static constexpr const char* kSpark = "moregames/anniu_gen.plist";
    static constexpr float kSparkSideTime = 1.0f;
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseTime = 0.5f;

    static MoreGamesView* create();
    void onRun() override;
    bool onTouchBegan(lark::Touch* touch, lark::Event* event) override;
    void onTouchEnded(lark::Touch* touch, lark::Event* event) override;
    const char* getTypeName() const override { return "MoreGamesView"; }

    // The button's picture, its game picture, the picture change and the spark.
    void addAction();
    lark::Node* getButton() const;

    // The number every such button of the run shows next: 2, 3, …, 7, 1, 2, …
    static int nextIconNumber();
    static std::string getIconPicture(int number);

protected:
    // Loads the layout as the UI node; false when it does not load.
    bool addButtonLayout(const std::string& file, ALIGNTYPE align, SCALETYPE scale, bool panelDesign);
};

} // namespace game
