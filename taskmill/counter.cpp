#include "taskmill/counter.h"

#include <string>

#include "platform/file_io.h"
#include "runtime/text_file.h"
#include "taskmill/report.h"
#include "taskmill/text_rules.h"

namespace taskmill {

std::int16_t ReadCounter() {
    rt::TextReader file;
    if (!file.Open(CounterFileName)) return 0;
    std::int16_t result = 0;
    std::string line;
    // Blanks and line ends before the number are skipped; it ends at a blank.
    while (!file.AtEnd()) {
        if (!file.ReadLine(line)) FailRun();
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos) continue;
        const auto end = line.find_first_of(" \t", start);
        result = ReadWholeNumber(std::string_view(line).substr(start, end - start)).value_or(0);
        break;
    }
    if (!file.Close()) FailRun();
    return result;
}

void WriteCounter(std::int16_t n) {
    if (!plat::ReplaceFileContents(CounterFileName, std::to_string(n) + "\r\n")) FailRun();
}

}  // namespace taskmill
