// Scene switching with and without the loading screen, the views of each scene, and
// the screen-scale functions.
#include "game/frame/VexoScreenManager.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "game/frame/LoadingView.h"
#include "game/frame/LogoView.h"
#include "game/frame/VexoBgLayer.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoSingletons.h"
#include "game/frame/VexoSoundManager.h"
#include "game/frame/VexoUiLayer.h"
#include "game/platform/VexoSDKManager.h"
#include "game/publisher/AppManager.h"
#include "game/publisher/PingFenManager.h"
#include "game/publisher/YinSiZhengCeManager.h"
#include "game/scenes/DanGaoView.h"
#include "game/scenes/DressView.h"
#include "game/scenes/HomeView.h"
#include "game/scenes/MakeUpView.h"
#include "game/scenes/MaskView.h"
#include "game/scenes/SelectBoyView.h"
#include "game/show/ShowView.h"
#include "game/state/MapView.h"
#include "game/state/TrophyManager.h"
#include "game/state/TrophyView.h"
#include "game/state/VexoData.h"
#include "game/state/VexoLocalManager.h"

using namespace lark;

namespace game {

namespace {

VexoScreenManager* gScreens = nullptr;

constexpr const char* kBackgroundMusic = "sound/bg.mp3";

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

// [SECTION] switching

void VexoScreenManager::changeScene(CURRENTSCENE scene, bool withLoading)
{
    // A trophy waiting to be announced takes precedence over every switch but the
    // one to the trophy scene itself; the notice leads there later.
    if (scene != SCENE_TROPHY && TrophyManager::getInstance()->getIsNewOpenTrophy()) {
        return;
    }
    // The painted face exists only in the make-up view; it is photographed before the
    // view can go.
    if (currentScene == SCENE_MAKE_UP) {
        if (auto* makeUp = dynamic_cast<MakeUpView*>(VexoMainLayer::getInstance()->getUINode())) {
            makeUp->onSaveFace();
        }
    }
    // Set before anything is removed: code running during the loading sequence already
    // sees the new scene.
    currentScene = scene;
    VexoSDKManager::hideBanner();
    if (VexoButtonLayer* buttons = VexoButtonLayer::getInstance()) {
        buttons->onSwitchBegin(scene);
    }

    // Clearing the effect layer also takes away a loading view still running its
    // sequence, so a second switch during the first one is the only one to finish.
    VexoEffectLayer* effects = VexoEffectLayer::getInstance();
    if (effects != nullptr) {
        effects->setIsScreenStar(false);
        effects->removeClickHead();
        effects->removeMoveHead();
        effects->removeAllChildren();
    }
    VexoSoundManager::getInstance()->onStopAllEffect();
    VexoLocalManager::getInstance()->onReadLocal();

    LoadingView* loading = withLoading ? LoadingView::create() : nullptr;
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

void VexoScreenManager::loadingCallBack()
{
    if (VexoButtonLayer* buttons = VexoButtonLayer::getInstance()) {
        buttons->changeScene();
    }
    switch (currentScene) {
    case SCENE_LOGO:
        VexoSDKManager::onAllInit();
        break;
    case SCENE_HOME:
        VexoSDKManager::showBanner();
        runFirstHomeSteps();
        if (VexoEffectLayer* effects = VexoEffectLayer::getInstance()) {
            effects->setIsScreenStar(true);
        }
        break;
    case SCENE_MAP:
        VexoSDKManager::showBanner();
        PingFenManager::getInstance()->check_add_pingfen();
        break;
    case SCENE_SELECT_BOY:
    case SCENE_MASK:
    case SCENE_MAKE_UP:
        VexoSDKManager::showBanner();
        VexoSDKManager::showInterstial();
        break;
    case SCENE_DRESS:
    case SCENE_DANGAO:
    case SCENE_SHOW:
    case SCENE_TROPHY:
        VexoSDKManager::showBanner();
        break;
    default:
        break;
    }
    if (VexoMainLayer* main = VexoMainLayer::getInstance()) {
        main->addUINode(createSceneView(currentScene));
    }
}

void VexoScreenManager::runFirstHomeSteps()
{
    VexoData* data = VexoData::getInstance();
    if (!data->getFirstHome()) {
        VexoSoundManager::getInstance()->onPlayBgSound(kBackgroundMusic);
    }
    if (!data->getFirstHome()) {
        YinSiZhengCeManager::getInstance()->addYinSiHttp();
        data->setFirstHome(true);
    }
    // Asked again on every entry until all four lists have come.
    if (!data->getISAPPQUEST()) {
        AppManager* apps = AppManager::getInstance();
        apps->addTuiChuAppHttp();
        apps->addXinAppHttp();
        apps->addHuoBaoAppHttp();
        apps->addChaPinAppHttp();
    }
}

Node* VexoScreenManager::createSceneView(CURRENTSCENE scene)
{
    switch (scene) {
    case SCENE_LOGO:
        return LogoView::create();
    case SCENE_HOME:
        return HomeView::create();
    case SCENE_MAP:
        return MapView::create();
    case SCENE_SELECT_BOY:
        return SelectBoyView::create();
    case SCENE_MASK:
        return MaskView::create();
    case SCENE_MAKE_UP:
        return MakeUpView::create();
    case SCENE_DRESS:
        return DressView::create();
    case SCENE_DANGAO:
        return DanGaoView::create();
    case SCENE_SHOW:
        return ShowView::create();
    case SCENE_TROPHY:
        return TrophyView::create();
    default:
        return nullptr;
    }
}

// [SECTION] scales

float VexoScreenManager::getScreenBigScale(float w, float h)
{
    Size win = winSize();
    return std::max(win.width / w, win.height / h);
}

float VexoScreenManager::getScreenSmallScale(float w, float h)
{
    Size win = winSize();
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
    return winSize().height * 0.0009765625f;
}

float VexoScreenManager::getScreenNodeScaleX(Node* node)
{
    float scale = 1.0f;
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
    for (Node* n = node->getParent(); n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

} // namespace game
