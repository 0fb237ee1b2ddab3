// One JVM per test process (a process can create only one), started with
// -Xcheck:jni and the test doubles' jar, with everything the VM prints captured so
// that a test can look for its warnings. The natives library is loaded through
// Java, which runs its JNI_OnLoad and so makes the JNI bridge current.
#pragma once

#include <jni.h>

#include <cstddef>
#include <string>
#include <vector>

namespace larktest {

class JvmHarness {
public:
    // Starts the VM on first use; fails the test (and returns null env) when it cannot.
    static JvmHarness& get();

    JavaVM* vm() const { return _vm; }
    JNIEnv* env() const { return _env; }
    bool ok() const { return _env != nullptr; }

    // What the VM has printed so far, and from a mark on.
    std::size_t outputMark() const;
    std::string outputSince(std::size_t mark) const;

    // ---- small JNI helpers, each checking for exceptions as the bridge must ----
    // The test double's static methods on org/playbox/lib/HelperRecord.
    void recordVoid(const char* method);
    int recordInt(const char* method);
    bool recordBool(const char* method);
    // An ASCII string answer (the record's own text is ASCII by construction).
    std::string recordString(const char* method, int index = -1);
    void setResult(const std::vector<int>& codePoints);
    void setResultUnits(const std::u16string& units);
    void failOn(const char* method);
    std::vector<std::string> calls();

    // NativeProbe.echoCodePoints: a Java string crosses into the natives and back.
    std::vector<int> echoCodePoints(const std::vector<int>& codePoints);
    void runInNativeFrame(int count);
    void fire(const char* event);

private:
    JvmHarness();
    jclass findClass(const char* name);
    void checkException(const char* what);

    JavaVM* _vm = nullptr;
    JNIEnv* _env = nullptr;
};

// Filled by the natives library: the UTF-8 text its `echo` native received.
std::vector<std::string>& echoedTexts();

} // namespace larktest
