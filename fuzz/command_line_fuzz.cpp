// The command-line splitting rule of HOPTO, Taskmill and Isthere. The input is
// an argument vector (arguments separated by NUL bytes); each argument is
// quoted so that the rule undoes it (double quotes around an argument without
// one, single quotes around one that has a double quote but no single quote;
// an argument with both kinds cannot be quoted and is left out), the quoted
// arguments are joined by separators taken from the input, and splitting the
// line must give the arguments back. The raw input is split too.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "runtime/command_line.h"

namespace {

bool Quotable(const std::string& arg) {
    return arg.find('"') == std::string::npos || arg.find('\'') == std::string::npos;
}

std::string Quote(const std::string& arg) {
    const char q = arg.find('"') == std::string::npos ? '"' : '\'';
    return q + arg + q;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    const std::string_view input = fuzz::AsText(data, size);

    const std::vector<std::string> raw = rt::SplitCommandLine(input);
    std::size_t kept = 0;
    for (const auto& arg : raw) kept += arg.size();
    fuzz::Check(kept <= size, "the arguments hold no more characters than the line", input);
    fuzz::Check(raw.size() <= size / 2 + 1, "every argument but the last takes two characters", input);

    std::vector<std::string> args;
    std::string line = "prog";
    std::size_t start = 0, n = 0;
    while (start <= input.size()) {
        std::size_t nul = input.find('\0', start);
        if (nul == std::string_view::npos) nul = input.size();
        std::string arg(input.substr(start, nul - start));
        start = nul + 1;
        if (!Quotable(arg)) continue;
        // Separators are the codes 1 to 32; one or more between arguments.
        const auto code = static_cast<unsigned char>(arg.empty() ? ' ' : arg[0]);
        line += std::string(1 + n++ % 3, static_cast<char>(1 + code % 32));
        line += Quote(arg);
        args.push_back(std::move(arg));
    }
    fuzz::Check(rt::SplitCommandLine(line) == args, "splitting undoes the quoting", line);
    return 0;
}
