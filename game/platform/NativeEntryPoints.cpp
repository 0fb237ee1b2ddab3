// The symbols the Java side finds by name in the game library: JNI_OnLoad, which
// hands the VM to the engine's JNI bridge, and the five callbacks. Each callback goes
// through VexoSDKManager::onJavaEvent, the handler the desktop stand-in's events
// reach too, so both sides act alike. They act at once on the calling thread, which
// must be the render thread; none of the JNI arguments is read.
#include <jni.h>

#include "engine/services/JniJavaBridge.h"
#include "game/platform/VexoSDKManager.h"

using lark::JavaEvent;

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
{
    return lark::JniJavaBridge::onLoad(vm);
}

extern "C" JNIEXPORT void JNICALL Java_org_playbox_lib_ADBannerManager_onBannerSuccess(JNIEnv*, jclass)
{
    game::VexoSDKManager::onJavaEvent(JavaEvent::BannerSuccess);
}

extern "C" JNIEXPORT void JNICALL Java_org_playbox_lib_ADBannerManager_onBannerClose(JNIEnv*, jclass)
{
    game::VexoSDKManager::onJavaEvent(JavaEvent::BannerClose);
}

extern "C" JNIEXPORT void JNICALL Java_org_playbox_lib_ADRewardVideoManager_onRewardVideoSuccess(JNIEnv*, jclass)
{
    game::VexoSDKManager::onJavaEvent(JavaEvent::RewardVideoSuccess);
}

extern "C" JNIEXPORT void JNICALL Java_org_playbox_lib_ADRewardVideoManager_onRewardVideoClose(JNIEnv*, jclass)
{
    game::VexoSDKManager::onJavaEvent(JavaEvent::RewardVideoClose);
}

extern "C" JNIEXPORT void JNICALL Java_org_playbox_lib_ADRewardVideoManager_onRewardVideoCloseComplete(JNIEnv*,
                                                                                                   jclass)
{
    game::VexoSDKManager::onJavaEvent(JavaEvent::RewardVideoCloseComplete);
}
