// Starting the one JVM of a test process: the given class path, -Xcheck:jni, and a
// vfprintf hook through which everything the VM prints is kept (and still printed),
// so that a test can look for the VM's warnings.
#pragma once

#include <jni.h>

#include <cstddef>
#include <string>

namespace larktest {

// Creates the VM with `classPath` (a jar or folder list); fails the current test and
// returns false when it cannot.
bool startJvm(const std::string& classPath, JavaVM** vm, JNIEnv** env);

// What the VM has printed so far, and from a mark on.
std::size_t vmOutputMark();
std::string vmOutputSince(std::size_t mark);

} // namespace larktest
