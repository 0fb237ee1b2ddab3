// Default assert handler: print the broken invariant and abort.
#include "engine/base/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace lark {

namespace {
// Passes failed checks to one replaceable, process-wide handler, or prints and aborts when none is
// set.
AssertHandler& handlerSlot()
{
    // Built on first use, so checks made during static initialisation already find it.
    static AssertHandler handler;
    return handler;
}
} // namespace

AssertHandler setAssertHandler(AssertHandler handler)
{
    AssertHandler previous = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return previous;
}

void reportAssert(const char* expression, const char* message, const char* file, int line)
{
    if (handlerSlot()) {
        handlerSlot()(expression, message, file, line);
        // A handler that returns lets execution continue after the failed check.
        return;
    }
    std::fprintf(stderr, "assertion failed: %s (%s) at %s:%d\n", expression, message, file, line);
    std::abort();
}

} // namespace lark
