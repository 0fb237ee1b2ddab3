// The JVM start shared by the test harnesses, with its output captured.
#include "tests/jni/JvmStart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace larktest {

namespace {

// Starts the JVM with a print hook and keeps a copy of what the VM prints. The hook appends to one
// string under this mutex, as VM threads may print while a test reads. Readers take the string's
// size as a mark and later ask for the text behind it.
std::mutex g_outputMutex;
std::string g_output;

// The VM prints through this hook instead of straight to a file descriptor.
jint JNICALL captureVmOutput(FILE* stream, const char* format, va_list args)
{
    va_list copy;
    // A va_list is used up by one formatting call, and the arguments are needed again for the real
    // print below.
    va_copy(copy, args);
    char buffer[4096];
    const int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (n > 0) {
        std::lock_guard<std::mutex> lock(g_outputMutex);
        // vsnprintf returns the full length even when it cut the text: for 5000 characters, the
        // 4095 that fit are kept.
        g_output.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
    }
    return std::vfprintf(stream != nullptr ? stream : stderr, format, args);
}

} // namespace

bool startJvm(const std::string& classPath, JavaVM** vm, JNIEnv** env)
{
    std::string classPathOption = "-Djava.class.path=" + classPath;
    JavaVMOption options[3];
    options[0].optionString = classPathOption.data();
    options[0].extraInfo = nullptr;
    options[1].optionString = const_cast<char*>("-Xcheck:jni");
    options[1].extraInfo = nullptr;
    options[2].optionString = const_cast<char*>("vfprintf");
    options[2].extraInfo = reinterpret_cast<void*>(&captureVmOutput);
    JavaVMInitArgs args;
    args.version = JNI_VERSION_1_8;
    args.nOptions = 3;
    args.options = options;
    // An option the VM does not know makes the start fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    if (JNI_CreateJavaVM(vm, reinterpret_cast<void**>(env), &args) != JNI_OK) {
        ADD_FAILURE() << "could not start the JVM";
        return false;
    }
    return true;
}

std::size_t vmOutputMark()
{
    std::lock_guard<std::mutex> lock(g_outputMutex);
    return g_output.size();
}

std::string vmOutputSince(std::size_t mark)
{
    std::lock_guard<std::mutex> lock(g_outputMutex);
    return mark < g_output.size() ? g_output.substr(mark) : std::string();
}

} // namespace larktest
