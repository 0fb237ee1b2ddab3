// The policy panel's build, its page of text, the spinner and retries while the text
// has not come, the banner kept out of the way while it is up, and its touches.
#include "game/publisher/YinSiZhengCeKuangView.h"

#include <cmath>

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

    if (auto* info = ui->getChildByName<Label>(kTextName)) {
        fillPage(info, scroll->getContainer(), text);
    }
}

// The label gets the lines of the text that can come into view and no more: below the
// content's bottom nothing is ever shown, and a label of a whole long answer would
// take the main thread for a second to lay out and then be too tall to draw at all.
// Whether a prefix reaches far enough is measured on the label itself (its font, size
// and wrapping), on prefixes that double until they pass the page's last line.
void YinSiZhengCeKuangView::fillPage(Label* info, Node* content, const std::string& text)
{
    const float scale = VexoScreenManager::getScreenNodeScaleY(info) / VexoScreenManager::getScreenNodeScaleY(content);
    const Vec2 top = content->convertToNodeSpace(info->getParent()->convertToWorldSpace(info->getPosition()));
    info->setString("Ag");
    const float lineHeight = info->getContentSize().height;
    // Only a label hung from its top grows downwards, away from what is already shown.
    if (info->getAnchorPoint().y != 1.0f || lineHeight <= 0.0f || scale <= 0.0f || top.y <= 0.0f) {
        info->setString(text);
        return;
    }
    // One line more than the page holds, and one more again: the last line of a cut
    // prefix may break differently from the whole text's.
    const std::size_t shownLines = static_cast<std::size_t>(std::ceil(top.y / scale / lineHeight)) + 2;
    for (std::size_t bytes = kFirstPageBytes;; bytes *= 2) {
        if (bytes >= text.size()) {
            info->setString(text);
            return;
        }
        std::size_t cut = bytes;
        // Not inside a UTF-8 sequence: its continuation bytes are 10xxxxxx.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        info->setString(text.substr(0, cut));
        if (info->getLineCount() > shownLines) {
            return;
        }
    }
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
