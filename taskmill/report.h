// Where Taskmill's lines go: standard output and the warning log. Every line
// is followed by CR LF. A failing log write ends the run with the run-time
// error report.
#pragma once
#include <string>
#include <string_view>

#include "platform/file_io.h"

namespace taskmill {

class LineDestination {
public:
    virtual void WriteLine(std::string_view line) = 0;

protected:
    ~LineDestination() = default;
};

class StandardOutput final : public LineDestination {
public:
    void WriteLine(std::string_view line) override;
};

// "MasterRecord.Txt" or any other file that warnings are appended to.
class LogFile final : public LineDestination {
public:
    // Appends to the file, or creates it (replacing it) when it cannot be appended to.
    void Open(const std::string& path);
    void WriteLine(std::string_view line) override;
    void Close();

private:
    plat::File file_;
};

void PrintLine(std::string_view line);

// The run-time error report for the last failed platform call; standard
// output is flushed first so the report follows what was printed before.
[[noreturn]] void FailRun();
// The same for a failure whose error the caller holds.
[[noreturn]] void FailRun(unsigned error);

}  // namespace taskmill
