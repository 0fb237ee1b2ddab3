// Calls into the Java side and the callback handlers.
#include "game/platform/VexoSDKManager.h"

namespace game {

// TODO(platform-bridge): every operation below calls its "org/playbox/lib/PlayboxHelper"
// method and keeps the banner flags of VexoData; built in the next step.
void VexoSDKManager::showBanner() {}
void VexoSDKManager::hideBanner() {}
void VexoSDKManager::changeBanner() {}

float VexoSDKManager::getBannerHeight()
{
    return kBannerMargin;
}

void VexoSDKManager::setBannerY() {}
void VexoSDKManager::showInterstial() {}
void VexoSDKManager::showRewardVideo() {}

bool VexoSDKManager::isRewardVideoLoader()
{
    return false;
}

void VexoSDKManager::showSplash() {}
void VexoSDKManager::onAllInit() {}
void VexoSDKManager::showCommon() {}
void VexoSDKManager::onCommon() {}
void VexoSDKManager::onMore() {}
void VexoSDKManager::onExit() {}
void VexoSDKManager::onApp(const std::string&) {}
void VexoSDKManager::onYinSiZhengCe() {}

void VexoSDKManager::onBannerSuccess() {}
void VexoSDKManager::onBannerClose() {}
void VexoSDKManager::onRewardVideoSuccess() {}
void VexoSDKManager::onRewardVideoClose(bool) {}

void VexoSDKManager::onJavaEvent(lark::JavaEvent event)
{
    switch (event) {
    case lark::JavaEvent::BannerSuccess:
        onBannerSuccess();
        break;
    case lark::JavaEvent::BannerClose:
        onBannerClose();
        break;
    case lark::JavaEvent::RewardVideoSuccess:
        onRewardVideoSuccess();
        break;
    case lark::JavaEvent::RewardVideoClose:
        onRewardVideoClose(false);
        break;
    case lark::JavaEvent::RewardVideoCloseComplete:
        onRewardVideoClose(true);
        break;
    }
}

} // namespace game
