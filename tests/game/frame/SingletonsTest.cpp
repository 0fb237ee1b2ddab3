// The singletons' one owner: the reset between runs destroys whatever registered on
// creation, the last made first, without being told about it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/services/SettingsStore.h"
#include "game/app/GameApplication.h"
#include "game/frame/VexoBgLayer.h"
#include "game/frame/VexoButtonLayer.h"
#include "game/frame/VexoEffectLayer.h"
#include "game/frame/VexoMainLayer.h"
#include "game/frame/VexoScreenManager.h"
#include "game/frame/VexoSingletons.h"
#include "game/frame/VexoSoundManager.h"
#include "game/frame/VexoUiLayer.h"
#include "game/interaction/VexoEffectManager.h"
#include "game/platform/VexoLockManager.h"
#include "game/platform/VexoSDKManager.h"
#include "game/publisher/AppManager.h"
#include "game/publisher/PingFenManager.h"
#include "game/publisher/YinSiZhengCeManager.h"
#include "game/state/CollectionManager.h"
#include "game/state/MapManager.h"
#include "game/state/TrophyManager.h"
#include "game/state/VexoData.h"
#include "game/state/VexoLocalManager.h"
#include "tests/game/GameStage.h"

using namespace game;

namespace {

std::vector<std::string> gDestroyed;

// Managers of the shape the game's have, unknown to the reset. Destroying the
// second makes the third, as a view reaching a manager on its way out would.
template <int N>
class TestManager {
public:
    static TestManager* getInstance()
    {
        if (sInstance == nullptr) {
            sInstance = new TestManager();
            VexoSingletons::add(name().c_str(), &TestManager::destroyInstance);
        }
        return sInstance;
    }
    static void destroyInstance()
    {
        if (sInstance == nullptr) {
            return;
        }
        delete sInstance;
        sInstance = nullptr;
        gDestroyed.push_back(name());
        if (N == 2) {
            TestManager<3>::getInstance();
        }
    }
    static bool exists() { return sInstance != nullptr; }
    static std::string name() { return "TestManager" + std::to_string(N); }

private:
    static inline TestManager* sInstance = nullptr;
};

using SingletonsTest = game::testing::GameStage;

TEST_F(SingletonsTest, ResetDestroysUnlistedManagersLastMadeFirst)
{
    gDestroyed.clear();
    std::vector<std::string> made = VexoSingletons::getNames(); // the root's wiring
    TestManager<1>::getInstance();
    TestManager<2>::getInstance();
    TestManager<1>::getInstance(); // asked again: still made first
    made.insert(made.end(), {"TestManager1", "TestManager2"});
    ASSERT_EQ(VexoSingletons::getNames(), made);

    resetGameForNewRun();

    EXPECT_FALSE(TestManager<1>::exists());
    EXPECT_FALSE(TestManager<2>::exists());
    EXPECT_FALSE(TestManager<3>::exists()) << "made during the reset, destroyed by it too";
    EXPECT_EQ(gDestroyed, (std::vector<std::string>{"TestManager2", "TestManager3", "TestManager1"}));
    EXPECT_TRUE(VexoSingletons::getNames().empty());

    // Made again in the next run, it is destroyed again.
    TestManager<1>::getInstance();
    resetGameForNewRun();
    EXPECT_FALSE(TestManager<1>::exists());
    EXPECT_EQ(gDestroyed.back(), "TestManager1");
}

bool recorded(const std::string& name)
{
    const std::vector<std::string> names = VexoSingletons::getNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(SingletonsTest, NothingMadeInARunOutlivesTheReset)
{
    // The game's singletons, each with the way to ask for it.
    const std::vector<std::pair<std::string, std::function<void()>>> singletons = {
        {"VexoBgLayer", [] { VexoBgLayer::getInstance(); }},
        {"VexoMainLayer", [] { VexoMainLayer::getInstance(); }},
        {"VexoButtonLayer", [] { VexoButtonLayer::getInstance(); }},
        {"VexoUiLayer", [] { VexoUiLayer::getInstance(); }},
        {"VexoEffectLayer", [] { VexoEffectLayer::getInstance(); }},
        {"VexoScreenManager", [] { VexoScreenManager::getInstance(); }},
        {"VexoSoundManager", [] { VexoSoundManager::getInstance(); }},
        {"VexoEffectManager", [] { VexoEffectManager::getInstance(); }},
        {"VexoLockManager", [] { VexoLockManager::getInstance(); }},
        {"AppManager", [] { AppManager::getInstance(); }},
        {"PingFenManager", [] { PingFenManager::getInstance(); }},
        {"YinSiZhengCeManager", [] { YinSiZhengCeManager::getInstance(); }},
        {"MapManager", [] { MapManager::getInstance(); }},
        {"TrophyManager", [] { TrophyManager::getInstance(); }},
        {"CollectionManager", [] { CollectionManager::getInstance(); }},
        {"VexoLocalManager", [] { VexoLocalManager::getInstance(); }},
        {"VexoData", [] { VexoData::getInstance(); }},
    };

    // A run that reaches every one of them: launch, every scene, the bar's panels, a
    // reward video and a closed banner.
    lark::SettingsStore::getInstance().setBoolForKey(GameApplication::kConsentKey, true);
    lark_game_main();
    ASSERT_TRUE(lark::Application::getInstance()->applicationDidFinishLaunching());
    for (CURRENTSCENE scene : {SCENE_HOME, SCENE_MAP, SCENE_SELECT_BOY, SCENE_MASK, SCENE_MAKE_UP, SCENE_DRESS,
                               SCENE_DANGAO, SCENE_SHOW, SCENE_TROPHY}) {
        VexoScreenManager::getInstance()->changeScene(scene, false);
        frames(2);
    }
    VexoButtonLayer::getInstance()->onCollect(nullptr);
    VexoButtonLayer::getInstance()->onSave(nullptr);
    VexoSDKManager::onRewardVideoSuccess();
    VexoSDKManager::onRewardVideoClose(true);
    VexoSDKManager::onBannerClose();
    seconds(1.0f);
    for (const auto& [name, ask] : singletons) {
        EXPECT_TRUE(recorded(name)) << name << " made in the run and recorded";
    }
    // Held here too: the reset must let go of every layer, wherever it is.
    std::vector<lark::RefPtr<lark::Node>> layers = {
        lark::RefPtr<lark::Node>(VexoBgLayer::getInstance()), lark::RefPtr<lark::Node>(VexoMainLayer::getInstance()),
        lark::RefPtr<lark::Node>(VexoButtonLayer::getInstance()), lark::RefPtr<lark::Node>(VexoUiLayer::getInstance()),
        lark::RefPtr<lark::Node>(VexoEffectLayer::getInstance())};

    resetGameForNewRun();

    EXPECT_TRUE(VexoSingletons::getNames().empty());
    for (const lark::RefPtr<lark::Node>& layer : layers) {
        EXPECT_EQ(layer->getParent(), nullptr) << layer->getTypeName();
        EXPECT_EQ(layer->getReferenceCount(), 1u) << layer->getTypeName() << " held by nothing of the game";
    }
    // Asked for again, each one is made anew (only a new instance is recorded): the
    // reset left none of them standing.
    for (const auto& [name, ask] : singletons) {
        ask();
        EXPECT_TRUE(recorded(name)) << name << " made anew";
    }
}

} // namespace
