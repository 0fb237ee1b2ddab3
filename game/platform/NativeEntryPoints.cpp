// The symbols the Java side finds by name in the game library: JNI_OnLoad, which
// hands the VM to the engine's JNI bridge, and the five callbacks. The callbacks act
// at once on the calling thread, which must be the render thread.
#include <jni.h>

#include "engine/services/JniJavaBridge.h"
#include "game/platform/VexoSDKManager.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
{
    return lark::JniJavaBridge::onLoad(vm);
}

extern "C" JNIEXPORT void JNICALL Java_org_playbox_lib_ADBannerManager_onBannerSuccess(JNIEnv*, jclass)
{
    game::VexoSDKManager::onBannerSuccess();
}

extern "C" JNIEXPORT void JNICALL Java_org_playbox_lib_ADBannerManager_onBannerClose(JNIEnv*, jclass)
{
    game::VexoSDKManager::onBannerClose();
}

extern "C" JNIEXPORT void JNICALL Java_org_playbox_lib_ADRewardVideoManager_onRewardVideoSuccess(JNIEnv*, jclass)
{
    game::VexoSDKManager::onRewardVideoSuccess();
}

extern "C" JNIEXPORT void JNICALL Java_org_playbox_lib_ADRewardVideoManager_onRewardVideoClose(JNIEnv*, jclass)
{
    game::VexoSDKManager::onRewardVideoClose(false);
}

extern "C" JNIEXPORT void JNICALL Java_org_playbox_lib_ADRewardVideoManager_onRewardVideoCloseComplete(JNIEnv*,
                                                                                                   jclass)
{
    game::VexoSDKManager::onRewardVideoClose(true);
}
