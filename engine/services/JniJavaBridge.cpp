// JNI calls of static Java methods. The order inside a call matters for -Xcheck:jni:
// every function that may throw is followed by an exception check before the next
// JNI function, and locals are deleted once their last use is behind.
#include "engine/services/JniJavaBridge.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/services/Utf16.h"

namespace lark {

namespace {

// Detaches, when the thread ends, a thread that the bridge itself attached. Threads
// that came from Java, or the one that created the VM, are left alone.
struct ThreadAttachment {
    // Stays null on a thread the bridge did not attach, which makes the destructor do nothing
    // there.
    JavaVM* vm = nullptr;
    ~ThreadAttachment()
    {
        if (vm != nullptr) {
            vm->DetachCurrentThread();
        }
    }
};
// One per thread, because DetachCurrentThread acts on the calling thread and so has to run on the
// thread that is ending.
thread_local ThreadAttachment t_attachment;

// Owns one JNI local reference and deletes it at scope end. A native thread that stays attached
// has no return to Java that would free its locals, so they would pile up with each call.
template <typename T>
class LocalRef {
public:
    LocalRef(JNIEnv* env, T ref) : _env(env), _ref(ref) {}
    ~LocalRef()
    {
        if (_ref != nullptr) {
            _env->DeleteLocalRef(_ref);
        }
    }
    // A copy would delete the same reference twice.
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    T get() const { return _ref; }
    explicit operator bool() const { return _ref != nullptr; }

private:
    JNIEnv* _env;
    T _ref;
};

} // namespace

bool clearJavaException(JNIEnv* env, const char* what, std::string_view detail)
{
    // Callers test this function first in their conditions, before the null check, so that a
    // pending exception is cleared even when the result is null as well.
    if (!env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionClear();
    // The detail may be outside text on its way to Java (a store link from the catalogue).
    logf("java: %s %s", what, escapeLogText(detail).c_str());
    return true;
}

// The length passed to Java counts UTF-16 units, not bytes or characters: U+1F600 is four bytes in
// UTF-8 and two units here. The caller owns the returned local reference.
jstring newJavaString(JNIEnv* env, std::string_view utf8)
{
    const std::u16string units = utf8ToUtf16(utf8);
    // Guards the cast below, which reads char16_t units as jchar.
    static_assert(sizeof(jchar) == sizeof(char16_t));
    jstring text = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (clearJavaException(env, "could not make a string of", utf8) || text == nullptr) {
        return nullptr;
    }
    return text;
}

std::string javaStringToUtf8(JNIEnv* env, jstring text)
{
    if (text == nullptr) {
        return {};
    }
    const jsize length = env->GetStringLength(text);
    if (clearJavaException(env, "could not read a string", "length")) {
        return {};
    }
    // These characters need not end in a NUL, so the length fetched above is what bounds the read.
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (clearJavaException(env, "could not read a string", "characters") || chars == nullptr) {
        return {};
    }
    std::string out = utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(chars),
                                                      static_cast<std::size_t>(length)));
    // The text is already copied into out, so the VM's buffer can go back now.
    env->ReleaseStringChars(text, chars);
    return out;
}

// Asks the VM first and attaches only on JNI_EDETACHED. A thread that is already attached leaves
// at JNI_OK and is never marked for detaching.
JNIEnv* JniJavaBridge::getEnv()
{
    JavaVM* vm = _vm.load();
    if (vm == nullptr) {
        return nullptr;
    }
    JNIEnv* env = nullptr;
    const jint got = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_OK) {
        return env;
    }
    if (got != JNI_EDETACHED) {
        log("java: the Java VM does not offer JNI 1.6");
        return nullptr;
    }
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("lark-native"), nullptr};
#if defined(__ANDROID__)
    // Android's jni.h declares this parameter as JNIEnv**, other JDK headers as void**.
    const jint attached = vm->AttachCurrentThread(&env, &args);
#else
    const jint attached = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args);
#endif
    if (attached != JNI_OK || env == nullptr) {
        log("java: could not attach this thread to the Java VM");
        return nullptr;
    }
    // Set only after a successful attach, so the thread's end undoes exactly what was done here.
    t_attachment.vm = vm;
    return env;
}

void JniJavaBridge::callStaticVoidMethod(const std::string& className, const std::string& method,
                                         const std::string& signature)
{
    // The check comes before any JNI work because the variadic call in call() passes arguments by
    // shape, and they must agree with the signature.
    if (checkSignature(signature, kVoidSignature, method)) {
        call(Shape::Void, className, method, signature, nullptr);
    }
}

void JniJavaBridge::callStaticVoidMethod(const std::string& className, const std::string& method,
                                         const std::string& signature, const std::string& arg)
{
    if (checkSignature(signature, kVoidStringSignature, method)) {
        call(Shape::VoidString, className, method, signature, &arg);
    }
}

std::string JniJavaBridge::callStaticStringMethod(const std::string& className, const std::string& method,
                                                  const std::string& signature)
{
    if (!checkSignature(signature, kStringSignature, method)) {
        return {};
    }
    return call(Shape::String, className, method, signature, nullptr);
}

// The shared path of the three call shapes: environment, class, method, then the call. Nothing is
// cached, so each call looks up both again. Void shapes and every failure return "", so a string
// caller cannot tell a failure from an empty answer.
std::string JniJavaBridge::call(Shape shape, const std::string& className, const std::string& method,
                                const std::string& signature, const std::string* arg)
{
    const std::string qualified = className + "." + method + signature;
    JNIEnv* env = getEnv();
    if (env == nullptr) {
        logf("java: no Java VM for %s", qualified.c_str());
        return {};
    }
    // JNI may not be used at all with an exception pending: someone else's is dropped.
    clearJavaException(env, "dropped an exception pending before", qualified);

    // FindClass wants the slash form of a name, such as java/lang/String.
    LocalRef<jclass> cls(env, env->FindClass(className.c_str()));
    if (clearJavaException(env, "no class for", qualified) || !cls) {
        return {};
    }
    // A method ID is not a reference and needs no release; it stays valid while the class is
    // loaded, and cls keeps it so during the call.
    jmethodID id = env->GetStaticMethodID(cls.get(), method.c_str(), signature.c_str());
    if (clearJavaException(env, "no method", qualified) || id == nullptr) {
        return {};
    }
    switch (shape) {
    case Shape::Void:
        env->CallStaticVoidMethod(cls.get(), id);
        clearJavaException(env, "exception thrown by", qualified);
        return {};
    case Shape::VoidString: {
        // The braces of this case end the string's life before cls is released.
        LocalRef<jstring> text(env, newJavaString(env, *arg));
        // newJavaString has already logged the failure, and the Java method is not called with a
        // null in place of the text.
        if (!text) {
            return {};
        }
        env->CallStaticVoidMethod(cls.get(), id, text.get());
        clearJavaException(env, "exception thrown by", qualified);
        return {};
    }
    case Shape::String: {
        LocalRef<jobject> result(env, env->CallStaticObjectMethod(cls.get(), id));
        // Has to come before the conversion, which starts with another JNI call.
        if (clearJavaException(env, "exception thrown by", qualified)) {
            return {};
        }
        // The cast holds because the checked signature returns a String; a null result becomes "".
        return javaStringToUtf8(env, static_cast<jstring>(result.get()));
    }
    }
    return {};
}

// The bridge is created on the first load and never deleted, so pointers from JavaBridge::get()
// stay valid. The VM is stored before the bridge becomes current, so no caller can reach it
// through get() without one.
jint JniJavaBridge::onLoad(JavaVM* vm)
{
    static JniJavaBridge* bridge = new JniJavaBridge();
    bridge->setJavaVM(vm);
    JavaBridge::set(bridge);
    return JNI_VERSION_1_6;
}

} // namespace lark
