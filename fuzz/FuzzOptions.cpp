// Sanitizer settings built into the libFuzzer binaries, so that a bare run behaves
// like a documented one: every undefined-behaviour report stops the run (and so
// becomes a crash the fuzzer keeps), except those fuzz/ubsan.supp lists.
extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1:suppressions=" LARK_FUZZ_DIR "/ubsan.supp";
}
