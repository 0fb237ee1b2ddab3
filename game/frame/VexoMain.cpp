// The root scene and the layer stack, in their fixed order.
#include "game/frame/VexoMain.h"

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Node.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/VexoBgLayer.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/frame/VexoFrameServices.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoUiLayer.h"

using namespace lark;

namespace game {

void VexoMain::onRun()
{
    FileUtils& files = FileUtils::getInstance();
    for (const char* path : {"common", "sound", "particle"}) {
        files.addSearchPath(path);
    }

    Scene* root = Scene::create();
    Director::getInstance()->runWithScene(root);

    // The saved progress is in place before any layer is built.
    VexoFrameServices& services = VexoFrameServices::get();
    services.onReadLocal();

    // Same depth for all: drawn and hit-tested in the order added, bottom to top.
    Node* layers[] = {VexoBgLayer::getInstance(), VexoMainLayer::getInstance(), VexoButtonLayer::getInstance(),
                      VexoUiLayer::getInstance(), VexoEffectLayer::getInstance()};
    for (Node* layer : layers) {
        if (layer != nullptr) {
            root->addChild(layer, 0);
        }
    }

    const Size win = Director::getInstance()->getWinSize();
    const float bannerHeight = services.getBannerHeight();
    // A 10 × 10 picture stretched into a strip as wide as the window and as tall as
    // the banner, at the top.
    if (Sprite* strip = Sprite::create("hei.png")) {
        strip->setAnchorPoint(Vec2(0.5f, 1.0f));
        strip->setPosition(win.width * 0.5f, win.height);
        strip->setName(kBannerBackground);
        strip->setScale(win.width * 0.1f, bannerHeight * 0.1f);
        strip->setVisible(false);
        root->addChild(strip, 0);
    }
    if (Sprite* marker = Sprite::create("ads.png")) {
        marker->setAnchorPoint(Vec2(0.5f, 0.0f));
        marker->setPosition(win.width * 0.5f, win.height - bannerHeight);
        marker->setName(kAdsMarker);
        marker->setVisible(false);
        root->addChild(marker, 0);
    }

    services.setBannerY();
}

} // namespace game
