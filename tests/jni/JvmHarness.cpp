// Starting the test JVM, capturing its output, and the JNI calls the tests make
// into the Java test doubles.
#include "tests/jni/JvmHarness.h"

#include <gtest/gtest.h>

#include "engine/services/JavaBridge.h"
#include "tests/jni/JvmStart.h"

namespace larktest {

// Keeps one JVM for the whole process and turns C++ calls into JNI calls on two Java classes,
// HelperRecord and NativeProbe. The first call of get() starts the VM and loads the natives
// library, and the helpers then share the env stored by that start. A helper typically finds the
// class, finds the static method by name and signature, builds the arguments, calls, checks for a
// Java exception and releases its local references. Text coming from the natives arrives through
// lark_jni_test_echoed and gathers in the list returned here, which nothing in this code empties
// between tests.
std::vector<std::string>& echoedTexts()
{
    static std::vector<std::string> texts;
    return texts;
}

JvmHarness& JvmHarness::get()
{
    // The object is never deleted, so it stays usable until the process ends. The pointer is set
    // once, so a failed start is not tried again: later calls return the same harness with ok()
    // still false.
    static JvmHarness* harness = new JvmHarness();
    return *harness;
}

JvmHarness::JvmHarness()
{
    JNIEnv* env = nullptr;
    // startJvm has already recorded the test failure. Returning before _env is assigned leaves it
    // null, which is what ok() tests. The helpers use _env without checking it, so callers must
    // look at ok() first.
    if (!larktest::startJvm(LARK_JNI_JAR, &_vm, &env)) {
        return;
    }
    // A JNIEnv is valid only on its own thread, here the one that made the first get() call, so
    // the helpers must be called on that thread.
    _env = env;

    // Loading the natives runs their JNI_OnLoad, which installs the JNI bridge.
    jclass probe = findClass("org/playbox/lib/NativeProbe");
    jmethodID load = _env->GetStaticMethodID(probe, "load", "(Ljava/lang/String;)V");
    checkException("NativeProbe.load lookup");
    jstring path = _env->NewStringUTF(LARK_JNI_NATIVES); // an ASCII path
    checkException("natives path");
    _env->CallStaticVoidMethod(probe, load, path);
    checkException("System.load of the natives");
    _env->DeleteLocalRef(path);
    _env->DeleteLocalRef(probe);
}

// The mark is a byte count into the captured output. Take it before the action under test and pass
// it to outputSince() to see just what the VM printed after it.
std::size_t JvmHarness::outputMark() const
{
    return larktest::vmOutputMark();
}

std::string JvmHarness::outputSince(std::size_t mark) const
{
    return larktest::vmOutputSince(mark);
}

// Runs after JNI calls that can throw, because most JNI functions must not be called while an
// exception is pending. The failure it records is not fatal: the exception is cleared and the
// calling helper carries on.
void JvmHarness::checkException(const char* what)
{
    if (_env->ExceptionCheck()) {
        // Describe has to come before clear, since it prints the exception that is still pending.
        _env->ExceptionDescribe();
        _env->ExceptionClear();
        ADD_FAILURE() << "Java exception in the test harness: " << what;
    }
}

jclass JvmHarness::findClass(const char* name)
{
    // FindClass wants slashes in the name, not dots. The result is a local reference which the
    // caller must delete: when no Java method called this code, there is no return to Java that
    // would free it.
    jclass cls = _env->FindClass(name);
    checkException(name);
    return cls;
}

void JvmHarness::recordVoid(const char* method)
{
    jclass cls = findClass("org/playbox/lib/HelperRecord");
    // The signature is part of the lookup, so a Java method of the same name with other parameters
    // or another return type is not found.
    jmethodID id = _env->GetStaticMethodID(cls, method, "()V");
    checkException(method);
    _env->CallStaticVoidMethod(cls, id);
    checkException(method);
    _env->DeleteLocalRef(cls);
}

int JvmHarness::recordInt(const char* method)
{
    jclass cls = findClass("org/playbox/lib/HelperRecord");
    jmethodID id = _env->GetStaticMethodID(cls, method, "()I");
    checkException(method);
    const jint value = _env->CallStaticIntMethod(cls, id);
    checkException(method);
    _env->DeleteLocalRef(cls);
    return value;
}

bool JvmHarness::recordBool(const char* method)
{
    jclass cls = findClass("org/playbox/lib/HelperRecord");
    jmethodID id = _env->GetStaticMethodID(cls, method, "()Z");
    checkException(method);
    const jboolean value = _env->CallStaticBooleanMethod(cls, id);
    checkException(method);
    _env->DeleteLocalRef(cls);
    return value == JNI_TRUE;
}

std::string JvmHarness::recordString(const char* method, int index)
{
    jclass cls = findClass("org/playbox/lib/HelperRecord");
    jstring text = nullptr;
    // A negative index, the default, picks the form without parameters; 0 and above pick the one
    // taking an int. So recordString("callAt", 0) looks up "(I)Ljava/lang/String;".
    if (index < 0) {
        jmethodID id = _env->GetStaticMethodID(cls, method, "()Ljava/lang/String;");
        checkException(method);
        text = static_cast<jstring>(_env->CallStaticObjectMethod(cls, id));
    } else {
        jmethodID id = _env->GetStaticMethodID(cls, method, "(I)Ljava/lang/String;");
        checkException(method);
        text = static_cast<jstring>(_env->CallStaticObjectMethod(cls, id, static_cast<jint>(index)));
    }
    checkException(method);
    std::string out;
    // A null answer from Java comes back as an empty string, so callers cannot tell the two apart.
    if (text != nullptr) {
        const char* chars = _env->GetStringUTFChars(text, nullptr);
        checkException("GetStringUTFChars");
        if (chars != nullptr) {
            // The characters must be copied before the release, which ends the life of the buffer.
            out = chars;
            _env->ReleaseStringUTFChars(text, chars);
        }
        _env->DeleteLocalRef(text);
    }
    _env->DeleteLocalRef(cls);
    return out;
}

void JvmHarness::setResult(const std::vector<int>& codePoints)
{
    jclass cls = findClass("org/playbox/lib/HelperRecord");
    jmethodID id = _env->GetStaticMethodID(cls, "setResult", "([I)V");
    checkException("setResult");
    jintArray array = _env->NewIntArray(static_cast<jsize>(codePoints.size()));
    checkException("NewIntArray");
    // SetIntArrayRegion reads jint values, and jint is not the type int on every platform, so the
    // code points are copied over rather than cast.
    std::vector<jint> values(codePoints.begin(), codePoints.end());
    _env->SetIntArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
    checkException("SetIntArrayRegion");
    _env->CallStaticVoidMethod(cls, id, array);
    checkException("setResult");
    _env->DeleteLocalRef(array);
    _env->DeleteLocalRef(cls);
}

void JvmHarness::setResultUnits(const std::u16string& units)
{
    jclass cls = findClass("org/playbox/lib/HelperRecord");
    jmethodID id = _env->GetStaticMethodID(cls, "setResultUnits", "([C)V");
    checkException("setResultUnits");
    jcharArray array = _env->NewCharArray(static_cast<jsize>(units.size()));
    checkException("NewCharArray");
    // The 16-bit units are passed on without any conversion, so a lone surrogate reaches Java
    // unchanged, which text passed as UTF-8 could not promise.
    _env->SetCharArrayRegion(array, 0, static_cast<jsize>(units.size()), reinterpret_cast<const jchar*>(units.data()));
    checkException("SetCharArrayRegion");
    _env->CallStaticVoidMethod(cls, id, array);
    checkException("setResultUnits");
    _env->DeleteLocalRef(array);
    _env->DeleteLocalRef(cls);
}

void JvmHarness::failOn(const char* method)
{
    jclass cls = findClass("org/playbox/lib/HelperRecord");
    jmethodID id = _env->GetStaticMethodID(cls, "failOn", "(Ljava/lang/String;)V");
    checkException("failOn");
    jstring name = _env->NewStringUTF(method);
    checkException("failOn name");
    _env->CallStaticVoidMethod(cls, id, name);
    checkException("failOn");
    _env->DeleteLocalRef(name);
    _env->DeleteLocalRef(cls);
}

std::vector<std::string> JvmHarness::calls()
{
    std::vector<std::string> out;
    // The count is read once and then each entry is fetched with its own Java call, from index 0
    // up, so a count of 3 asks for 0, 1 and 2. With a count of 0 the result is empty.
    const int count = recordInt("callCount");
    for (int i = 0; i < count; ++i) {
        out.push_back(recordString("callAt", i));
    }
    return out;
}

std::vector<int> JvmHarness::echoCodePoints(const std::vector<int>& codePoints)
{
    jclass cls = findClass("org/playbox/lib/NativeProbe");
    jmethodID id = _env->GetStaticMethodID(cls, "echoCodePoints", "([I)[I");
    checkException("echoCodePoints");
    jintArray array = _env->NewIntArray(static_cast<jsize>(codePoints.size()));
    checkException("NewIntArray");
    std::vector<jint> values(codePoints.begin(), codePoints.end());
    _env->SetIntArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
    checkException("SetIntArrayRegion");
    auto back = static_cast<jintArray>(_env->CallStaticObjectMethod(cls, id, array));
    checkException("echoCodePoints");
    std::vector<int> out;
    // A null array gives an empty result, the same as an array of length 0.
    if (back != nullptr) {
        const jsize n = _env->GetArrayLength(back);
        std::vector<jint> raw(static_cast<std::size_t>(n));
        _env->GetIntArrayRegion(back, 0, n, raw.data());
        checkException("GetIntArrayRegion");
        out.assign(raw.begin(), raw.end());
        _env->DeleteLocalRef(back);
    }
    _env->DeleteLocalRef(array);
    _env->DeleteLocalRef(cls);
    return out;
}

void JvmHarness::runInNativeFrame(int count)
{
    jclass cls = findClass("org/playbox/lib/NativeProbe");
    jmethodID id = _env->GetStaticMethodID(cls, "runInNativeFrame", "(I)V");
    checkException("runInNativeFrame");
    // The call returns when the Java method does, and the check after it reports an exception that
    // escaped from there.
    _env->CallStaticVoidMethod(cls, id, static_cast<jint>(count));
    checkException("runInNativeFrame");
    _env->DeleteLocalRef(cls);
}

void JvmHarness::fire(const char* event)
{
    jclass cls = findClass("org/playbox/lib/NativeProbe");
    jmethodID id = _env->GetStaticMethodID(cls, "fire", "(Ljava/lang/String;)V");
    checkException("fire");
    jstring name = _env->NewStringUTF(event);
    checkException("fire name");
    _env->CallStaticVoidMethod(cls, id, name);
    checkException("fire");
    _env->DeleteLocalRef(name);
    _env->DeleteLocalRef(cls);
}

} // namespace larktest

// ---- called by the natives library, resolved against this executable ----

extern "C" void lark_jni_test_echoed(const char* bytes, std::size_t size)
{
    // Building the string from pointer and size copies the bytes and keeps any zero byte among
    // them. The caller may free its buffer as soon as this returns.
    larktest::echoedTexts().emplace_back(bytes, size);
}
