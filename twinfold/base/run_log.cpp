#include "twinfold/base/run_log.h"

#include <ctime>
#include <iostream>

#include "platform/file_io.h"
#include "platform/program_text.h"
#include "twinfold/base/halt.h"

namespace {

plat::File& LogFile() {
    // Never destroyed: the copy writes to it up to the end of the process.
    static plat::File* file = new plat::File;
    return *file;
}

std::string logName;

std::string Now() {
    const std::time_t t = std::time(nullptr);
    char text[32] = "";
    if (const std::tm* local = std::localtime(&t)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local);
    return text;
}

// An argument with blanks (or none at all) is quoted, so the line reads back as typed.
std::string Shown(const std::string& arg) {
    if (!arg.empty() && arg.find_first_of(" \t") == std::string::npos) return arg;
    return "\"" + arg + "\"";
}

}  // namespace

void StartRunLog(const std::string& name, const std::vector<std::string>& args) {
    plat::File& file = LogFile();
    if (!file.Open(name, plat::File::Mode::Append) && !file.Open(name, plat::File::Mode::Create))
        RunAbort3("Could not open log file ", name, ".");
    logName = name;
    std::string line = "Started " + Now() + ": Twinfold";
    for (const std::string& arg : args) line += " " + Shown(arg);
    plat::CopyOutputTo(file);
    plat::WriteToOutputCopy(line + "\n");
}

int EndOfRunCode(int code) {
    if (logName.empty()) return code;
    std::cout.flush();
    if (!plat::OutputCopyFailed()) return code;
    RunWarning("Could not write log file " + logName + " in full.");
    return 2;
}

void EndRunLog(int exitCode) {
    if (logName.empty()) return;
    plat::WriteToOutputCopy("Ended " + Now() + " with exit code " + std::to_string(exitCode) + "\n");
}
