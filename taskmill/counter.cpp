/*
 * Turns the first word of the counter file into a 16-bit number and writes a number back as one
 * line; RunTaskmill stores it only after the batch file is written, so a run that stops earlier
 * leaves the counter unchanged.
 */
#include "taskmill/counter.h"

#include <string>

#include "platform/file_io.h"
#include "runtime/text_file.h"
#include "taskmill/input.h"
#include "taskmill/report.h"
#include "taskmill/text_rules.h"

namespace taskmill {

std::optional<std::int16_t> ReadCounter() {
    rt::TextReader file;
    switch (OpenInput(file, CounterFileName)) {
    case Opened::NotFound: return 0;
    case Opened::Utf16: return std::nullopt;
    case Opened::Yes: break;
    }
    std::string word;
    bool tooLong = false;
    if (!file.ReadWord(word, tooLong) || !file.Close()) FailRun();
    // A word that is too long also comes back empty. It must not count as 0, so it goes on to
    // ParseWholeNumber, which refuses text without a digit.
    if (word.empty() && !tooLong) return 0;
    const auto number = ParseWholeNumber(word);
    if (!number) {
        PrintLine("ERROR: Task counter in TaskList.Dat file is not a number.");
        return std::nullopt;
    }
    // Judged before it is cut to 16 bits: 65536 must not come back as 0.
    if (*number < 0 || *number > MaxCounter) {
        PrintLine("ERROR: Task counter " + word + " in TaskList.Dat file is outside 0 to 32766.");
        return std::nullopt;
    }
    return static_cast<std::int16_t>(*number);
}

void WriteCounter(std::int16_t n) {
    if (!plat::ReplaceFileContents(CounterFileName, std::to_string(n) + "\r\n")) FailRun();
}

}  // namespace taskmill
