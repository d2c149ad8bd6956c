// The run-time error report of Taskmill and Isthere: "Runtime error N at 0x"
// and an eight-digit code address on standard output (CR LF), then the process
// ends with exit code N. N is the mapped error number: Windows numbers, with
// 19..31 becoming 150..162 and a sharing violation (32) becoming 5.
#pragma once

namespace rt {

unsigned MapRunError(unsigned osError);
// Reports plat::LastError() mapped, and exits.
[[noreturn]] void RuntimeError();
[[noreturn]] void RuntimeError(unsigned osError);

}  // namespace rt
