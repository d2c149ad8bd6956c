#include "runtime/command_line.h"

#include "platform/process.h"

namespace rt {

namespace {

bool IsSeparatorChar(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code >= 1 && code <= 32;
}

// Reads one word starting at pos (which is not a separator) and leaves pos
// just after it.
std::string TakeWord(std::string_view line, std::size_t& pos) {
    std::string word;
    char quote = 0;  // the kind of the open stretch, 0 outside one
    while (pos < line.size()) {
        const char c = line[pos];
        if (quote == 0 && IsSeparatorChar(c)) break;
        const bool isQuote = c == '"' || c == '\'';
        if (isQuote && (quote == 0 || quote == c)) {
            if (pos + 1 < line.size() && line[pos + 1] == c)
                ++pos;  // a doubled quote is dropped and leaves the stretch as it was
            else
                quote = quote == 0 ? c : 0;
        } else {
            word += c;
        }
        ++pos;
    }
    return word;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
    std::vector<std::string> words;
    std::size_t pos = 0;
    for (;;) {
        while (pos < commandLine.size() && IsSeparatorChar(commandLine[pos])) ++pos;
        if (pos >= commandLine.size()) break;
        words.push_back(TakeWord(commandLine, pos));
    }
    if (!words.empty()) words.erase(words.begin());
    return words;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    if (const auto raw = plat::RawCommandLine()) return SplitCommandLine(*raw);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    return args;
}

}  // namespace rt
