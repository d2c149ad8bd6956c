#include "hopto/hopto.h"

#include <cstdio>

#include "platform/error.h"
#include "platform/path.h"
#include "platform/process.h"
#include "runtime/command_line.h"
#include "runtime/console.h"
#include "runtime/runtime_error.h"
#include "runtime/text_file.h"

namespace hopto {

namespace {

int Usage(const char* reason) {
    rt::PrintLines({
        std::string("Halting because: ") + reason,
        "Invoke with: HOPTO DriveLetter:PathName",
        "  to change drive & directory to that path.",
        "  For example: HOPTO C:\\temp.",
    });
    return UsageShown;
}

std::string UpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// A double quote would end the quoted path of the "cd" line and let the rest
// of the argument run as commands; a line end would start a command line of
// its own. Neither can stand in a Windows path.
bool CanBeWrittenSafely(const std::string& spec) {
    for (const char c : spec)
        if (c == '"' || (static_cast<unsigned char>(c) >= 1 && static_cast<unsigned char>(c) < 32)) return false;
    return true;
}

// The command interpreter expands "%" in a batch file; "%%" stands for one.
std::string EscapePercent(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        escaped += c;
        if (c == '%') escaped += '%';
    }
    return escaped;
}

// Writes the batch file, or reports why it cannot be written.
[[gnu::noinline]] int WriteBatchFile(const std::string& batchPath,
                                     const std::vector<std::string>& lines) {
    const plat::Result written = rt::WriteTextFile(batchPath, lines);
    if (written) return Written;
    const unsigned ioCode = IoErrorCode(written.Error());
    const auto report = WriteFailureReport(ioCode, rt::CallerAddress(), batchPath);
    for (const auto& line : report) rt::PrintLine(line);
    return WriteFailed;
}

}  // namespace

std::string BatchFilePath(const std::string& programFile) {
    std::size_t dirLength = plat::DrivePrefixLength(programFile);
    const std::size_t lastSep = plat::LastSeparator(programFile);
    if (lastSep != std::string::npos && lastSep + 1 > dirLength) dirLength = lastSep + 1;
    return programFile.substr(0, dirLength) + "WayhopTemp.Bat";
}

std::optional<std::vector<std::string>> BatchLines(const std::string& argument) {
    const std::string spec = UpperAscii(argument);
    if (spec.size() < 2 || spec[1] != ':' || !CanBeWrittenSafely(spec)) return std::nullopt;
    return std::vector<std::string>{EscapePercent(spec.substr(0, 2)),
                                    "cd \"" + EscapePercent(spec.substr(2)) + "\""};
}

int Run(const std::vector<std::string>& args, const std::string& batchPath) {
    if (args.size() != 1) return Usage("HOPTO takes one parameter");
    const auto lines = BatchLines(args[0]);
    if (!lines) return Usage("Illegal drive:directory specification.");
    return WriteBatchFile(batchPath, *lines);
}

}  // namespace hopto

int HOPTOMain(int argc, char** argv) {
    const std::string batchPath = hopto::BatchFilePath(plat::ProgramFilePath());
    const int code = hopto::Run(rt::ProgramArguments(argc, argv), batchPath);
    std::fflush(stdout);
    return code;
}
