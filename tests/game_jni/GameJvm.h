// One JVM per test process, started with -Xcheck:jni and the Java side's test
// classes, everything it prints captured; the game library under test (named by the
// build) loaded through the Java side as an app loads it. Small JNI helpers for the
// tests, each checking for a pending exception.
#pragma once

#include <jni.h>

#include <cstddef>
#include <string>
#include <vector>

namespace gamejni {

class GameJvm {
public:
    // Starts the VM and loads the library on first use; a failure fails the test.
    static GameJvm& get();

    bool ok() const { return _env != nullptr && _loaded; }
    JNIEnv* env() const { return _env; }

    std::size_t outputMark() const;
    std::string outputSince(std::size_t mark) const;

    // JavaSide.deliver: the Java side calls the native callback of that name.
    void deliver(const char* event);
    // PlayboxHelper's record since the last take, and what getBannerHeight answers.
    std::vector<std::string> takeCalls();
    void setBannerHeight(const char* text);

    // The class, or null (and a failed test) when it cannot be found.
    jclass findClass(const char* name);
    // Clears a pending exception and fails the test with `what`; true when there was none.
    bool checkException(const char* what);

private:
    GameJvm();

    JavaVM* _vm = nullptr;
    JNIEnv* _env = nullptr;
    bool _loaded = false;
};

} // namespace gamejni
