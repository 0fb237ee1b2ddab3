// The always-present control layer above the scene view: the folding settings menu
// in the top-left corner, the pulsing "next" button in the top-right corner, and the
// two advertisement timers (interstitial throttle, banner cool-down). It adapts to
// every scene switch through changeScene.
#pragma once

#include "engine/core/Node.h"

namespace lark {
class Event;
class Menu;
class MenuItemImage;
class Ref;
class Touch;
} // namespace lark

namespace game {

class MoreGamesBtnView;

class VexoButtonLayer : public lark::Layer {
public:
    static constexpr float kInterstitialPause = 30.0f;
    static constexpr float kBannerPause = 120.0f;
    static constexpr float kNextToMapDelay = 2.5f;

    static VexoButtonLayer* getInstance();
    static void destroyInstance();

    bool init() override;
    const char* getTypeName() const override { return "VexoButtonLayer"; }

    void onRun();
    void changeScene();
    void onNextVisible(bool show);
    bool getCanBeShowFull();
    void setBannerClose();

    // ---- button actions (`sender` null: called by code, not by a press) -----------------
    void onSetOn(lark::Ref* sender);
    void onSetOff(lark::Ref* sender);
    void onHome(lark::Ref* sender);
    void onMap(lark::Ref* sender);
    void onMusicOff(lark::Ref* sender);
    void onMusicOn(lark::Ref* sender);
    void onCollect(lark::Ref* sender);
    void onSave(lark::Ref* sender);
    void onCommon(lark::Ref* sender);
    void onNext(lark::Ref* sender);

    bool onTouchBegan(lark::Touch* touch, lark::Event* event);
    void onTouchEnded(lark::Touch* touch, lark::Event* event);

private:
    bool _canBeShowFull = true;
    lark::MenuItemImage* _collectButton = nullptr;
    lark::MenuItemImage* _nextButton = nullptr;
    lark::MenuItemImage* _setOnButton = nullptr;
    lark::MenuItemImage* _setOffButton = nullptr;
    lark::MenuItemImage* _homeButton = nullptr;
    lark::MenuItemImage* _musicOnButton = nullptr;
    lark::MenuItemImage* _musicOffButton = nullptr;
    lark::MenuItemImage* _saveButton = nullptr;
    lark::MenuItemImage* _commonButton = nullptr;
    lark::MenuItemImage* _mapButton = nullptr;
    MoreGamesBtnView* _moreGamesButton = nullptr;
    lark::Menu* _menu = nullptr;
    float _margin = 10.0f;
    lark::Node* _timerNode = nullptr;
};

} // namespace game
