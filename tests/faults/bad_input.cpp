/*
 * Runs a program for the bad-input tests and handles the two-line halt text they compare against.
 * HaltLines builds that text and HaltMessage takes it apart again, so a change to the wording or
 * the indent must be made in both.
 */
#include "tests/faults/bad_input.h"

#include "tests/support/conditions.h"
#include "tests/support/run.h"

namespace ft {

Outcome RunProgram(const char* programEnv, const std::vector<std::string>& args, const std::string& cwd) {
    const std::string program = ts::ProgramPath(programEnv);
    if (CanLimitFileSize()) return RunLimited(program, args, cwd);
    const ts::RunResult r = ts::Run(program, args, cwd);
    // peakKiB is not set on this path, so a test's upper bound on memory checks nothing here.
    Outcome o;
    o.exitCode = r.exitCode;
    o.output = r.output;
    return o;
}

std::string HaltLines(const std::string& message) {
    return ts::Lines({"Program halted by RunAbort, with following error message:", "  " + message},
                     ts::NativeNewline());
}

std::string HaltMessage(const std::string& output) {
    const std::string nl = ts::NativeNewline();
    const std::string head = "Program halted by RunAbort, with following error message:" + nl + "  ";
    // rfind from position 0 tests for a prefix. The size test keeps the subtraction in the next
    // statement from wrapping below zero.
    if (output.rfind(head, 0) != 0 || output.size() < head.size() + nl.size()) return "(no halt)";
    const std::string message = output.substr(head.size(), output.size() - head.size() - nl.size());
    // A line end inside the message means more output than one halt, which is refused too.
    if (output.compare(output.size() - nl.size(), nl.size(), nl) != 0 || message.find(nl) != std::string::npos)
        return "(no halt)";
    return message;
}

// The Windows command line holds 32767 characters in all.
std::size_t LongestArgument() { return ts::IsWindowsBuild() ? 30000 : 120000; }

}  // namespace ft
