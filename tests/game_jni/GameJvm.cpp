// Starting the test JVM with its output captured, loading the game library through
// the Java side, and the calls the tests make into the Java test classes.
#include "tests/game_jni/GameJvm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace gamejni {

namespace {

std::mutex g_outputMutex;
std::string g_output;

// The VM prints through this hook, so that the tests can look for JNI warnings.
jint JNICALL captureVmOutput(FILE* stream, const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    char buffer[4096];
    const int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (n > 0) {
        std::lock_guard<std::mutex> lock(g_outputMutex);
        g_output.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
    }
    return std::vfprintf(stream != nullptr ? stream : stderr, format, args);
}

} // namespace

GameJvm& GameJvm::get()
{
    static GameJvm* jvm = new GameJvm(); // the VM outlives every test
    return *jvm;
}

GameJvm::GameJvm()
{
    std::string classPath = std::string("-Djava.class.path=") + LARK_GAME_JNI_JAR;
    JavaVMOption options[3];
    options[0].optionString = classPath.data();
    options[0].extraInfo = nullptr;
    options[1].optionString = const_cast<char*>("-Xcheck:jni");
    options[1].extraInfo = nullptr;
    options[2].optionString = const_cast<char*>("vfprintf");
    options[2].extraInfo = reinterpret_cast<void*>(&captureVmOutput);
    JavaVMInitArgs args;
    args.version = JNI_VERSION_1_8;
    args.nOptions = 3;
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&_vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        ADD_FAILURE() << "could not start the JVM";
        return;
    }
    _env = env;

    // System.load runs the library's JNI_OnLoad, which makes its JNI bridge current.
    jclass side = findClass("org/playbox/lib/JavaSide");
    if (side == nullptr) {
        return;
    }
    jmethodID load = _env->GetStaticMethodID(side, "load", "(Ljava/lang/String;)V");
    if (!checkException("JavaSide.load lookup")) {
        return;
    }
    jstring path = _env->NewStringUTF(LARK_GAME_LIBRARY); // an ASCII path
    _env->CallStaticVoidMethod(side, load, path);
    _loaded = checkException("System.load of the game library");
    _env->DeleteLocalRef(path);
    _env->DeleteLocalRef(side);
}

std::size_t GameJvm::outputMark() const
{
    std::lock_guard<std::mutex> lock(g_outputMutex);
    return g_output.size();
}

std::string GameJvm::outputSince(std::size_t mark) const
{
    std::lock_guard<std::mutex> lock(g_outputMutex);
    return mark < g_output.size() ? g_output.substr(mark) : std::string();
}

bool GameJvm::checkException(const char* what)
{
    if (_env->ExceptionCheck()) {
        _env->ExceptionDescribe();
        _env->ExceptionClear();
        ADD_FAILURE() << "Java exception: " << what;
        return false;
    }
    return true;
}

jclass GameJvm::findClass(const char* name)
{
    jclass cls = _env->FindClass(name);
    checkException(name);
    return cls;
}

void GameJvm::deliver(const char* event)
{
    jclass side = findClass("org/playbox/lib/JavaSide");
    jmethodID id = _env->GetStaticMethodID(side, "deliver", "(Ljava/lang/String;)V");
    checkException("JavaSide.deliver lookup");
    jstring name = _env->NewStringUTF(event);
    _env->CallStaticVoidMethod(side, id, name);
    checkException(event);
    _env->DeleteLocalRef(name);
    _env->DeleteLocalRef(side);
}

std::vector<std::string> GameJvm::takeCalls()
{
    std::vector<std::string> out;
    jclass helper = findClass("org/playbox/lib/PlayboxHelper");
    jmethodID id = _env->GetStaticMethodID(helper, "takeCalls", "()[Ljava/lang/String;");
    checkException("takeCalls lookup");
    auto calls = static_cast<jobjectArray>(_env->CallStaticObjectMethod(helper, id));
    if (checkException("takeCalls") && calls != nullptr) {
        const jsize n = _env->GetArrayLength(calls);
        for (jsize i = 0; i < n; ++i) {
            auto text = static_cast<jstring>(_env->GetObjectArrayElement(calls, i));
            const char* chars = _env->GetStringUTFChars(text, nullptr);
            out.emplace_back(chars); // the record's text is ASCII
            _env->ReleaseStringUTFChars(text, chars);
            _env->DeleteLocalRef(text);
        }
        _env->DeleteLocalRef(calls);
    }
    _env->DeleteLocalRef(helper);
    return out;
}

void GameJvm::setBannerHeight(const char* text)
{
    jclass helper = findClass("org/playbox/lib/PlayboxHelper");
    jmethodID id = _env->GetStaticMethodID(helper, "setBannerHeight", "(Ljava/lang/String;)V");
    checkException("setBannerHeight lookup");
    jstring value = _env->NewStringUTF(text);
    _env->CallStaticVoidMethod(helper, id, value);
    checkException("setBannerHeight");
    _env->DeleteLocalRef(value);
    _env->DeleteLocalRef(helper);
}

} // namespace gamejni
