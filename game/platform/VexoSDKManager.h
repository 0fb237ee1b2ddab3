// The only place the game calls the Java side for advertisements and system
// services, and the handlers of the Java side's five callbacks. No state of its own:
// the banner and reward-video flags live in VexoData. The banner strip is the pair
// of hidden sprites "banner_bg" and "__ads" on the root scene.
#pragma once

#include <functional>
#include <string>

#include "engine/services/JavaBridge.h"

namespace lark {
class Node;
}

namespace game {

class VexoSDKManager {
public:
    static constexpr const char* kJavaClass = "org/playbox/lib/PlayboxHelper";
    // Added to the Java side's banner height: the strip keeps this margin below it.
    // getBannerHeight also adds the cut-out above the safe area; setBannerY sends only
    // the cut-out, truncated to whole units.
    static constexpr float kBannerMargin = 15.0f;

    static void showBanner();
    static void hideBanner();
    static void changeBanner();
    static float getBannerHeight();
    static void setBannerY();
    static void showInterstial();
    static void showRewardVideo();
    static bool isRewardVideoLoader();
    static void showSplash();
    static void onAllInit();
    static void showCommon();
    static void onCommon();
    static void onMore();
    static void onExit();
    static void onApp(const std::string& link);
    static void onYinSiZhengCe();
    // Makes the privacy-policy panel onYinSiZhengCe opens (null: none); set by the
    // composition root, which knows the panel. Kept until the reset between runs.
    static void setPolicyPanelFactory(std::function<lark::Node*()> make);

    // ---- the Java side's callbacks -----------------------------------------------------
    static void onBannerSuccess();
    static void onBannerClose();
    static void onRewardVideoSuccess();
    // `complete`: the video was watched to the end.
    static void onRewardVideoClose(bool complete);

    // The one door of the five callbacks to the handlers above: the native entry
    // points come here on a device, the engine's Java bridge on the desktop.
    static void onJavaEvent(lark::JavaEvent event);
};

} // namespace game
