// The run-time error report of Taskmill and Isthere: "Runtime error N at 0x"
// and an eight-digit code address on standard output (CR LF), then the process
// ends with exit code N. N is the mapped error number: Windows numbers, with
// 19..31 becoming 150..162 and a sharing violation (32) becoming 5.
#pragma once
#include <cstdint>
#include <string>

namespace rt {

unsigned MapRunError(unsigned osError);
// The report's line without its line end.
std::string RuntimeErrorLine(unsigned mappedError, std::uint32_t address);
// Reports plat::LastError() mapped, and exits.
[[noreturn]] void RuntimeError();
[[noreturn]] void RuntimeError(unsigned osError);

// The low 32 bits of the address its caller returns to: the code address that
// a report shows for the call site that failed.
[[gnu::noinline]] std::uint32_t CallerAddress();

}  // namespace rt
