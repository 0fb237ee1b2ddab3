// The natives of org.playbox.lib.GameProbe, linked only into the probe build of the
// game library (the shipped objects plus this file): they launch the game inside the
// library as a device would, run frames of its render loop, and read back the state
// the Java side's callbacks change, which the shipped library keeps to itself, and
// what the layout loader makes inside the library after that launch.
#include <jni.h>

#include <cstdlib>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Node.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/JniJavaBridge.h"
#include "engine/services/SettingsStore.h"
#include "game/app/GameApplication.h"
#include "game/frame/VexoMain.h"
#include "game/frame/VexoScreenManager.h"
#include "game/state/VexoData.h"

namespace {

// Bits of the mask that bannerState returns. Each is a distinct power of two so they can be ORed
// and tested separately: 19 is 16 + 2 + 1, so kStrip, kLoaded and kVisible are set.
constexpr int kVisible = 1;
constexpr int kLoaded = 2;
constexpr int kPaused = 4;
constexpr int kRewardReady = 8;
constexpr int kStrip = 16;
constexpr int kMarker = 32;

// Null when no scene is running as well as when the name is not found, so callers must check the
// result before using it.
lark::Node* rootChild(const char* name)
{
    lark::Scene* scene = lark::Director::getInstance()->getRunningScene();
    return scene != nullptr ? scene->getChildByName(name) : nullptr;
}

} // namespace

// Can be called repeatedly in one process: the shared singletons are put back first, and only then
// is the game started. The window size, resource root and settings have to be in place before
// applicationDidFinishLaunching runs.
extern "C" JNIEXPORT jboolean JNICALL Java_org_playbox_lib_GameProbe_launch(JNIEnv* env, jclass, jstring assets,
                                                                           jint width, jint height, jint safeTop,
                                                                           jboolean consent)
{
    // A fresh run each time, as a new process would have.
    game::resetGameForNewRun();
    lark::Application::destroyInstance();
    lark::Director* director = lark::Director::getInstance();
    director->reset();
    director->setWinSize(lark::Size(static_cast<float>(width), static_cast<float>(height)));
    // The origin stays at 0,0 and only the height shrinks: a height of 1920 with safeTop 80 gives
    // a safe area 1840 high.
    director->setSafeAreaRect(lark::Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height - safeTop)));
    lark::FileUtils& files = lark::FileUtils::getInstance();
    files.reset();
    files.setResourceRoot(lark::javaStringToUtf8(env, assets));
    lark::SettingsStore& settings = lark::SettingsStore::getInstance();
    settings.close();
    settings.openDefault(); // no folder given: in memory
    // Without consent the key is left unwritten rather than stored as false, so the game meets it
    // as missing.
    if (consent == JNI_TRUE) {
        settings.setBoolForKey(game::GameApplication::kConsentKey, true);
    }
    lark::AudioEngine::getInstance().reset();
    // A fixed seed makes std::rand give the same sequence after each launch.
    std::srand(1);

    lark_game_main();
    lark::Application* app = lark::Application::getInstance();
    // False means either that no application instance exists after lark_game_main or that the
    // launch itself reported failure.
    return app != nullptr && app->applicationDidFinishLaunching() ? JNI_TRUE : JNI_FALSE;
}

// Runs the loop on the calling thread with a fixed step, so 60 frames advance the game by one
// second however long they really take. A count of zero or less runs nothing.
extern "C" JNIEXPORT void JNICALL Java_org_playbox_lib_GameProbe_frames(JNIEnv*, jclass, jint count)
{
    lark::Director* director = lark::Director::getInstance();
    for (jint i = 0; i < count; ++i) {
        director->mainLoop(1.0f / 60.0f);
    }
}

// Joins two sources: four flags from the game's data, and two bits for what the running scene
// shows. A node that is missing reads the same as one that is hidden.
extern "C" JNIEXPORT jint JNICALL Java_org_playbox_lib_GameProbe_bannerState(JNIEnv*, jclass)
{
    const game::VexoData* data = game::VexoData::getInstance();
    lark::Node* strip = rootChild(game::VexoMain::kBannerBackground);
    lark::Node* marker = rootChild(game::VexoMain::kAdsMarker);
    return (data->getBannerVisible() ? kVisible : 0) | (data->getBannerSuccess() ? kLoaded : 0) |
           (data->getBannerClose() ? kPaused : 0) | (data->getRewardVideoSuccess() ? kRewardReady : 0) |
           (strip != nullptr && strip->isVisible() ? kStrip : 0) |
           (marker != nullptr && marker->isVisible() ? kMarker : 0);
}

extern "C" JNIEXPORT jint JNICALL Java_org_playbox_lib_GameProbe_scene(JNIEnv*, jclass)
{
    // This is the screen manager's own record, not the director's running scene that rootChild
    // searches.
    return game::VexoScreenManager::getInstance()->currentScene;
}

extern "C" JNIEXPORT jfloat JNICALL Java_org_playbox_lib_GameProbe_stripHeight(JNIEnv*, jclass)
{
    lark::Node* strip = rootChild(game::VexoMain::kBannerBackground);
    // -1 tells a missing strip from one whose height is 0.
    return strip != nullptr ? strip->getBoundingBox().size.height : -1.0f;
}

extern "C" JNIEXPORT jstring JNICALL Java_org_playbox_lib_GameProbe_lastSoundOp(JNIEnv* env, jclass)
{
    const auto& records = lark::AudioEngine::getInstance().records();
    // The empty check comes first because back() on an empty container is undefined.
    return lark::newJavaString(env, records.empty() ? std::string() : records.back().op);
}

extern "C" JNIEXPORT jstring JNICALL Java_org_playbox_lib_GameProbe_layoutNodeType(JNIEnv* env, jclass, jstring layout,
                                                                                  jstring name)
{
    // The RefPtr holds the tree until the function returns, which keeps the raw node pointer below
    // usable while its type name is read.
    lark::RefPtr<lark::Node> root(lark::LayoutLoader::createNode(lark::javaStringToUtf8(env, layout)));
    lark::Node* node = root ? root->findDescendantByName(lark::javaStringToUtf8(env, name)) : nullptr;
    // An empty string covers both a layout that gave no root and a name not found in it.
    return lark::newJavaString(env, node != nullptr ? node->getTypeName() : "");
}
