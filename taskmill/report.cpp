/*
 * Sends lines to standard output or the warning log, and ends the run when a log operation fails.
 */
#include "taskmill/report.h"

#include <cstdio>

#include "platform/error.h"
#include "runtime/console.h"
#include "runtime/runtime_error.h"

namespace taskmill {

void StandardOutput::WriteLine(std::string_view line) {
    rt::PrintLine(line);
}

void PrintLine(std::string_view line) {
    rt::PrintLine(line);
}

void LogFile::Open(const std::string& path) {
    if (file_.Open(path, plat::File::Mode::Append)) return;
    if (const plat::Result made = file_.Open(path, plat::File::Mode::Create); !made) FailRun(made.Error());
}

void LogFile::WriteLine(std::string_view line) {
    // Joined first so that the line and its end go out in one write.
    std::string text(line);
    text += "\r\n";
    if (!file_.Write(text.data(), text.size())) FailRun();
}

void LogFile::Close() {
    if (!file_.Close()) FailRun();
}

// Takes the error number before the flush below can change it.
void FailRun() { FailRun(plat::LastError()); }

void FailRun(unsigned error) {
    std::fflush(stdout);
    rt::RuntimeError(error);
}

}  // namespace taskmill
