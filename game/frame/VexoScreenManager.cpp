// Scene switching with and without the loading screen, through the scene table, and
// the screen-scale functions.
#include "game/frame/VexoScreenManager.h"

#include <algorithm>
#include <utility>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "game/frame/LoadingView.h"
#include "game/frame/VexoBaseView.h"
#include "game/frame/VexoBgLayer.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/frame/VexoFrameServices.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoSingletons.h"
#include "game/frame/VexoSoundManager.h"
#include "game/frame/VexoUiLayer.h"

using namespace lark;

namespace game {

namespace {

VexoScreenManager* gScreens = nullptr;

// Kept apart from the VexoScreenManager object, so the table can be set before the first
// getInstance() and is not lost in destroyInstance().
VexoSceneTable& sceneTable()
{
    static VexoSceneTable table;
    return table;
}

void forgetSceneTable()
{
    sceneTable() = {};
}

Size winSize()
{
    return Director::getInstance()->getWinSize();
}

void clearLayer(Node* layer)
{
    if (layer != nullptr) {
        layer->removeAllChildren();
    }
}

} // namespace

VexoScreenManager* VexoScreenManager::getInstance()
{
    if (gScreens == nullptr) {
        gScreens = new VexoScreenManager();
        VexoSingletons::add("VexoScreenManager", &VexoScreenManager::destroyInstance);
    }
    return gScreens;
}

void VexoScreenManager::destroyInstance()
{
    delete gScreens;
    gScreens = nullptr;
}

void VexoScreenManager::setSceneTable(VexoSceneTable table)
{
    // Replaces the whole table; rows set earlier are not merged in.
    sceneTable() = std::move(table);
    VexoSingletons::add("VexoScreenManager scene table", &forgetSceneTable);
}

const VexoSceneTable& VexoScreenManager::getSceneTable()
{
    return sceneTable();
}

// [SECTION] switching

void VexoScreenManager::changeScene(CURRENTSCENE scene, bool withLoading)
{
    // A notice waiting to be announced (a newly won trophy) takes precedence; it leads
    // to its own scene later.
    VexoFrameServices& services = VexoFrameServices::get();
    // Asked before anything is touched, so a switch that is held back leaves the current scene as
    // it was.
    if (services.getIsSwitchHeld(scene)) {
        return;
    }
    // What the old view leaves behind (the painted face of make-up) is settled before
    // the view can go.
    if (VexoMainLayer* main = VexoMainLayer::getInstance()) {
        // The cast gives null both for an empty layer and for a view that is not a VexoBaseView;
        // neither has anything to settle.
        if (auto* view = dynamic_cast<VexoBaseView*>(main->getUINode())) {
            view->leaveScene();
        }
    }
    // Set before anything is removed: code running during the loading sequence already
    // sees the new scene.
    currentScene = scene;
    services.hideBanner();
    if (VexoButtonLayer* buttons = VexoButtonLayer::getInstance()) {
        buttons->onSwitchBegin(scene);
    }

    // Clearing the effect layer also takes away a loading view still running its
    // sequence, so a second switch during the first one is the only one to finish.
    VexoEffectLayer* effects = VexoEffectLayer::getInstance();
    if (effects != nullptr) {
        // Turned off first, so the layer's star schedule adds no new stars to the cleared layer.
        effects->setIsScreenStar(false);
        effects->removeClickHead();
        effects->removeMoveHead();
        effects->removeAllChildren();
    }
    VexoSoundManager::getInstance()->onStopAllEffect();
    services.onReadLocal();

    LoadingView* loading = withLoading ? LoadingView::create() : nullptr;
    // Without a loading view, or a layer to put it on, the whole switch happens inside this call.
    // The UI layer is cleared only if loading was asked for, as the sequence below would have
    // done; a plain switch leaves it alone.
    if (loading == nullptr || effects == nullptr) {
        if (withLoading) {
            log("changeScene: no loading screen; switching at once");
            clearLayer(VexoUiLayer::getInstance());
        }
        clearLayer(VexoMainLayer::getInstance());
        clearLayer(VexoBgLayer::getInstance());
        loadingCallBack();
        return;
    }

    effects->addChild(loading, kLoadingDepth);
    // The steps run one after another, so each delay counts from the step before it. The old views
    // go before the caches are purged, as pictures still in use could not be let go, and the new
    // view is built after the purge. The loading view removes itself last and so stays up
    // throughout. The callbacks capture nothing and fetch each singleton when they run.
    loading->runAction(Sequence::create(
        DelayTime::create(kLoadingClearDelay), CallFunc::create([] {
            clearLayer(VexoMainLayer::getInstance());
            clearLayer(VexoBgLayer::getInstance());
            clearLayer(VexoUiLayer::getInstance());
        }),
        DelayTime::create(kLoadingPurgeDelay), CallFunc::create([] { Director::getInstance()->purgeCachedData(); }),
        DelayTime::create(kLoadingBuildDelay), CallFunc::create([] { VexoScreenManager::getInstance()->loadingCallBack(); }),
        DelayTime::create(kLoadingEndDelay), RemoveSelf::create()));
}

// The second half of a switch, run at once or from the loading sequence. It takes the target from
// currentScene, which changeScene must have set. A scene without a row still updates the button
// bar, but gets no banner and no view.
void VexoScreenManager::loadingCallBack()
{
    if (VexoButtonLayer* buttons = VexoButtonLayer::getInstance()) {
        buttons->changeScene();
    }
    // The row is used until the view is made, so neither onEnter nor makeView may change the scene
    // table.
    const VexoSceneRow* row = sceneTable().find(currentScene);
    if (row != nullptr) {
        VexoFrameServices& services = VexoFrameServices::get();
        if (row->showsBanner) {
            services.showBanner();
        }
        if (row->showsInterstitial) {
            services.showInterstial();
        }
        if (row->onEnter) {
            row->onEnter();
        }
    }
    Node* view = row != nullptr && row->makeView ? row->makeView() : nullptr;
    if (VexoMainLayer* main = VexoMainLayer::getInstance()) {
        // A null view is ignored by addUINode, which leaves the main layer empty.
        main->addUINode(view);
    }
}

// [SECTION] scales

float VexoScreenManager::getScreenBigScale(float w, float h)
{
    Size win = winSize();
    // Fills the window and lets the longer side run over. A 768 × 1024 design in a 1080 × 1920
    // window has ratios 1.40625 and 1.875; 1.875 makes it 1440 × 1920.
    return std::max(win.width / w, win.height / h);
}

float VexoScreenManager::getScreenSmallScale(float w, float h)
{
    Size win = winSize();
    // Keeps the whole design visible: with the same numbers 1.40625 makes it 1080 × 1440, leaving
    // 480 of the height free.
    return std::min(win.width / w, win.height / h);
}

float VexoScreenManager::getScreenFullScaleX(float w)
{
    return winSize().width / w;
}

float VexoScreenManager::getScreenFullScaleY(float h)
{
    return winSize().height / h;
}

float VexoScreenManager::getScreenBigScale680_1024()
{
    return std::max(getScreenFullScaleX680_1024(), getScreenFullScaleY680_1024());
}

float VexoScreenManager::getScreenSmallScale680_1024()
{
    return std::min(getScreenFullScaleX680_1024(), getScreenFullScaleY680_1024());
}

float VexoScreenManager::getScreenFullScaleX680_1024()
{
    return winSize().width / 680.0f;
}

float VexoScreenManager::getScreenFullScaleY680_1024()
{
    // The factor is exactly 1/1024, so a window 1536 high gives 1.5.
    return winSize().height * 0.0009765625f;
}

float VexoScreenManager::getScreenNodeScaleX(Node* node)
{
    float scale = 1.0f;
    // Multiplies the node's own scale with that of every ancestor: 0.5 under a parent at 2 gives
    // 1. Null gives 1.
    for (Node* n = node; n != nullptr; n = n->getParent()) {
        scale *= n->getScaleX();
    }
    return scale;
}

float VexoScreenManager::getScreenNodeScaleY(Node* node)
{
    float scale = 1.0f;
    for (Node* n = node; n != nullptr; n = n->getParent()) {
        scale *= n->getScaleY();
    }
    return scale;
}

bool VexoScreenManager::getScreenNodeVisible(Node* node)
{
    if (node == nullptr) {
        return false;
    }
    // Starts at the parent, so the answer covers the ancestors only; the node's own visible flag
    // is left to the caller. A node without a parent gives true.
    for (Node* n = node->getParent(); n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

} // namespace game
