// HOPTO's batch file for any argument: the input is the argument (up to its
// first NUL, which no argument holds). Either the argument is refused, or the
// two lines, run by the command interpreter, name exactly the drive and path
// given and nothing else: the path stays inside its one pair of quotes, no
// line end splits a command off, and every "%" is one that the interpreter
// reads back as a plain "%".
#include <string>

#include "fuzz/fuzz_support.h"
#include "hopto/hopto.h"

namespace {

// The text as the interpreter reads it from a batch file: "%%" is one "%";
// false when a single "%" would start an expansion.
bool ReadBack(const std::string& text, std::string& read) {
    read.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            if (i + 1 >= text.size() || text[i + 1] != '%') return false;
            ++i;
        }
        read += text[i];
    }
    return true;
}

std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    std::string_view input = fuzz::AsText(data, size);
    input = input.substr(0, input.find('\0'));
    const std::string arg(input);
    const auto lines = hopto::BatchLines(arg);
    bool unsafe = false;
    for (const char c : arg) unsafe |= c == '"' || (static_cast<unsigned char>(c) < 32);
    if (unsafe || arg.size() < 2 || arg[1] != ':') {
        fuzz::Check(!lines, "an argument with a quote or a control character, or without a drive, is refused",
                    input);
        return 0;
    }
    fuzz::Check(lines && lines->size() == 2, "a drive:path argument gives two lines", input);
    const std::string& drive = (*lines)[0];
    const std::string& cd = (*lines)[1];
    fuzz::Check(cd.size() >= 5 && cd.compare(0, 4, "cd \"") == 0 && cd.back() == '"',
                "line 2 is cd and the quoted path", input);
    const std::string quoted = cd.substr(4, cd.size() - 5);
    fuzz::Check(quoted.find('"') == std::string::npos, "the path stays inside its quotes", input);
    std::string driveRead, pathRead;
    fuzz::Check(ReadBack(drive, driveRead) && ReadBack(quoted, pathRead), "no percent sign expands", input);
    fuzz::Check(driveRead + pathRead == Upper(arg), "the lines name exactly the argument, upper-cased", input);
    return 0;
}
