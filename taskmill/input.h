// Opening the text files that Taskmill reads: the task list, the counter and
// the templates.
#pragma once
#include <string>

#include "runtime/text_file.h"

namespace taskmill {

enum class Opened {
    Yes,
    NotFound,  // no such file, or no such directory on the way
    Utf16,     // starts with a UTF-16 byte-order mark; the message has been printed
};

// "Not found": no such file (2) or no such directory on the way (3).
bool IsNotFound(unsigned osError);

// Any other failure to open ends the run with the run-time error report.
Opened OpenInput(rt::TextReader& file, const std::string& name);

}  // namespace taskmill
