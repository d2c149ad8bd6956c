// The halting routine of the fuzzing build: a halt prints nothing and throws
// fuzz::Halted, which the fuzz target catches, so one input that halts does
// not end the fuzzing run. Everything else behaves as in the program.
#include <iostream>

#include "fuzz/fuzz_support.h"
#include "twinfold/command/halt.h"

std::ostream& EndLine(std::ostream& out) {
    out.put('\n');
    out.flush();
    return out;
}

void RunAbort(std::string_view message) {
    throw fuzz::Halted{std::string(message)};
}

void RunAbort2(std::string_view a, std::string_view b) {
    std::string m;
    Join2(m, a, b);
    RunAbort(m);
}

void RunAbort3(std::string_view a, std::string_view b, std::string_view c) {
    std::string m;
    Join3(m, a, b, c);
    RunAbort(m);
}

void RunWarning(std::string_view message) {
    std::cout << "WARNING: " << message << EndLine;
}

void RunWarning2(std::string_view a, std::string_view b) {
    std::string m;
    Join2(m, a, b);
    RunWarning(m);
}
