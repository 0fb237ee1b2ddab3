// Every call into "org/playbox/lib/PlayboxHelper", the banner flags around them, and
// the handlers of the Java side's callbacks. The flags live in VexoData; the strip
// is the pair of hidden placeholders VexoMain puts on the root scene.
#include "game/platform/VexoSDKManager.h"

#include <climits>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoMain.h"
#include "game/frame/VexoSingletons.h"
#include "game/frame/VexoSoundManager.h"
#include "game/platform/VexoLockManager.h"
#include "game/state/VexoData.h"

using namespace lark;

namespace game {

namespace {

void callVoid(const char* method)
{
    JavaBridge::get()->callStaticVoidMethod(VexoSDKManager::kJavaClass, method, JavaBridge::kVoidSignature);
}

void callVoid(const char* method, const std::string& arg)
{
    JavaBridge::get()->callStaticVoidMethod(VexoSDKManager::kJavaClass, method, JavaBridge::kVoidStringSignature,
                                            arg);
}

std::function<Node*()>& policyPanelFactory()
{
    static std::function<Node*()> make;
    return make;
}

void forgetPolicyPanelFactory()
{
    policyPanelFactory() = nullptr;
}

std::string callString(const char* method)
{
    return JavaBridge::get()->callStaticStringMethod(VexoSDKManager::kJavaClass, method,
                                                     JavaBridge::kStringSignature);
}

// Both placeholders go together; a launch that could not make one still moves the other.
void setStripVisible(bool shown)
{
    Scene* scene = Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        return;
    }
    for (const char* name : {VexoMain::kBannerBackground, VexoMain::kAdsMarker}) {
        if (Node* node = scene->getChildByName(name)) {
            node->setVisible(shown);
        }
    }
}

// The integer the text starts with, as a device reads it: blanks, a sign, digits;
// 0 when there are no digits.
int parseLeadingInt(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Summed on the negative side, which holds INT_MIN; a number past the range stops
    // growing at the limit instead of wrapping into a strip of any size.
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 - (text[i] - '0');
        if (value < INT_MIN) {
            value = INT_MIN;
            break;
        }
    }
    if (negative) {
        return static_cast<int>(value);
    }
    return value < -static_cast<long long>(INT_MAX) ? INT_MAX : static_cast<int>(-value);
}

// The strip above the safe area: 0 on a screen without a cut-out.
float topInset()
{
    const Director* director = Director::getInstance();
    const Size win = director->getWinSize();
    const Rect safe = director->getSafeAreaRect();
    return win.height - safe.size.height - safe.origin.y;
}

} // namespace

// [SECTION] banner

void VexoSDKManager::showBanner()
{
    VexoData* data = VexoData::getInstance();
    // A banner the user closed stays away, Java side included, until the pause ends.
    if (data->getBannerClose()) {
        return;
    }
    if (data->getBannerSuccess()) {
        changeBanner();
    }
    data->setBannerVisible(true);
    callVoid("showBanner");
}

void VexoSDKManager::hideBanner()
{
    setStripVisible(false);
    VexoData::getInstance()->setBannerVisible(false);
    callVoid("hideBanner");
}

void VexoSDKManager::changeBanner()
{
    setStripVisible(true);
}

float VexoSDKManager::getBannerHeight()
{
    // A missing method answers "", which reads as 0 like any text without digits.
    const int banner = parseLeadingInt(callString("getBannerHeight"));
    return static_cast<float>(static_cast<double>(banner) + kBannerMargin + topInset());
}

void VexoSDKManager::setBannerY()
{
    // Below the cut-out only; the margin is the game's, not the Java side's.
    const long long inset = static_cast<long long>(std::trunc(topInset()));
    callVoid("setBannerY", std::to_string(inset));
}

// [SECTION] full-screen advertisements

void VexoSDKManager::showInterstial()
{
    VexoButtonLayer* buttons = VexoButtonLayer::getInstance();
    if (buttons == nullptr || !buttons->getCanBeShowFull()) {
        return;
    }
    callVoid("showInterstitial");
}

void VexoSDKManager::showRewardVideo()
{
    // Paused here and resumed only by a close callback: a Java side that never
    // calls back leaves the music off.
    VexoSoundManager::getInstance()->onStopBgSoundAD();
    // One video per ready report: the next lock waits for the next report.
    VexoData::getInstance()->setRewardVideoSuccess(false);
    callVoid("showRewardVideo");
}

bool VexoSDKManager::isRewardVideoLoader()
{
    return VexoData::getInstance()->getRewardVideoSuccess();
}

void VexoSDKManager::showSplash()
{
    callVoid("showSplash");
}

// [SECTION] system services

void VexoSDKManager::onAllInit()
{
    callVoid("onAllInit");
}

void VexoSDKManager::showCommon()
{
    callVoid("showCommon");
}

void VexoSDKManager::onCommon()
{
    callVoid("onCommon");
}

void VexoSDKManager::onMore()
{
    callVoid("onMore");
}

void VexoSDKManager::onExit()
{
    callVoid("onExit");
}

void VexoSDKManager::onApp(const std::string& link)
{
    callVoid("onApp", link);
}

void VexoSDKManager::onYinSiZhengCe()
{
    Scene* scene = Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        return;
    }
    // Above every layer: added last at the layers' depth.
    const std::function<Node*()>& make = policyPanelFactory();
    if (Node* panel = make ? make() : nullptr) {
        scene->addChild(panel);
    }
}

void VexoSDKManager::setPolicyPanelFactory(std::function<Node*()> make)
{
    policyPanelFactory() = std::move(make);
    VexoSingletons::add("VexoSDKManager policy panel", &forgetPolicyPanelFactory);
}

// [SECTION] callbacks of the Java side

void VexoSDKManager::onBannerSuccess()
{
    VexoData* data = VexoData::getInstance();
    data->setBannerSuccess(true);
    // Nobody wants the banner now: the next showBanner puts the strip up.
    if (data->getBannerVisible()) {
        showBanner();
    }
}

void VexoSDKManager::onBannerClose()
{
    setStripVisible(false);
    VexoData* data = VexoData::getInstance();
    data->setBannerVisible(false);
    data->setBannerSuccess(false);
    data->setBannerClose(true);
    if (VexoButtonLayer* buttons = VexoButtonLayer::getInstance()) {
        buttons->setBannerClose();
    }
}

void VexoSDKManager::onRewardVideoSuccess()
{
    VexoData::getInstance()->setRewardVideoSuccess(true);
    VexoLockManager::getInstance()->changeLockIcon();
}

void VexoSDKManager::onRewardVideoClose(bool complete)
{
    VexoSoundManager::getInstance()->onPlayBgSoundAD();
    VexoLockManager::getInstance()->onRewardVideoClose(complete);
}

void VexoSDKManager::onJavaEvent(JavaEvent event)
{
    switch (event) {
    case JavaEvent::BannerSuccess:
        onBannerSuccess();
        break;
    case JavaEvent::BannerClose:
        onBannerClose();
        break;
    case JavaEvent::RewardVideoSuccess:
        onRewardVideoSuccess();
        break;
    case JavaEvent::RewardVideoClose:
        onRewardVideoClose(false);
        break;
    case JavaEvent::RewardVideoCloseComplete:
        onRewardVideoClose(true);
        break;
    }
}

} // namespace game
