// The Java bridge over real JNI, for a device where the Java VM loads the game
// library: the VM comes in through JNI_OnLoad, each calling thread is attached on
// first use and detached when it ends. Every JNI call is followed by an exception
// check, and every local reference is released before a call returns.
#pragma once

#include <jni.h>

#include <atomic>
#include <string>
#include <string_view>

#include "engine/services/JavaBridge.h"

namespace lark {

class JniJavaBridge final : public JavaBridge {
public:
    JniJavaBridge() = default;
    explicit JniJavaBridge(JavaVM* vm) : _vm(vm) {}

    void setJavaVM(JavaVM* vm) { _vm.store(vm); }
    JavaVM* getJavaVM() const { return _vm.load(); }

    // The calling thread's environment, attaching the thread on first use; null
    // without a VM or when attaching fails (logged).
    JNIEnv* getEnv();

    void callStaticVoidMethod(const std::string& className, const std::string& method,
                              const std::string& signature) override;
    void callStaticVoidMethod(const std::string& className, const std::string& method,
                              const std::string& signature, const std::string& arg) override;
    std::string callStaticStringMethod(const std::string& className, const std::string& method,
                                       const std::string& signature) override;

    // For the library's JNI_OnLoad: gives the VM to a process-wide JNI bridge, makes it
    // the current bridge and returns the JNI version the library needs.
    static jint onLoad(JavaVM* vm);

private:
    enum class Shape { Void, VoidString, String };
    std::string call(Shape shape, const std::string& className, const std::string& method,
                     const std::string& signature, const std::string* arg);

    std::atomic<JavaVM*> _vm{nullptr};
};

// Strings across JNI, through UTF-16 (NewString / GetStringChars), so that U+0000
// and characters outside the basic plane survive; modified UTF-8 is never used.
// Both clear and log an exception they meet. A new local reference, or null.
jstring newJavaString(JNIEnv* env, std::string_view utf8);
// "" for a null string.
std::string javaStringToUtf8(JNIEnv* env, jstring text);

// True when an exception was pending; it is cleared and `what` logged.
bool clearJavaException(JNIEnv* env, const char* what, std::string_view detail);

} // namespace lark
