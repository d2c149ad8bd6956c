// Runs a built program as a user would, in a chosen directory, and captures
// its standard output byte for byte and its exit code.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace ts {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

// The path of one of the built programs, from the variable that CTest sets
// ("TWINFOLD_EXE", "HOPTO_EXE", "TASKMILL_EXE", "ISTHERE_EXE").
std::string ProgramPath(const char* envName);

// args are handed over as separate arguments (quoted for the Windows command
// line where needed); stdinText is what the program reads from standard input.
RunResult Run(const std::string& program, const std::vector<std::string>& args,
              const std::string& cwd, const std::string& stdinText = {});

// Windows only: the command line after the program name, exactly as given.
RunResult RunRaw(const std::string& program, const std::string& tail, const std::string& cwd);

// Runs a batch file through the command interpreter (Windows only).
RunResult RunBatch(const std::string& batchFile, const std::string& cwd);

// POSIX build only, in a forked child: changes to cwd and becomes the program
// with args; the child ends with exit code 127 when either fails.
[[noreturn]] void ExecIn(const std::string& cwd, const std::string& program,
                         const std::vector<std::string>& args);
// POSIX build only: Run, with prepare called in the child just before the program starts (to
// change its user or its mounts); the child ends with 126 when it answers false.
RunResult RunPrepared(const std::string& program, const std::vector<std::string>& args,
                      const std::string& cwd, const std::function<bool()>& prepare);

// The switches of the test pass ("/j8" in the parallel pass), from the
// variable TWINFOLD_TEST_SWITCHES (blank-separated), added at the end of every
// Twinfold command line that holds an action word and no "/j" switch of its
// own; the runners above call this, so every test runs in each pass.
std::vector<std::string> WithPassSwitches(const std::string& program, std::vector<std::string> args);
// True in a pass whose Twinfold runs have workers: a halt may then find the
// copies handed out after the failing one complete (never partial).
bool ParallelPass();

// Sets a variable of this process's environment, which the programs it runs
// inherit; an empty value removes it.
void SetEnvironment(const std::string& name, const std::string& value);

// "\r\n" for the programs' text-mode output on Windows, "\n" on POSIX.
const char* NativeNewline();
// Joins lines, each ended by the given line end.
std::string Lines(const std::vector<std::string>& lines, const char* eol);

}  // namespace ts
