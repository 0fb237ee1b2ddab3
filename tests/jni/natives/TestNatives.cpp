// The natives library of the JVM test, standing where the game library stands on a
// device: the JVM runs its JNI_OnLoad and finds its natives by their exported
// names. Engine and test symbols come from the executable that embeds the JVM.
#include <jni.h>

#include <cstddef>
#include <string>

#include "engine/services/JavaBridge.h"
#include "engine/services/JniJavaBridge.h"

extern "C" void lark_jni_test_echoed(const char* bytes, std::size_t size);
extern "C" void lark_jni_test_bridge_calls(int count);

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
{
    return lark::JniJavaBridge::onLoad(vm);
}

extern "C" JNIEXPORT jstring JNICALL Java_org_playbox_lib_NativeProbe_echo(JNIEnv* env, jclass, jstring text)
{
    const std::string utf8 = lark::javaStringToUtf8(env, text);
    lark_jni_test_echoed(utf8.data(), utf8.size());
    return lark::newJavaString(env, utf8);
}

extern "C" JNIEXPORT void JNICALL Java_org_playbox_lib_NativeProbe_runBridgeCalls(JNIEnv*, jclass, jint count)
{
    lark_jni_test_bridge_calls(count);
}

// The five entry points of the game, by their exact names.
extern "C" JNIEXPORT void JNICALL Java_org_playbox_lib_ADBannerManager_onBannerSuccess(JNIEnv*, jclass)
{
    lark::JavaBridge::deliverEvent(lark::JavaEvent::BannerSuccess);
}

extern "C" JNIEXPORT void JNICALL Java_org_playbox_lib_ADBannerManager_onBannerClose(JNIEnv*, jclass)
{
    lark::JavaBridge::deliverEvent(lark::JavaEvent::BannerClose);
}

extern "C" JNIEXPORT void JNICALL Java_org_playbox_lib_ADRewardVideoManager_onRewardVideoSuccess(JNIEnv*, jclass)
{
    lark::JavaBridge::deliverEvent(lark::JavaEvent::RewardVideoSuccess);
}

extern "C" JNIEXPORT void JNICALL Java_org_playbox_lib_ADRewardVideoManager_onRewardVideoClose(JNIEnv*, jclass)
{
    lark::JavaBridge::deliverEvent(lark::JavaEvent::RewardVideoClose);
}

extern "C" JNIEXPORT void JNICALL Java_org_playbox_lib_ADRewardVideoManager_onRewardVideoCloseComplete(JNIEnv*, jclass)
{
    lark::JavaBridge::deliverEvent(lark::JavaEvent::RewardVideoCloseComplete);
}
