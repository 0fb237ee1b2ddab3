// Starting the test JVM with its output captured, loading the game library through
// the Java side, and the calls the tests make into the Java test classes.
#include "tests/game_jni/GameJvm.h"

#include <gtest/gtest.h>

#include "tests/jni/JvmStart.h"

namespace gamejni {

// Starts one JVM for the process, loads the game library into it and wraps the calls into the Java
// test classes. The first get() runs the constructor, which keeps the environment and records
// whether the load succeeded; ok() needs both. The helpers share that environment, which JNI ties
// to its own thread, so they belong on the thread that made the first call. They look up a class
// and method, call it, clear any exception through checkException and drop their local references.
GameJvm& GameJvm::get()
{
    static GameJvm* jvm = new GameJvm(); // the VM outlives every test
    return *jvm;
}

GameJvm::GameJvm()
{
    JNIEnv* env = nullptr;
    // A failed start leaves _env null, so ok() stays false; later get() calls return this same
    // object and do not try again.
    if (!larktest::startJvm(LARK_GAME_JNI_JAR, &_vm, &env)) {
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
    // An exception thrown by the load leaves _loaded false although _env is set, so ok() still
    // refuses.
    _loaded = checkException("System.load of the game library");
    _env->DeleteLocalRef(path);
    _env->DeleteLocalRef(side);
}

std::size_t GameJvm::outputMark() const
{
    return larktest::vmOutputMark();
}

std::string GameJvm::outputSince(std::size_t mark) const
{
    return larktest::vmOutputSince(mark);
}

bool GameJvm::checkException(const char* what)
{
    if (_env->ExceptionCheck()) {
        // Describing must come before clearing, while there is still an exception to print;
        // clearing must come before other JNI work, since most calls are not allowed with one
        // pending.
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
    // The exception check runs first so that it always clears; a null array then yields an empty
    // list.
    if (checkException("takeCalls") && calls != nullptr) {
        const jsize n = _env->GetArrayLength(calls);
        for (jsize i = 0; i < n; ++i) {
            auto text = static_cast<jstring>(_env->GetObjectArrayElement(calls, i));
            const char* chars = _env->GetStringUTFChars(text, nullptr);
            // emplace_back copies the characters, so it has to come before they are released.
            out.emplace_back(chars); // the record's text is ASCII
            _env->ReleaseStringUTFChars(text, chars);
            // Dropped on every pass, so a long record does not pile up local references.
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
    // The height travels as text, which lets a test send something that is not a number, such as
    // "abc".
    jstring value = _env->NewStringUTF(text);
    _env->CallStaticVoidMethod(helper, id, value);
    checkException("setBannerHeight");
    _env->DeleteLocalRef(value);
    _env->DeleteLocalRef(helper);
}

} // namespace gamejni
