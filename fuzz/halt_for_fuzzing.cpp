// The halting routine of the fuzzing build: a halt prints nothing and throws
// fuzz::Halted, which the fuzz target catches, so one input that halts does
// not end the fuzzing run. Everything else is the program's own.
#include "fuzz/fuzz_support.h"
#include "twinfold/base/halt.h"

void RunAbort(std::string_view message) {
    throw fuzz::Halted{std::string(message)};
}
