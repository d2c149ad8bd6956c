#include "hopto/hopto.h"

#include <cstdio>

#include "platform/error.h"
#include "platform/path.h"
#include "platform/process.h"
#include "runtime/command_line.h"
#include "runtime/console.h"
#include "runtime/runtime_error.h"
#include "runtime/short_text.h"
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

// Writes the batch file, or reports why it cannot be written.
[[gnu::noinline]] int WriteBatchFile(const std::string& batchPath,
                                     const std::vector<std::string>& lines) {
    if (rt::WriteTextFile(batchPath, lines)) return Written;
    const unsigned ioCode = IoErrorCode(plat::LastError());
    const auto report = WriteFailureReport(ioCode, rt::CallerAddress(), batchPath);
    for (const auto& line : report) rt::PrintLine(line);
    return WriteFailed;
}

}  // namespace

std::string BatchFilePath(const std::string& programFile) {
    std::size_t dirLength = plat::DrivePrefixLength(programFile);
    const std::size_t lastSep = plat::LastSeparator(programFile);
    if (lastSep != std::string::npos && lastSep + 1 > dirLength) dirLength = lastSep + 1;
    return rt::Cut(programFile.substr(0, dirLength) + "WayhopTemp.Bat");
}

std::optional<std::vector<std::string>> BatchLines(const std::string& argument) {
    const std::string spec = UpperAscii(rt::Cut(argument));
    if (spec.size() < 2 || spec[1] != ':') return std::nullopt;
    return std::vector<std::string>{spec.substr(0, 2), "cd \"" + spec.substr(2) + "\""};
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
