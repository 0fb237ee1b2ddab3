// The scene table, the frame's services and the panels of the frame's buttons, each
// made of the classes of the folders above the frame.
#include "game/app/GameRoot.h"

#include <memory>

#include "engine/core/Node.h"
#include "game/frame/LogoView.h"
#include "game/frame/VexoBgLayer.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/frame/VexoFrameServices.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoSoundManager.h"
#include "game/interaction/VexoEffectManager.h"
#include "game/platform/VexoSDKManager.h"
#include "game/publisher/AppManager.h"
#include "game/publisher/MoreGamesBtnView.h"
#include "game/publisher/PingFenManager.h"
#include "game/publisher/TuiChuView.h"
#include "game/publisher/YinSiZhengCeKuangView.h"
#include "game/publisher/YinSiZhengCeManager.h"
#include "game/scenes/DanGaoView.h"
#include "game/scenes/DressView.h"
#include "game/scenes/HomeView.h"
#include "game/scenes/MakeUpView.h"
#include "game/scenes/MaskView.h"
#include "game/scenes/SelectBoyView.h"
#include "game/show/PrintScreenView.h"
#include "game/show/ShowView.h"
#include "game/state/CollectionView.h"
#include "game/state/MapView.h"
#include "game/state/StepEndView.h"
#include "game/state/TrophyManager.h"
#include "game/state/TrophyView.h"
#include "game/state/VexoData.h"
#include "game/state/VexoLocalManager.h"

using lark::Node;

namespace game {

namespace {

constexpr const char* kBackgroundMusic = "sound/bg.mp3";

// The frame's banner, interstitial and progress are the platform bridge's and the
// state store's.
class GameFrameServices final : public VexoFrameServices {
public:
    float getBannerHeight() override { return VexoSDKManager::getBannerHeight(); }
    void setBannerY() override { VexoSDKManager::setBannerY(); }
    void showBanner() override { VexoSDKManager::showBanner(); }
    void hideBanner() override { VexoSDKManager::hideBanner(); }
    bool getBannerVisible() override { return VexoData::getInstance()->getBannerVisible(); }
    void onBannerPauseEnd() override { VexoData::getInstance()->setBannerClose(false); }
    void showInterstial() override { VexoSDKManager::showInterstial(); }
    void onReadLocal() override { VexoLocalManager::getInstance()->onReadLocal(); }
    // A newly won trophy holds back every switch but the one to the trophy shelf,
    // where its notice leads.
    bool getIsSwitchHeld(CURRENTSCENE scene) override
    {
        // The scene is compared first, so the way to the trophy shelf stays open without asking
        // the trophy manager.
        return scene != SCENE_TROPHY && TrophyManager::getInstance()->getIsNewOpenTrophy();
    }
};

// Gives every view class a function of the same type, returning Node*, whose address the scene
// table, the button actions and the panel factories can store. `View` needs a static create() and
// must derive from Node, and its full definition has to be included here for the pointer to
// convert.
template <typename View>
Node* build()
{
    return View::create();
}

// Music and the privacy text once a run; the catalogue on every entry until all four
// lists have come; then the falling stars.
void enterHome()
{
    VexoData* data = VexoData::getInstance();
    if (!data->getFirstHome()) {
        VexoSoundManager::getInstance()->onPlayBgSound(kBackgroundMusic);
    }
    // Tests the same flag as the block above, and the flag is set only here, at the end. Setting
    // it any earlier would skip the privacy text's request on the first entry.
    if (!data->getFirstHome()) {
        YinSiZhengCeManager::getInstance()->addYinSiHttp();
        data->setFirstHome(true);
    }
    // This function only reads the flag and never sets it, so entering home again before it turns
    // true sends all four requests again.
    if (!data->getISAPPQUEST()) {
        AppManager* apps = AppManager::getInstance();
        apps->addTuiChuAppHttp();
        apps->addXinAppHttp();
        apps->addHuoBaoAppHttp();
        apps->addChaPinAppHttp();
    }
    // The effect layer can be missing; home then opens without the stars.
    if (VexoEffectLayer* effects = VexoEffectLayer::getInstance()) {
        effects->setIsScreenStar(true);
    }
}

void enterMap()
{
    PingFenManager::getInstance()->check_add_pingfen();
}

// The groom scene's next button leads through the groom's own exit.
void nextInSelectBoy()
{
    // Null while no groom scene exists, in which case the press does nothing.
    if (SelectBoyView* boys = SelectBoyView::SelectBoyViewInstance) {
        boys->SclectBoylAction();
    }
}

// Everything stored here is a plain function or a lambda without captures. The singletons are
// looked up at the time of the call, so the actions hold no pointer that the reset between runs
// could leave dangling.
VexoButtonActions makeButtonActions()
{
    VexoButtonActions actions;
    actions.makeMoreGamesButton = &build<MoreGamesBtnView>;
    actions.makeCollection = &build<CollectionView>;
    actions.addBalloons = [](Node* layer) { StepEndView::addBalloons(layer); };
    actions.makePrintScreen = &build<PrintScreenView>;
    actions.makeStepEnd = &build<StepEndView>;
    actions.showCommon = &VexoSDKManager::showCommon;
    actions.pulse = [](Node* button) { VexoEffectManager::getInstance()->playBigToSmall(button); };
    return actions;
}

} // namespace

// The rows use designated initialisers, which must follow the order of the row type's members. A
// field that is not named keeps its default, so a new row names only what differs. The five rows
// marked as steps are the groom, mask, make-up, dress and DanGaoView scenes; the first three of
// them also show an interstitial.
VexoSceneTable GameRoot::makeSceneTable()
{
    VexoSceneTable table;
    // The platform bridge's onAllInit hangs on entering this scene. Launch goes straight to the
    // logo only when consent is already stored, and to the consent panel otherwise. Moved into
    // install(), which runs before consent is read, it would start without it.
    table.add({.scene = SCENE_LOGO,
               .makeView = &build<LogoView>,
               .showsBanner = false,
               .onEnter = &VexoSDKManager::onAllInit,
               .showsButtonBar = false});
    table.add({.scene = SCENE_HOME, .makeView = &build<HomeView>, .onEnter = &enterHome, .showsButtonBar = false});
    table.add({.scene = SCENE_MAP, .makeView = &build<MapView>, .onEnter = &enterMap, .showsMapButton = false});
    // The only row with its own onNext, so that the next button leaves through SelectBoyView's
    // exit.
    table.add({.scene = SCENE_SELECT_BOY,
               .makeView = &build<SelectBoyView>,
               .showsInterstitial = true,
               .onNext = &nextInSelectBoy,
               .nextButton = NEXT_KEPT,
               .isStep = true});
    table.add({.scene = SCENE_MASK, .makeView = &build<MaskView>, .showsInterstitial = true, .isStep = true});
    table.add({.scene = SCENE_MAKE_UP,
               .makeView = &build<MakeUpView>,
               .showsInterstitial = true,
               .nextButton = NEXT_SHOWN,
               .isStep = true});
    table.add({.scene = SCENE_DRESS, .makeView = &build<DressView>, .nextButton = NEXT_SHOWN, .isStep = true});
    table.add({.scene = SCENE_DANGAO, .makeView = &build<DanGaoView>, .nextButton = NEXT_KEPT, .isStep = true});
    table.add({.scene = SCENE_SHOW, .makeView = &build<ShowView>});
    table.add({.scene = SCENE_TROPHY, .makeView = &build<TrophyView>});
    return table;
}

// Launch calls this first, before VexoMain runs and before the first changeScene, which needs the
// scene table. Only functions and tables are handed over; no view is built here.
void GameRoot::install()
{
    // Ownership passes to the frame with the unique_ptr.
    VexoFrameServices::install(std::make_unique<GameFrameServices>());
    VexoScreenManager::setSceneTable(makeSceneTable());
    VexoButtonLayer::setActions(makeButtonActions());
    // The address of build is passed, not its result, so the exit panel is made only when the
    // frame asks for one; the policy panel below works the same way.
    VexoBgLayer::setExitPanelFactory(&build<TuiChuView>);
    VexoSDKManager::setPolicyPanelFactory(&build<YinSiZhengCeKuangView>);
}

} // namespace game
