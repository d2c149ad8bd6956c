/*
 * Loads the last task number from its file and stores the new one, ending the run on file
 * failures.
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
    // Without a counter file the count starts at 0, so task 1 comes first.
    case Opened::NotFound: return 0;
    case Opened::Utf16: return std::nullopt;
    case Opened::Yes: break;
    }
    std::string word;
    bool tooLong = false;
    if (!file.ReadWord(word, tooLong) || !file.Close()) FailRun();
    // An overlong word is empty too; tooLong tells it from a blank file.
    if (word.empty() && !tooLong) return 0;
    const auto number = ReadWholeNumber(word);
    if (!number) PrintLine("ERROR: Task counter in TaskList.Dat file is not a number.");
    return number;
}

void WriteCounter(std::int16_t n) {
    if (!plat::ReplaceFileContents(CounterFileName, std::to_string(n) + "\r\n")) FailRun();
}

}  // namespace taskmill
