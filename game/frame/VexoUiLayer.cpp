// The pop-up layer and the banner around full-screen panels.
#include "game/frame/VexoUiLayer.h"

#include "game/frame/VexoFrameServices.h"
#include "game/frame/VexoSingletons.h"

namespace game {

namespace {
VexoUiLayer* gUiLayer = nullptr;
}

VexoUiLayer* VexoUiLayer::getInstance()
{
    if (gUiLayer == nullptr) {
        gUiLayer = lark::createAndInit<VexoUiLayer>();
        if (gUiLayer != nullptr) {
            // This reference belongs to gUiLayer and keeps the layer alive while it has no parent;
            // destroyInstance gives it back.
            gUiLayer->retain();
            VexoSingletons::add("VexoUiLayer", &VexoUiLayer::destroyInstance);
        }
    }
    return gUiLayer;
}

void VexoUiLayer::destroyInstance()
{
    if (gUiLayer != nullptr) {
        // Detached while gUiLayer's reference still holds the layer, so the removal cannot free it
        // before release() runs.
        gUiLayer->removeFromParent();
        gUiLayer->release();
        gUiLayer = nullptr;
    }
}

void VexoUiLayer::addHideBannerUI(lark::Node* node)
{
    if (node == nullptr) {
        return;
    }
    addChild(node);
    // Read before hiding, since removeHideBannerUI decides by it: a banner already hidden gives
    // false, and then neither hideBanner nor showBanner is called.
    _bannerWasVisible = VexoFrameServices::get().getBannerVisible();
    if (_bannerWasVisible) {
        VexoFrameServices::get().hideBanner();
    }
}

void VexoUiLayer::removeHideBannerUI(lark::Node* node)
{
    removeChild(node, true);
    if (_bannerWasVisible) {
        VexoFrameServices::get().showBanner();
    }
}

} // namespace game
