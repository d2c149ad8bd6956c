// Twinfold's control files: the input is the file's contents. The pairs read
// must be those of an independent reading of the same lines, and every line
// that is no pair and not skipped gives exactly one warning.
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "twinfold/command/control_text.h"
#include "twinfold/command/invocation.h"
#include "twinfold/base/run_options.h"

namespace {

struct Reading {
    std::vector<DirPair> pairs;
    std::string warnings;
    bool longLine = false;  // a line of more than 199 characters
};

// The decoded text (its byte-order marks and encodings have tests of their
// own); then carriage returns dropped, a Ctrl-Z ends the file, lines end at
// line feeds, and a line's text ends at its first NUL.
Reading ReadIndependently(std::string_view input) {
    std::string text;
    for (char c : DecodeControlText(input)) {
        if (c == '\x1a') break;
        if (c != '\r') text += c;
    }
    Reading r;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        line.resize(line.find('\0') == std::string::npos ? line.size() : line.find('\0'));
        if (line.size() > 199) r.longLine = true;
        if (line.size() < 3) continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0 || tab + 1 == line.size())
            r.warnings += "WARNING: Could not parse " + line + "\n";
        else
            r.pairs.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    const std::string_view input = fuzz::AsText(data, size);
    fuzz::WriteBytes("control.txt", input);
    Options() = RunOptions{};
    Plan() = RunPlan{};
    std::ostringstream out;
    std::streambuf* const old = std::cout.rdbuf(out.rdbuf());
    try {
        ReadControlFile({"@control.txt", "List1", "All1", "/q"});
    } catch (const fuzz::Halted&) {
        std::cout.rdbuf(old);
        fuzz::Fail("reading a control file never halts", input);
    }
    std::cout.rdbuf(old);

    const RunPlan& plan = Plan();
    fuzz::Check(plan.Action == "List1" && plan.Modifiers == std::vector<std::string>{"All1"} &&
                    Options().Quiet,
                "the arguments after the control file are read as usual", input);
    for (const auto& pair : plan.Pairs)
        fuzz::Check(!pair.Dir1Str.empty() && !pair.Dir2Str.empty() &&
                        pair.Dir1Str.find_first_of("\t\r\n") == std::string::npos &&
                        pair.Dir2Str.find_first_of("\r\n") == std::string::npos,
                    "a pair's sides are non-empty parts of one line", input);
    const Reading expected = ReadIndependently(input);
    // Lines over 199 characters are cut or end the reading: only the shape is checked then.
    if (expected.longLine) return 0;
    fuzz::Check(plan.Pairs == expected.pairs, "the pairs are the lines with an inner tab, in order", input);
    fuzz::Check(out.str() == expected.warnings, "every line without a usable tab is warned about once",
                input);
    return 0;
}
