// The button bar: the folding menu under the gear, the pulsing next button, the
// more-games button, the tap-outside fold, and the two advertisement timers on a
// node of their own. What the panels it opens show is theirs; which panels they are,
// and how the bar looks in each scene, the composition root tells.
#include "game/frame/VexoButtonLayer.h"

#include <utility>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/frame/VexoFrameServices.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoSingletons.h"
#include "game/frame/VexoSoundManager.h"
#include "game/frame/VexoUiLayer.h"

using namespace lark;

namespace game {

namespace {

VexoButtonLayer* gButtons = nullptr;

constexpr const char* kClickSound = "click_btn.mp3";
constexpr const char* kRevealSound = "lingling.mp3";
constexpr const char* kCheerSound = "hecai.mp3";
constexpr const char* kRevealParticle = "xiaoxing.plist";
// The one pending switch to the map after next; a second press replaces it.
constexpr int kNextToMapTag = 1601;

void playEffect(const char* file)
{
    VexoSoundManager::getInstance()->onPlayEffect(file);
}

VexoButtonActions& actions()
{
    static VexoButtonActions set;
    return set;
}

void forgetActions()
{
    actions() = {};
}

Node* make(const std::function<Node*()>& factory)
{
    return factory ? factory() : nullptr;
}

} // namespace

void VexoButtonLayer::setActions(VexoButtonActions set)
{
    actions() = std::move(set);
    VexoSingletons::add("VexoButtonLayer actions", &forgetActions);
}

VexoButtonLayer* VexoButtonLayer::getInstance()
{
    if (gButtons == nullptr) {
        gButtons = lark::createAndInit<VexoButtonLayer>();
        // Kept for the whole run, also before the root scene holds it.
        if (gButtons != nullptr) {
            gButtons->retain();
            VexoSingletons::add("VexoButtonLayer", &VexoButtonLayer::destroyInstance);
            gButtons->onRun();
        }
    }
    return gButtons;
}

void VexoButtonLayer::destroyInstance()
{
    if (gButtons != nullptr) {
        gButtons->removeFromParent();
        // A layer that never joined a scene still has its timers and fan moves queued;
        // their callbacks hold the bare layer, so they go before it does.
        gButtons->cleanup();
        gButtons->release();
        gButtons = nullptr;
    }
}

bool VexoButtonLayer::init()
{
    return lark::Layer::init();
}

void VexoButtonLayer::onEnter()
{
    // Made once; the layer brings it back on every entry.
    if (!_touchListener) {
        _touchListener = RefPtr<EventListenerTouchOneByOne>(EventListenerTouchOneByOne::create());
        _touchListener->setSwallowTouches(true);
        // The layer takes it out of the dispatcher when it leaves the stage or dies.
        _touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
        _touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
        _touchListener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
        addEventListener(_touchListener.get());
    }
    Layer::onEnter();
}

// [SECTION] building

MenuItemImage* VexoButtonLayer::makeButton(const char* picture, void (VexoButtonLayer::*action)(Ref*))
{
    // The same picture for all three looks; a missing one still gives an (empty) button.
    MenuItemImage* button =
        MenuItemImage::create(picture, picture, picture, [this, action](Ref* sender) { (this->*action)(sender); });
    button->setScale(_scale);
    return button;
}

void VexoButtonLayer::onRun()
{
    _scale = VexoScreenManager::getScreenSmallScale(768.0f, 1024.0f);
    const Size win = Director::getInstance()->getWinSize();
    const float bannerHeight = VexoFrameServices::get().getBannerHeight();

    _collectButton = makeButton("mainbtn_collect.png", &VexoButtonLayer::onCollect);
    _nextButton = makeButton("mainbtn_next.png", &VexoButtonLayer::onNext);
    _setOnButton = makeButton("mainbtn_set_on.png", &VexoButtonLayer::onSetOn);
    _setOffButton = makeButton("mainbtn_set_off.png", &VexoButtonLayer::onSetOff);
    _homeButton = makeButton("mainbtn_home.png", &VexoButtonLayer::onHome);
    _musicOnButton = makeButton("mainbtn_music_on.png", &VexoButtonLayer::onMusicOff);
    _musicOffButton = makeButton("mainbtn_music_off.png", &VexoButtonLayer::onMusicOn);
    _saveButton = makeButton("mainbtn_save.png", &VexoButtonLayer::onSave);
    _commonButton = makeButton("mainbtn_common.png", &VexoButtonLayer::onCommon);
    _mapButton = makeButton("mainbtn_map.png", &VexoButtonLayer::onMap);

    // Added in this order, so the gears are drawn (and hit) above the folded buttons
    // that rest under them.
    _menu = Menu::create(_homeButton, _collectButton, _musicOnButton, _musicOffButton, _saveButton, _commonButton,
                         _mapButton, _setOnButton, _setOffButton);
    const Size gear = _setOnButton->getContentSize();
    _menu->setPosition((gear.width * 0.5f + _margin) * _scale,
                       win.height - bannerHeight - (gear.height * 0.5f + _margin) * _scale);
    addChild(_menu);

    Menu* nextMenu = Menu::create(_nextButton);
    nextMenu->setPosition(0.0f, 0.0f);
    const Size next = _nextButton->getContentSize();
    _nextButton->setPosition(win.width - (next.width * 0.5f + _margin) * _scale,
                             win.height - bannerHeight - (next.height * 0.5f + _margin) * _scale);
    _nextButton->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(kNextPulseTime, 0.8f * _scale),
                                                                  ScaleTo::create(kNextPulseTime, 1.2f * _scale))));
    addChild(nextMenu);

    _moreGamesButton = make(actions().makeMoreGamesButton);
    if (_moreGamesButton != nullptr) {
        _moreGamesButton->setPosition(_menu->getPosition());
        addChild(_moreGamesButton);
    }

    onSetOff(nullptr);

    _timerNode = Node::create();
    addChild(_timerNode);
}

float VexoButtonLayer::getButtonStep() const
{
    if (_setOnButton == nullptr) {
        return 0.0f;
    }
    return (_setOnButton->getContentSize().width + _margin) * _scale;
}

Vec2 VexoButtonLayer::getMoreGamesPosition(int buttons) const
{
    const Vec2 origin = _menu->getPosition();
    return {origin.x, origin.y - (static_cast<float>(buttons) * getButtonStep() + kMoreGamesGap)};
}

// [SECTION] folding

void VexoButtonLayer::moveButton(Node* button, Vec2 to, bool unfolding, float swing, bool hideAtEnd)
{
    if (button == nullptr) {
        return;
    }
    ActionInterval* move = MoveTo::create(kMoveTime, to);
    ActionInterval* eased = unfolding ? static_cast<ActionInterval*>(EaseBackOut::create(move))
                                      : static_cast<ActionInterval*>(EaseBackIn::create(move));
    std::vector<FiniteTimeAction*> steps;
    steps.push_back(swing != 0.0f ? static_cast<FiniteTimeAction*>(Spawn::create(eased, RotateTo::create(kMoveTime, swing)))
                                  : static_cast<FiniteTimeAction*>(eased));
    steps.push_back(RotateTo::create(kSettleTime, 0.0f));
    if (hideAtEnd) {
        steps.push_back(Hide::create());
    }
    button->stopAllActions();
    // The save and common pulses scale up and back; stopped halfway they would leave
    // the button enlarged for good.
    if (button->getParent() == _menu) {
        button->setScale(_scale);
    }
    button->runAction(Sequence::create(steps));
}

void VexoButtonLayer::onSetOn(Ref*)
{
    if (_menu == nullptr) {
        return;
    }
    playEffect(kClickSound);
    const float f = getButtonStep();
    _isUnfolded = true;

    _setOnButton->stopAllActions();
    _setOnButton->runAction(Sequence::create(RotateTo::create(kGearTurnTime, kSwing), RotateTo::create(kGearTurnTime, 0.0f),
                                             Hide::create()));
    _setOffButton->stopAllActions();
    _setOffButton->runAction(Sequence::create(DelayTime::create(2.0f * kGearTurnTime), Show::create()));

    _homeButton->setVisible(true);
    moveButton(_homeButton, Vec2(f, 0.0f), true, kSwing, false);
    _collectButton->setVisible(true);
    moveButton(_collectButton, Vec2(2.0f * f, 0.0f), true, kSwing, false);

    updateSoundButtons();
    moveButton(_musicOnButton, Vec2(0.0f, -f), true, -kSwing, false);
    moveButton(_musicOffButton, Vec2(0.0f, -f), true, -kSwing, false);

    _saveButton->setVisible(true);
    moveButton(_saveButton, Vec2(0.0f, -2.0f * f), true, -kSwing, false);
    _commonButton->setVisible(true);
    moveButton(_commonButton, Vec2(0.0f, -3.0f * f), true, -kSwing, false);
    // Shown or not by the scene (none on the map).
    moveButton(_mapButton, Vec2(0.0f, -4.0f * f), true, -kSwing, false);

    moveButton(_moreGamesButton, getMoreGamesPosition(_mapButton->isVisible() ? 6 : 5), true, -kSwing, false);
}

void VexoButtonLayer::onSetOff(Ref* sender)
{
    if (_menu == nullptr) {
        return;
    }
    // Silent when code folds the menu (a scene switch, another button).
    if (sender != nullptr) {
        playEffect(kClickSound);
    }
    const float f = getButtonStep();
    _isUnfolded = false;

    _setOnButton->stopAllActions();
    _setOnButton->runAction(Sequence::create(DelayTime::create(2.0f * kGearTurnTime), Show::create()));
    _setOffButton->stopAllActions();
    _setOffButton->runAction(Sequence::create(RotateTo::create(kGearTurnTime, kSwing),
                                              RotateTo::create(kGearTurnTime, 0.0f), Hide::create()));

    moveButton(_homeButton, Vec2::zero(), false, kSwing, true);
    for (MenuItemImage* button : {_musicOnButton, _musicOffButton, _saveButton, _commonButton}) {
        moveButton(button, Vec2::zero(), false, -kSwing, true);
    }
    // Folded, the collect button rests right of the gear and the map button below it.
    moveButton(_collectButton, Vec2(f, 0.0f), false, kSwing, false);
    moveButton(_mapButton, Vec2(0.0f, -f), false, 0.0f, false);

    moveButton(_moreGamesButton, getMoreGamesPosition(_mapButton->isVisible() ? 3 : 2), false, -kSwing, false);
}

bool VexoButtonLayer::onTouchBegan(Touch*, Event*)
{
    // From the gear press on, not only once the close gear shows 0.3 s later: the
    // fanning buttons are already over the scene, which must not take the tap. Until
    // a fold has hidden the close gear the menu is still out. Shown, not only
    // flagged: a bar hidden in home or on the logo takes no taps.
    return _setOffButton != nullptr && (_isUnfolded || _setOffButton->isVisible()) &&
           VexoScreenManager::getScreenNodeVisible(_setOffButton);
}

void VexoButtonLayer::onTouchEnded(Touch*, Event*)
{
    onSetOff(nullptr);
}

// [SECTION] button actions

void VexoButtonLayer::onHome(Ref*)
{
    onSetOff(nullptr);
    VexoScreenManager::getInstance()->changeScene(SCENE_HOME, true);
    // After the switch, which stops every effect playing.
    playEffect(kClickSound);
}

void VexoButtonLayer::onMap(Ref*)
{
    onSetOff(nullptr);
    VexoScreenManager::getInstance()->changeScene(SCENE_MAP, true);
    playEffect(kClickSound);
}

void VexoButtonLayer::updateSoundButtons()
{
    const bool on = VexoSoundManager::getInstance()->getIsSoundOn();
    _musicOnButton->setVisible(on);
    _musicOffButton->setVisible(!on);
}

void VexoButtonLayer::onMusicOff(Ref*)
{
    playEffect(kClickSound);
    VexoSoundManager::getInstance()->onStopSound();
    updateSoundButtons();
}

void VexoButtonLayer::onMusicOn(Ref*)
{
    playEffect(kClickSound);
    VexoSoundManager::getInstance()->onPlaySound();
    updateSoundButtons();
}

void VexoButtonLayer::onCollect(Ref*)
{
    if (VexoUiLayer* ui = VexoUiLayer::getInstance(); ui != nullptr) {
        if (Node* album = make(actions().makeCollection)) {
            ui->addChild(album);
        }
    }
    playEffect(kClickSound);
    // The balloons alone, not the step panel: its touch barrier would stay on this
    // layer, which no scene switch clears.
    if (actions().addBalloons) {
        actions().addBalloons(this);
    }
    playEffect(kCheerSound);
}

void VexoButtonLayer::onSave(Ref*)
{
    if (VexoUiLayer* ui = VexoUiLayer::getInstance(); ui != nullptr) {
        ui->addHideBannerUI(make(actions().makePrintScreen));
    }
    playEffect(kClickSound);
    if (_saveButton != nullptr && actions().pulse) {
        actions().pulse(_saveButton);
    }
}

void VexoButtonLayer::onCommon(Ref*)
{
    if (actions().showCommon) {
        actions().showCommon();
    }
    playEffect(kClickSound);
    if (_commonButton != nullptr) {
        // A pulse still running would otherwise start the next one from its peak.
        _commonButton->setScale(_scale);
        if (actions().pulse) {
            actions().pulse(_commonButton);
        }
    }
}

void VexoButtonLayer::onNext(Ref*)
{
    onSetOff(nullptr);
    if (_nextButton != nullptr) {
        _nextButton->setVisible(false);
    }
    playEffect(kClickSound);

    const VexoSceneRow* row =
        VexoScreenManager::getSceneTable().find(VexoScreenManager::getInstance()->currentScene);
    if (row != nullptr && row->onNext) {
        // A scene with an exit of its own (the groom's) ends in the step panel itself.
        row->onNext();
        return;
    }

    if (VexoMainLayer* main = VexoMainLayer::getInstance(); main != nullptr) {
        if (Node* panel = make(actions().makeStepEnd)) {
            main->addChild(panel);
        }
    }
    playEffect(kCheerSound);
    stopActionByTag(kNextToMapTag);
    Action* toMap = runAction(Sequence::create(DelayTime::create(kNextToMapDelay), CallFunc::create([] {
                                                   VexoScreenManager::getInstance()->changeScene(SCENE_MAP, true);
                                               })));
    toMap->setTag(kNextToMapTag);
}

void VexoButtonLayer::onNextVisible(bool show)
{
    if (_nextButton == nullptr) {
        return;
    }
    _nextButton->setVisible(show);
    if (show) {
        if (VexoEffectLayer* effects = VexoEffectLayer::getInstance()) {
            effects->addParticle(kRevealParticle, _nextButton);
        }
        playEffect(kRevealSound);
    }
}

// [SECTION] scene adaptation

bool VexoButtonLayer::getIsStepScene(CURRENTSCENE scene)
{
    const VexoSceneRow* row = VexoScreenManager::getSceneTable().find(scene);
    return row != nullptr && row->isStep;
}

void VexoButtonLayer::onSwitchBegin(CURRENTSCENE scene)
{
    // The bar adapts only when the new view is built, 1.1 s in; until then the next
    // button would still answer under the loading picture.
    if (_nextButton != nullptr && !getIsStepScene(scene)) {
        _nextButton->setVisible(false);
    }
}

void VexoButtonLayer::changeScene()
{
    if (_menu == nullptr) {
        return;
    }
    // A scene without a row: the whole bar, and no step for the next button to end.
    const VexoSceneRow* row =
        VexoScreenManager::getSceneTable().find(VexoScreenManager::getInstance()->currentScene);
    const VexoSceneRow rest;
    const VexoSceneRow& rules = row != nullptr ? *row : rest;
    setVisible(rules.showsButtonBar);
    _mapButton->setVisible(rules.showsMapButton);
    switch (rules.nextButton) {
    case NEXT_SHOWN:
        _nextButton->setVisible(true);
        break;
    case NEXT_KEPT:
        break;
    case NEXT_HIDDEN:
    default:
        _nextButton->setVisible(false);
        break;
    }
    // After the map button's visibility, which decides where the more-games button rests.
    onSetOff(nullptr);
}

// [SECTION] advertisement timers

bool VexoButtonLayer::getCanBeShowFull()
{
    if (!_canBeShowFull || _timerNode == nullptr) {
        return false;
    }
    _canBeShowFull = false;
    _timerNode->runAction(
        Sequence::create(DelayTime::create(kInterstitialPause), CallFunc::create([this] { _canBeShowFull = true; })));
    return true;
}

void VexoButtonLayer::setBannerClose()
{
    if (_timerNode == nullptr) {
        return;
    }
    _timerNode->runAction(Sequence::create(DelayTime::create(kBannerPause),
                                           CallFunc::create([] { VexoFrameServices::get().onBannerPauseEnd(); })));
}

} // namespace game
