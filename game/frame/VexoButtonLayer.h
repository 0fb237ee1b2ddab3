// The always-present control layer above the scene view: the folding settings menu
// in the top-left corner, the pulsing "next" button in the top-right corner, and the
// two advertisement timers (interstitial throttle, banner cool-down). It adapts to
// every scene switch through changeScene. The panels and effects its buttons open
// belong to the folders above the frame: the composition root hands them in as
// VexoButtonActions before the bar is made.
#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "engine/core/Node.h"
#include "engine/events/EventListener.h"
#include "game/frame/VexoScreenManager.h"

namespace lark {
class Event;
class Menu;
class MenuItemImage;
class Ref;
class Touch;
} // namespace lark

namespace game {

// What the bar's buttons open. A factory left unset makes nothing, an action left
// unset does nothing.
struct VexoButtonActions {
    // The more-games button view, a child of the bar below the menu.
    std::function<lark::Node*()> makeMoreGamesButton;
    // The card album, put on VexoUiLayer by the collect button.
    std::function<lark::Node*()> makeCollection;
    // The balloon burst of a celebration, on `layer`.
    std::function<void(lark::Node* layer)> addBalloons;
    // The screenshot panel, put up with the banner hidden by the save button.
    std::function<lark::Node*()> makePrintScreen;
    // The step completion panel, put on VexoMainLayer by the next button.
    std::function<lark::Node*()> makeStepEnd;
    // The common button's call to the platform.
    std::function<void()> showCommon;
    // The short scale pulse of a pressed button.
    std::function<void(lark::Node* button)> pulse;
};

class VexoButtonLayer : public lark::Layer {
public:
    static constexpr float kInterstitialPause = 30.0f;
    static constexpr float kBannerPause = 120.0f;
    static constexpr float kNextToMapDelay = 2.5f;
    // Fold and unfold: the fan-out move, the swing back to upright, the gear's turn.
    static constexpr float kMoveTime = 0.3f;
    static constexpr float kSettleTime = 0.1f;
    static constexpr float kGearTurnTime = 0.15f;
    static constexpr float kSwing = 60.0f;
    // The more-games button keeps this much further below the last button.
    static constexpr float kMoreGamesGap = 20.0f;
    static constexpr float kNextPulseTime = 1.5f;

    static VexoButtonLayer* getInstance();
    static void destroyInstance();
    // The actions of the bars made from now on (the bar builds its more-games button as
    // it is made); kept until the reset between runs.
    static void setActions(VexoButtonActions actions);

    bool init() override;
    void onEnter() override;
    const char* getTypeName() const override { return "VexoButtonLayer"; }

    void onRun();
    // The play steps, the only scenes with a step for the next button to end.
    static bool getIsStepScene(CURRENTSCENE scene);
    // A switch to `scene` has begun: outside the play steps the next button goes at once.
    void onSwitchBegin(CURRENTSCENE scene);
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

    // The tap-outside listener: claims a touch while the menu is out, from the start of
    // its unfold until a fold has hidden the gear-close button; the touch's end folds
    // the menu.
    bool onTouchBegan(lark::Touch* touch, lark::Event* event);
    void onTouchEnded(lark::Touch* touch, lark::Event* event);

    // ---- for tests and the driver -------------------------------------------------------
    lark::Menu* getMenu() const { return _menu; }
    lark::MenuItemImage* getNextButton() const { return _nextButton; }
    lark::Node* getMoreGamesButton() const { return _moreGamesButton; }
    // f: the step between two buttons of the fan, (gear width + margin) × the small scale.
    float getButtonStep() const;

private:
    lark::MenuItemImage* makeButton(const char* picture, void (VexoButtonLayer::*action)(lark::Ref*));
    void updateSoundButtons();
    // Stops what the button is doing (a menu button cut off in a pulse goes back to its
    // resting scale), then runs the fan move: to `to` eased (back-out when unfolding,
    // back-in when folding) while turning to `swing` (none when 0), upright again in
    // kSettleTime, hidden at the end when asked.
    void moveButton(lark::Node* button, lark::Vec2 to, bool unfolding, float swing, bool hideAtEnd);
    // Where the more-games button stands below the menu origin, `buttons` steps down.
    lark::Vec2 getMoreGamesPosition(int buttons) const;

    bool _canBeShowFull = true;
    // Set by the unfold as it starts, cleared by the fold.
    bool _isUnfolded = false;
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
    lark::Node* _moreGamesButton = nullptr;
    lark::Menu* _menu = nullptr;
    float _margin = 10.0f;
    lark::Node* _timerNode = nullptr;
    // The small scale of the window at build time, s of every placement.
    float _scale = 1.0f;
    lark::RefPtr<lark::EventListenerTouchOneByOne> _touchListener;
};

} // namespace game
