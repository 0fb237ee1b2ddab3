// Programmer-error checks. Bad data is logged and ignored instead (see Log.h).
// Tests can install a handler to observe a broken invariant instead of aborting.
#pragma once

#include <functional>

namespace lark {

using AssertHandler = std::function<void(const char* expression, const char* message,
                                         const char* file, int line)>;

// Returns the previous handler. A null handler restores the default (print and abort).
AssertHandler setAssertHandler(AssertHandler handler);
void reportAssert(const char* expression, const char* message, const char* file, int line);

} // namespace lark

#define LARK_ASSERT(cond, msg)                                        \
    do {                                                              \
        if (!(cond)) ::lark::reportAssert(#cond, msg, __FILE__, __LINE__); \
    } while (0)
