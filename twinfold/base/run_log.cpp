#include "twinfold/base/run_log.h"

#include <ctime>
#include <iostream>

#include "platform/error.h"
#include "platform/file_io.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/program_text.h"
#include "platform/unicode_case.h"
#include "twinfold/base/halt.h"

namespace {

plat::File& LogFile() {
    // Never destroyed: the copy writes to it up to the end of the process.
    static plat::File* file = new plat::File;
    return *file;
}

std::string logName;
// Set before any list is read, then only read.
plat::FileIdentity logIdentity;
std::string logLeafFolded;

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

bool IsControlFile(const std::string& name, const std::vector<std::string>& args) {
    return !args.empty() && args[0].rfind('@', 0) == 0 && plat::SameFile(args[0].substr(1), name);
}

// The log's own name as a search of its directory shows it: its long name
// where it was given by a short one (which always holds a "~"; a search may
// read the whole directory, so only then).
std::string LeafOf(const std::string& name) {
    const std::size_t sep = plat::LastSeparator(name);
    const std::string leaf = name.substr(sep == std::string::npos ? plat::DrivePrefixLength(name) : sep + 1);
    if (leaf.find('~') == std::string::npos || leaf.find_first_of("*?") != std::string::npos) return leaf;
    plat::DirSearch search(name);
    plat::DirEntry entry;
    return search.Next(entry) ? entry.name : leaf;
}

}  // namespace

void StartRunLog(const std::string& name, const std::vector<std::string>& args) {
    plat::File& file = LogFile();
    if (const plat::Result opened = file.Open(name, plat::File::Mode::AppendRegular); !opened)
        RunAbortBecause("Could not open log file " + name + ".", opened.Error());
    if (IsControlFile(name, args)) RunAbort3("Could not open log file ", name, ".");
    if (const auto identity = file.Identity()) logIdentity = *identity;
    logLeafFolded = plat::FoldNameCase(LeafOf(name));
    logName = name;
    std::string line = "Started " + Now() + ": Twinfold";
    for (const std::string& arg : args) line += " " + Shown(arg);
    plat::CopyOutputTo(file);
    plat::WriteToOutputCopy(line + "\n");
}

bool IsRunLog(const std::string& dir, const plat::DirEntry& entry) {
    if (logName.empty()) return false;
    if (entry.identity.Known())
        return entry.identity.file == logIdentity.file && entry.identity.volume == logIdentity.volume;
    return plat::FoldNameCase(entry.name) == logLeafFolded && plat::SameFile(dir + entry.name, logName);
}

int EndOfRunCode(int code) {
    if (logName.empty()) return code;
    std::cout.flush();
    if (!plat::OutputCopyFailed()) return code;
    RunWarningBecause("Could not write log file " + logName + " in full.", plat::OutputCopyError());
    return 2;
}

void EndRunLog(int exitCode) {
    if (logName.empty()) return;
    plat::WriteToOutputCopy("Ended " + Now() + " with exit code " + std::to_string(exitCode) + "\n");
}
