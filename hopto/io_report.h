// The report that ends a HOPTO run whose batch file cannot be written: the
// I/O error code of an operating-system error number, its text, and the lines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace hopto {

unsigned IoErrorCode(unsigned osError);
std::string IoErrorText(unsigned ioCode);
std::vector<std::string> WriteFailureReport(unsigned ioCode, std::uint32_t address,
                                            const std::string& batchPath);

}  // namespace hopto
