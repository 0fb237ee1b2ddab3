// What every fuzz target shares: a check that turns a broken promise into a crash the
// fuzzer keeps (and a failed replay test), and the clean-up between two inputs so
// that one input's leftovers in the engine's singletons cannot mask or fake another's.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"

// The message is ours; the inputs are never printed through a format.
#define LARK_FUZZ_CHECK(cond, message)                                                            \
    do {                                                                                          \
        if (!(cond)) {                                                                            \
            std::fprintf(stderr, "fuzz check failed: %s\n  (%s) at %s:%d\n", message, #cond,     \
                         __FILE__, __LINE__);                                                     \
            std::abort();                                                                         \
        }                                                                                         \
    } while (0)

namespace lark::fuzz {

// The log keeps every line for the player's dump and echoes it: at thousands of inputs
// a second that is gigabytes of memory and a flooded terminal. LARK_FUZZ_LOG=1 keeps
// the echo for looking at one input.
inline void quietLog()
{
    const char* keep = std::getenv("LARK_FUZZ_LOG");
    Logger::getInstance().setEcho(keep != nullptr && keep[0] == '1');
}

// After each input, once the target's own handles are gone: the factories' objects
// die here, and the kept log lines go.
inline void endInput()
{
    AutoreleasePool::getInstance().drain();
    Logger::getInstance().clear();
}

} // namespace lark::fuzz
