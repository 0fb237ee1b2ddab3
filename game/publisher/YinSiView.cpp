// The consent panel: its layout, the pop-in of the dialog "di", and the three things
// on it that answer a touch once the pop-in is over.
#include "game/publisher/YinSiView.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/events/Touch.h"
#include "engine/services/SettingsStore.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoReaderManager.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoSoundManager.h"
#include "game/platform/VexoSDKManager.h"

using namespace lark;

namespace game {

namespace {

constexpr const char* kLayout = "yinsizhengce_res/yinsi_view_shu.csb";
constexpr const char* kOpenSound = "yinsizhengce_res/tanchukuang.mp3";
constexpr const char* kAgreeSound = "yinsizhengce_res/tanjinkuang.mp3";
constexpr const char* kDialog = "di";
constexpr const char* kAgree = "agree";
constexpr const char* kDisagree = "disagree";
constexpr const char* kPolicyLink = "yinsi_lianjie";
constexpr float kPopInTime = 0.5f;

void hideButtonBar()
{
    if (VexoButtonLayer* buttons = VexoButtonLayer::getInstance()) {
        buttons->setVisible(false);
    }
}

} // namespace

YinSiView* YinSiView::create()
{
    return lark::createAndInit<YinSiView>();
}

void YinSiView::onRun()
{
    VexoSoundManager::getInstance()->onPlayEffect(kOpenSound);

    Node* ui = VexoReaderManager::getNodeFromStudio680_1024(kLayout, ALIGN_CENTER, SCALE_FIT);
    if (ui != nullptr) {
        setUINode(ui);
        addChild(ui);
        if (Node* dialog = ui->getChildByName(kDialog)) {
            const Size win = Director::getInstance()->getWinSize();
            const Vec2 centre(win.width * 0.5f, win.height * 0.5f);
            Node* parent = dialog->getParent();
            dialog->setPosition(parent->convertToNodeSpace(centre));
            dialog->setScale(0.0f);
            dialog->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(kPopInTime, 1.0f)),
                                               CallFunc::create(whileAlive(this, [this] { _ready = true; }))));
        }
    }
    hideButtonBar();
}

bool YinSiView::onTouchBegan(Touch* touch, Event*)
{
    // Claimed whatever it hits: nothing below the panel may be touched while it is up.
    if (!_ready || getUINode() == nullptr) {
        return true;
    }
    Node* dialog = getUINode()->getChildByName(kDialog);
    if (dialog == nullptr) {
        return true;
    }
    const Vec2 point = touch->getLocation();
    if (getIsClickNode(dialog->getChildByName(kAgree), point)) {
        // One consent: a second tap before the dialog has gone must not ask twice.
        _ready = false;
        SettingsStore::getInstance().setBoolForKey(kConsentKey, true);
        VexoSoundManager::getInstance()->onPlayEffect(kAgreeSound);
        // The switch removes this panel, the dialog and this very action with it; the
        // action manager keeps what it runs alive until the step is over.
        dialog->runAction(Sequence::create(Hide::create(), CallFunc::create([] { VexoSDKManager::showSplash(); }),
                                           DelayTime::create(kLogoDelay), CallFunc::create([] {
                                               hideButtonBar();
                                               VexoScreenManager::getInstance()->changeScene(SCENE_LOGO, false);
                                           })));
    } else if (getIsClickNode(dialog->getChildByName(kDisagree), point)) {
        // Nothing is stored: the panel comes again at the next launch.
        VexoSDKManager::onExit();
    } else if (getIsClickNode(dialog->getChildByName(kPolicyLink), point)) {
        VexoSDKManager::onYinSiZhengCe();
    }
    return true;
}

} // namespace game
