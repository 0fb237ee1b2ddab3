// The home screen's build, its entrance timeline and its two buttons of its own
// ("start", "moregame"); the publisher's buttons are views of their own.
#include "game/scenes/HomeView.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/frame/VexoReaderManager.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoSoundManager.h"
#include "game/platform/VexoSDKManager.h"
#include "game/publisher/KeFuBtnView.h"
#include "game/publisher/MoreGamesView.h"
#include "game/publisher/RateUsView.h"
#include "game/publisher/YinSiZhengCeShuPingView.h"

using namespace lark;

namespace game {

namespace {

// The layouts are placed against this canvas, and the notice picture takes its scale from it too.
constexpr float kDesignWidth = 768.0f;
constexpr float kDesignHeight = 1024.0f;

// These names must match the nodes in the layout. A name that is not found gives null, and the
// step that needs it is skipped or replaced.
constexpr const char* kTitle = "title";
constexpr const char* kStart = "start";
constexpr const char* kCommon = "common";
constexpr const char* kMoreGame = "moregame";
constexpr const char* kCakeStand = "taizi";
constexpr const char* kGirl = "girl";
constexpr const char* kBoy = "boy";

constexpr const char* kClickSound = "click_btn.mp3";
constexpr const char* kStartSparkles = "xiaoxing.plist";

// EaseBackOut runs a little past the target before it settles, so the button briefly grows beyond
// sx and sy.
FiniteTimeAction* backOutScale(float duration, float sx, float sy)
{
    return EaseBackOut::create(ScaleTo::create(duration, sx, sy));
}

// The elastic ease swings around `home` and comes to rest exactly on it, so the caller must read
// `home` before it moves the node away.
FiniteTimeAction* slideHome(Vec2 home)
{
    return EaseElasticOut::create(MoveTo::create(HomeView::kRoleSlideTime, home), HomeView::kRoleElasticPeriod);
}

} // namespace

HomeView* HomeView::create()
{
    return createAndInit<HomeView>();
}

Node* HomeView::findUINode(const char* name) const
{
    return getUINode() != nullptr ? getUINode()->getChildByName(name) : nullptr;
}

// [SECTION] build and entrance

void HomeView::onRun()
{
    addUIBgNodeFromStudio(kBackgroundFile, ALIGN_CENTER, SCALE_COVER, kDesignWidth, kDesignHeight);
    addUINodeFromStudio(kLayoutFile, ALIGN_CENTER, SCALE_FIT, kDesignWidth, kDesignHeight);

    if (Node* title = findUINode(kTitle)) {
        title->setVisible(false);
    }
    // Read before the button shrinks: every later animation returns to this size.
    if (Node* start = findUINode(kStart)) {
        // Only the x scale is read and later used for both axes. Without a start button the value
        // stays 1.
        _startScale = start->getScaleX();
        start->setScale(0.0f);
    }
    // Both entrances start now and overlap. The couple slides from 0.3 to 3.3 s; the cake grows
    // from 1.0 to 1.5 s, the title drops from 2.5 to 3.0 s and squashes until 3.3 s, hops from 3.5
    // s, and the start button appears at 4.0 s.
    onAddDanGao();
    onRoleStart();
    if (Node* common = findUINode(kCommon)) {
        common->setVisible(false);
    }
    addPublisherButtons();
}

void HomeView::addPublisherButtons()
{
    RateUsView* rateUs = RateUsView::create();
    MoreGamesView* moreGames = MoreGamesView::create();
    YinSiZhengCeShuPingView* policy = YinSiZhengCeShuPingView::create();
    // The casts give the three views one common type for the loop. A view that could not be
    // created is skipped without holding back the others.
    for (Node* view : {static_cast<Node*>(rateUs), static_cast<Node*>(moreGames), static_cast<Node*>(policy)}) {
        if (view != nullptr) {
            // Added first, shifted second: the raise and the side shifts below are relative to the
            // place the view has once it is a child.
            addChild(view);
            view->setPositionY(view->getPositionY() + kPanelRaise);
        }
    }
    if (rateUs != nullptr) {
        rateUs->setPositionX(rateUs->getPositionX() + kRateUsShift);
    }
    if (moreGames != nullptr) {
        moreGames->setPositionX(moreGames->getPositionX() - kMoreGamesShift);
    }

    // Read once: the button keeps this place when the banner changes later.
    if (KeFuBtnView* support = KeFuBtnView::create()) {
        addChild(support);
        support->setPositionY(support->getPositionY() - VexoSDKManager::getBannerHeight());
    }

    if (Sprite* notice = Sprite::create(kNoticePicture)) {
        const Size win = Director::getInstance()->getWinSize();
        notice->setScale(VexoScreenManager::getScreenSmallScale(kDesignWidth, kDesignHeight) * kNoticeScale);
        // With the anchor at the middle of the bottom edge, the position (width / 2, 0) stands the
        // strip on the screen's lower edge, whatever its scaled height.
        notice->setAnchorPoint(Vec2(0.5f, 0.0f));
        notice->setPosition(win.width * 0.5f, 0.0f);
        addChild(notice);
    }
}

void HomeView::onAddDanGao()
{
    Node* stand = findUINode(kCakeStand);
    if (stand == nullptr) {
        // The title still comes, at the moment the cake would have finished.
        runAction(Sequence::create(DelayTime::create(kCakeDelay + kCakeGrowTime),
                                   CallFunc::create([this] { onTitleStart(); })));
        return;
    }
    stand->setScale(0.0f);
    // The stand's action, this view's callback: it runs only while the view lives.
    stand->runAction(Sequence::create(DelayTime::create(kCakeDelay), ScaleTo::create(kCakeGrowTime, 1.0f),
                                      CallFunc::create(whileAlive(this, [this] { onTitleStart(); }))));
}

void HomeView::onRoleStart()
{
    if (Node* girl = findUINode(kGirl)) {
        const Vec2 home = girl->getPosition();
        // The start is the mirror image of home across x = 0: a home at 250 starts at -250 and
        // slides 500 points.
        girl->setPositionX(-home.x);
        girl->runAction(Sequence::create(DelayTime::create(kRoleDelay), slideHome(home)));
    }
    if (Node* boy = findUINode(kBoy)) {
        const Vec2 home = boy->getPosition();
        // A fixed distance here, unlike the girl: a home at 500 starts at 1000.
        boy->setPositionX(home.x + kBoyStartOffset);
        boy->runAction(Sequence::create(DelayTime::create(kRoleDelay), slideHome(home)));
    }
}

void HomeView::onTitleStart()
{
    if (Node* title = findUINode(kTitle)) {
        // Read before the title is lifted, as the drop has to end at the layout's own place.
        const Vec2 home = title->getPosition();
        title->setVisible(true);
        title->setPositionY(home.y + kTitleRaise);
        // The drop and the squash take 1.0 + 0.5 + 3 × 0.1 = 1.8 s, less than the 2.0 s hop delay.
        // Keep it so: the hop takes the title's position at its start as its landing point and
        // would otherwise fix it in mid-air.
        title->runAction(Sequence::create(
            DelayTime::create(kTitleDropDelay), EaseBackOut::create(MoveTo::create(kTitleDropTime, home)),
            ScaleTo::create(kTitleSquashTime, 1.1f, 0.8f), ScaleTo::create(kTitleSquashTime, 0.9f, 1.1f),
            ScaleTo::create(kTitleSquashTime, kTitleRestScale)));
        // The view runs the hop, so a missing title simply never hops.
        runAction(Sequence::create(DelayTime::create(kTitleHopDelay), CallFunc::create([this] {
                                       if (Node* landed = findUINode(kTitle)) {
                                           landed->runAction(RepeatForever::create(JumpTo::create(
                                               kTitleHopTime, landed->getPosition(), kTitleHopHeight, 1)));
                                       }
                                   })));
    }
    // Outside the title's check on purpose: the start button is at scale 0 until the pulse begins,
    // so without this step it could never be tapped.
    runAction(Sequence::create(DelayTime::create(kPulseDelay), CallFunc::create([this] { Action(); })));
}

void HomeView::Action()
{
    Node* start = findUINode(kStart);
    if (start == nullptr) {
        return;
    }
    const float rest = _startScale;
    // The first half of the first round is also the button's entrance, from 0 up to 1.1 times its
    // rest size. With a layout scale of 0.8 it then swings between 0.88 and 0.8, one round a
    // second.
    start->runAction(RepeatForever::create(Sequence::create(backOutScale(kPulseTime, rest * kPulseFactor, rest * kPulseFactor),
                                                            backOutScale(kPulseTime, rest, rest))));
}

// [SECTION] touches

bool HomeView::onTouchBegan(Touch* touch, Event*)
{
    // Once pressed, start stays the click node: the screen takes nothing more until
    // the map replaces it.
    if (getClickNode() != nullptr && getClickNode()->getName() == kStart) {
        return false;
    }
    // Forgets the node of an earlier touch, such as "moregame", so that a miss leaves nothing
    // pressed.
    setClickNode(nullptr);
    const Vec2 point = touch->getLocation();
    Node* start = findUINode(kStart);
    // The start button, still at scale 0 before its entrance, answers no tap.
    if (getIsClickNode(start, point)) {
        setClickNode(start);
        return true;
    }
    Node* moreGame = findUINode(kMoreGame);
    if (getIsClickNode(moreGame, point)) {
        setClickNode(moreGame);
        return true;
    }
    return false;
}

void HomeView::onTouchEnded(Touch*, Event*)
{
    // Only the node found when the touch began counts; where the finger is lifted plays no part.
    Node* pressed = getClickNode();
    if (pressed == nullptr) {
        return;
    }
    if (pressed->getName() == kStart) {
        // The click node is deliberately left set. Clearing it here would lift the lock in
        // onTouchBegan and let a second tap restart the squeeze.
        onStart();
    } else if (pressed->getName() == kMoreGame) {
        VexoSDKManager::onMore();
    }
}

void HomeView::onStart()
{
    VexoSoundManager::getInstance()->onPlayEffect(kClickSound);
    Node* start = findUINode(kStart);
    // With no button there is no squeeze to wait for, so the map opens at once.
    if (start == nullptr) {
        VexoScreenManager::getInstance()->changeScene(SCENE_MAP, true);
        return;
    }
    if (VexoEffectLayer* effects = VexoEffectLayer::getInstance()) {
        effects->addParticle(kStartSparkles, start);
    }
    // The endless pulse would fight the squeeze over the scale. As it may be stopped at any size,
    // the next line puts the button back to rest first.
    start->stopAllActions();
    start->setScale(_startScale);
    // Up to 1.1 times in 0.1 s, back in 0.1 s, and the scene changes after 0.2 s. The change comes
    // last because the button running this sequence belongs to the scene being replaced.
    start->runAction(Sequence::create(
        backOutScale(kPressTime, _startScale * kPulseFactor, _startScale * kPulseFactor),
        backOutScale(kPressTime, _startScale, _startScale),
        CallFunc::create([] { VexoScreenManager::getInstance()->changeScene(SCENE_MAP, true); })));
}

} // namespace game
