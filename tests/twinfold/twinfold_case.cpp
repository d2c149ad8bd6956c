/*
 * Builds the text that tests expect of a Twinfold run, and starts the program itself. Expected
 * output is put together as vectors of lines, which Out joins into one string with native line
 * ends; LinesOf and SortedLines go the other way, from output to lines. Paths are written with "/"
 * and pass through Rel. Expected trees come from D and F entries, which TreeOf orders, so a test
 * may name them in any order. The fixture's Run and File work below the test's own scratch
 * directory.
 */
#include "tests/twinfold/twinfold_case.h"

#include <algorithm>
#include <filesystem>
#include <regex>

namespace tf {

std::string Rel(const std::string& path) {
    std::string r = path;
    std::replace(r.begin(), r.end(), '/', ts::Sep());
    return r;
}

std::string Out(const std::vector<std::string>& lines) { return ts::Lines(lines, ts::NativeNewline()); }

std::vector<std::string> LinesOf(const std::string& output) {
    const std::string eol = ts::NativeNewline();
    std::vector<std::string> lines;
    // With "\n" as line end, "a\n\nb" gives "a", "" and "b". A closing line end adds no empty
    // line, and a last line without one is taken as it is; SortedLines marks that case instead.
    for (std::size_t start = 0; start < output.size();) {
        std::size_t end = output.find(eol, start);
        if (end == std::string::npos) end = output.size();
        lines.push_back(output.substr(start, end - start));
        start = end + eol.size();
    }
    return lines;
}

std::vector<std::string> DryRunLines(const std::string& output) {
    std::vector<std::string> lines;
    for (const std::string& line : LinesOf(output))
        if (line.rfind("Creating target directory ", 0) != 0 && line.rfind("Trying to create directory ", 0) != 0)
            lines.push_back(line);
    return lines;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains from is not
    // replaced again: "a" to "aa" turns "aba" into "aabaa". from must not be empty, or the loop
    // would not end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::vector<std::string> Halt(const std::string& message) {
    return {"Program halted by RunAbort, with following error message:", "  " + message};
}

// The last two lines have the form Halt gives, with the second way to invoke the program in the
// place of the message.
std::vector<std::string> Usage() {
    return {
        "Twinfold Optional Switches: (default setting listed first)",
        "       /nr      nonrecursive",
        "       /r       recurse to all subdirectories",
        "",
        "       /r#      recurse to subdirectories NOT starting with #",
        "",
        "       /nc      don't confirm",
        "       /c       confirm",
        "       /t       terminate on file-handling error",
        "       /q       Run quietly, without displaying names of files copied, deleted, etc.",
        "       /nt      don't terminate",
        "",
        "       /nctrlz  don't accept as bytematching files differing",
        "                in that one has an extra Ctrl-Z at the end",
        "       /ctrlz   do accept such files as bytematches",
        "",
        "       /p0.30   Only do the directed action with indicated probability",
        "",
        "Invoke with:  Twinfold  [Dir1]FileSet1  Dir2  Action  [FileMarkers]",
        "Program halted by RunAbort, with following error message:",
        "      or with:  Twinfold  @ControlFile  Action  [FileMarkers]",
    };
}

// Both operands are std types, so lookup by argument does not search tf: code outside this
// namespace needs a using declaration.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::string> InSearchOrder(const std::string& dir, const std::vector<std::string>& names) {
    std::vector<std::string> out;
    // The directory sets the order, not the names argument, so a name given twice comes out once.
    for (const auto& e : std::filesystem::directory_iterator(ts::FsPath(dir))) {
        const std::string n = ts::Utf8Of(e.path().filename());
        if (std::find(names.begin(), names.end(), n) != names.end()) out.push_back(n);
    }
    // directory_iterator promises no order, so the names are sorted where the program's own search
    // gives name order.
    if (ts::SearchGivesNameOrder()) std::sort(out.begin(), out.end());
    return out;
}

namespace {

// Characters of a UTF-8 name: every byte but the continuation bytes.
std::size_t Characters(const std::string& name) {
    std::size_t n = 0;
    for (const char c : name) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

}  // namespace

std::vector<std::string> Listing(const std::string& heading, const std::vector<std::string>& names) {
    std::vector<std::string> lines;
    if (names.empty()) return lines;
    lines.push_back("**************** In directory " + heading + ":");
    std::string line;
    int column = 0;
    for (const auto& n : names) {
        line += n;
        // The fourth name ends its row without padding. Five short names give one full row and a
        // second row holding one name padded to 20 characters; a name of 20 or more gets no blank
        // after it.
        if (++column == 4) {
            lines.push_back(line);
            line.clear();
            column = 0;
        } else if (const std::size_t width = Characters(n); width < 20) {
            line.append(20 - width, ' ');
        }
    }
    if (column > 0) lines.push_back(line);
    return lines;
}

std::string TreeOf(std::vector<std::string> lines) {
    // The two-character mark is left out of the comparison, so "d d/" comes right before "f
    // d/g.txt" and not ahead of files in the top directory. An entry shorter than two characters
    // would make substr throw.
    std::sort(lines.begin(), lines.end(),
              [](const std::string& a, const std::string& b) { return a.substr(2) < b.substr(2); });
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

std::string Summary(const Figures& f) {
    return "Summary: files copied " + std::to_string(f.copied) + ", moved " + std::to_string(f.moved) +
           ", deleted " + std::to_string(f.deleted) + ", compared " + std::to_string(f.compared) +
           "; bytes copied " + std::to_string(f.bytes) + "; ERROR lines " + std::to_string(f.errors) +
           ", WARNING lines " + std::to_string(f.warnings) + "; time T s";
}

std::string TimeBlanked(const std::string& text) {
    // The match stays within one line and needs exactly one decimal: "time 12.3 s" becomes "time T
    // s", the form Summary gives. $1 puts back the figures before the time.
    static const std::regex time("(Summary: [^\\r\\n]*; time )[0-9]+\\.[0-9] s");
    return std::regex_replace(text, time, "$1T s");
}

std::string D(const std::string& dir) { return "d " + dir + "/"; }

// F("n.txt", "n") gives: f n.txt 1 2020-01-01 12:00:00 "n". The size counts bytes, not characters.
std::string F(const std::string& name, const std::string& contents, const std::string& time) {
    return "f " + name + " " + std::to_string(contents.size()) + " " + time + " \"" + contents + "\"";
}

std::vector<std::string> Created(const std::string& dir) {
    return {"Creating target directory " + Rel(dir), "Trying to create directory " + Rel(dir)};
}

std::vector<std::string> SortedLines(const std::string& output) {
    const std::string eol = ts::NativeNewline();
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < output.size()) {
        auto end = output.find(eol, start);
        if (end == std::string::npos) {
            // The mark makes a missing last line end show up as a difference from the expected
            // lines.
            lines.push_back(output.substr(start) + "<no line end>");
            break;
        }
        lines.push_back(output.substr(start, end - start));
        start = end + eol.size();
    }
    return Sorted(lines);
}

std::vector<std::string> Sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

ts::RunResult TwinfoldTest::Run(const std::vector<std::string>& args, const std::string& input,
                                const std::string& cwd) {
    return ts::Run(ts::ProgramPath("TWINFOLD_EXE"), args, cwd.empty() ? dir_.Path() : P(cwd), input);
}

void TwinfoldTest::File(const std::string& relative, const std::string& contents, int year, int month,
                        int day, int hour, int minute, int second) {
    ts::WriteFile(P(relative), contents);
    // The time is set after the write, which would otherwise leave the current time on the file.
    ts::SetTime(P(relative), year, month, day, hour, minute, second);
}

}  // namespace tf
