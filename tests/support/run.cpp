/*
 * Finds the programs under test and completes their command lines from environment variables.
 * WithPassSwitches leaves a command line alone unless its program is the one TWINFOLD_EXE names,
 * and then may append the words of TWINFOLD_TEST_SWITCHES. ParallelPass reads the same words. The
 * variables are read afresh at each call.
 */
#include "tests/support/run.h"

#include <cstdlib>
#include <stdexcept>

#include "tests/support/fixture.h"

namespace ts {

std::string ProgramPath(const char* envName) {
    const char* v = std::getenv(envName);
    if (!v || !*v) throw std::runtime_error(std::string("environment variable not set: ") + envName);
    return HostPath(v);
}

namespace {

std::vector<std::string> PassSwitches() {
    std::vector<std::string> switches;
    const char* v = std::getenv("TWINFOLD_TEST_SWITCHES");
    std::string word;
    // The closing null ends the last word too; repeated blanks yield no empty switches.
    for (const char* c = v ? v : ""; ; ++c) {
        if (*c == ' ' || *c == '\0') {
            if (!word.empty()) switches.push_back(word);
            word.clear();
            if (*c == '\0') break;
        } else {
            word += *c;
        }
    }
    return switches;
}

bool IsTwinfold(const std::string& program) {
    const char* v = std::getenv("TWINFOLD_EXE");
    return v && *v && HostPath(v) == program;
}

}  // namespace

std::vector<std::string> WithPassSwitches(const std::string& program, std::vector<std::string> args) {
    if (!IsTwinfold(program) || args.empty()) return args;
    // A line opening with an "@" argument needs two arguments before switches may follow, any
    // other three; shorter ones stay unchanged.
    const std::size_t beforeSwitches = args[0].rfind('@', 0) == 0 ? 2 : 3;
    if (args.size() < beforeSwitches) return args;
    for (const std::string& a : args)
        if (a.size() >= 2 && a[0] == '/' && (a[1] == 'j' || a[1] == 'J')) return args;
    for (const std::string& s : PassSwitches()) args.push_back(s);
    return args;
}

bool ParallelPass() {
    for (const std::string& s : PassSwitches())
        if (s.rfind("/j", 0) == 0 && s != "/j1") return true;
    return false;
}

std::string Lines(const std::vector<std::string>& lines, const char* eol) {
    std::string s;
    for (const auto& l : lines) s += l + eol;
    return s;
}

}  // namespace ts
