// The policy panel's build, its page of text, the spinner and retries while the text
// has not come, the banner kept out of the way while it is up, and its touches.
#include "game/publisher/YinSiZhengCeKuangView.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/widgets/ScrollView.h"
#include "game/frame/VexoReaderManager.h"
#include "game/frame/VexoScreenManager.h"
#include "game/platform/VexoSDKManager.h"
#include "game/publisher/YinSiZhengCeManager.h"

using namespace lark;

namespace game {

namespace {

// Over the consent panel and the logo there is no banner to hide or bring back.
bool isBannerScene()
{
    const CURRENTSCENE scene = VexoScreenManager::getInstance()->currentScene;
    return scene != SCENE_NONE && scene != SCENE_LOGO;
}

} // namespace

YinSiZhengCeKuangView* YinSiZhengCeKuangView::create()
{
    return createAndInit<YinSiZhengCeKuangView>();
}

void YinSiZhengCeKuangView::onEnter()
{
    if (isBannerScene()) {
        VexoSDKManager::hideBanner();
    }
    SUIView::onEnter();
}

void YinSiZhengCeKuangView::onExit()
{
    if (isBannerScene()) {
        VexoSDKManager::showBanner();
    }
    SUIView::onExit();
}

// [SECTION] build

void YinSiZhengCeKuangView::onRun()
{
    // The page layout is loaded only once there is text for it: a layout kept as the
    // UI node without being on the tree would be freed under that pointer.
    addUIBgNodeFromStudio(kBackgroundFile, ALIGN_CENTER, SCALE_COVER, 680.0f, 1024.0f);
    _closeBar = VexoReaderManager::getNodeFromStudio680_1024(kCloseBarFile, ALIGN_TOP_CENTER, SCALE_WIDTH);
    if (_closeBar != nullptr) {
        addChild(_closeBar);
    }
    addBuJu();

    if (YinSiZhengCeManager::getInstance()->getYinSiNeiRong().empty()) {
        if (Sprite* spinner = Sprite::create(kSpinnerPicture)) {
            const Size win = Director::getInstance()->getWinSize();
            spinner->setName(kSpinnerName);
            spinner->setPosition(win.width * 0.5f, win.height * 0.5f);
            spinner->setScale(VexoScreenManager::getScreenSmallScale(768.0f, 1024.0f));
            spinner->runAction(RepeatForever::create(RotateBy::create(kSpinnerTurnTime, 360.0f)));
            addChild(spinner);
        }
    }
    addNeiRong();
}

void YinSiZhengCeKuangView::addBuJu()
{
    const Director* director = Director::getInstance();
    const Size win = director->getWinSize();
    const Rect safe = director->getSafeAreaRect();
    _inset = static_cast<int>(win.height - safe.size.height - safe.origin.y);
    const float inset = static_cast<float>(_inset);
    if (_closeBar != nullptr) {
        _closeBar->setPositionY(_closeBar->getPositionY() - inset);
    }
    if (Sprite* strip = Sprite::create(kInsetPicture)) {
        const Size picture = strip->getContentSize();
        strip->setAnchorPoint(Vec2(0.5f, 1.0f));
        strip->setPosition(win.width * 0.5f, win.height);
        if (!picture.isEmpty()) {
            strip->setScale(win.width / picture.width, inset / picture.height);
        }
        addChild(strip);
    }
}

void YinSiZhengCeKuangView::addNeiRong()
{
    const std::string& text = YinSiZhengCeManager::getInstance()->getYinSiNeiRong();
    if (text.empty()) {
        YinSiZhengCeManager::getInstance()->addYinSiHttp();
        // On the panel itself: the retries end with it.
        runAction(Sequence::create(DelayTime::create(kRetryDelay),
                                   CallFunc::create(whileAlive(this, [this] { addNeiRong(); }))));
        return;
    }
    removeChildByName(kSpinnerName);

    Node* ui = VexoReaderManager::getNodeFromStudio680_1024(kLayoutFile, ALIGN_TOP_CENTER, SCALE_FIT);
    if (ui == nullptr) {
        return;
    }
    setUINode(ui);
    if (auto* info = ui->getChildByName<Label>(kTextName)) {
        info->setString(text);
    }

    const Size win = Director::getInstance()->getWinSize();
    float bar = 0.0f;
    if (_closeBar != nullptr) {
        if (Node* tiao = _closeBar->getChildByName(kBarName)) {
            bar = static_cast<float>(static_cast<int>(tiao->getContentSize().height * _closeBar->getScaleY()));
        }
    }
    ScrollView* scroll = ScrollView::create(Size(win.width, win.height - static_cast<float>(_inset) - bar));
    scroll->setName(kScrollName);
    scroll->setDirection(ScrollView::Direction::Vertical);
    scroll->setBounceable(false);
    scroll->setSwallowTouches(false);
    scroll->setAnchorPoint(Vec2::zero());
    scroll->setPosition(Vec2::zero());
    addChild(scroll);
    scroll->getContainer()->addChild(ui);

    const float pageHeight = win.height * kPageHeights;
    scroll->setContentSize(Size(win.width, pageHeight));
    ui->setPositionY(ui->getPositionY() + pageHeight - win.height);
    scroll->setContentOffset(scroll->minContainerOffset(), false);
}

// [SECTION] touches

ScrollView* YinSiZhengCeKuangView::getScrollView() const
{
    return getChildByName<ScrollView>(kScrollName);
}

bool YinSiZhengCeKuangView::onTouchBegan(Touch* touch, Event* event)
{
    setClickNode(nullptr);
    Node* close = _closeBar != nullptr ? _closeBar->getChildByName(kCloseName) : nullptr;
    if (getIsClickNode(close, touch->getLocation())) {
        setClickNode(close);
    } else if (ScrollView* scroll = getScrollView()) {
        scroll->onTouchBegan(touch, event);
    }
    // Claimed whatever it hits: nothing below the panel may be touched while it is up.
    return true;
}

void YinSiZhengCeKuangView::onTouchMoved(Touch* touch, Event* event)
{
    if (getClickNode() != nullptr) {
        return;
    }
    if (ScrollView* scroll = getScrollView()) {
        scroll->onTouchMoved(touch, event);
    }
}

void YinSiZhengCeKuangView::onTouchEnded(Touch* touch, Event* event)
{
    if (getClickNode() != nullptr) {
        setClickNode(nullptr);
        // Wherever the finger is lifted.
        removeFromParent();
        return;
    }
    if (ScrollView* scroll = getScrollView()) {
        scroll->onTouchEnded(touch, event);
    }
}

} // namespace game
