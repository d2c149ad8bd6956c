#include "twinfold/command/invocation.h"

#include <iostream>
#include <string>
#include <string_view>

#include "platform/error.h"
#include "platform/file_io.h"
#include "platform/path.h"
#include "platform/text_encoding.h"
#include "twinfold/base/halt.h"
#include "twinfold/command/control_text.h"

RunPlan& Plan() {
    static RunPlan plan;
    return plan;
}

void PrintUsageLines() {
    static const char* const lines[] = {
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
    };
    for (const char* line : lines) std::cout << line << EndLine;
}

void ShowUsage() {
    PrintUsageLines();
    RunAbort("    or with:  Twinfold  @ControlFile  Action  [FileMarkers]");
}

void ReadDirectArgs(const std::vector<std::string>& args) {
    if (args.size() < 3) ShowUsage();
    RunPlan& plan = Plan();
    plan.Pairs = {DirPair{args[0], args[1]}};
    plan.Action = args[2];
    ParseModifiers(args, 3);
}

void ParseControlLine(const std::string& whole) {
    // A text ends at its first NUL, for the checks and the file calls alike.
    const std::string line = whole.substr(0, whole.find('\0'));
    // Windows decodes every control file to UTF-8; on POSIX its bytes stay.
    const bool decoded = plat::Resolve(plat::PathStyle::Native) == plat::PathStyle::Windows;
    if ((decoded ? plat::CharacterCount(line) : line.size()) < 3) return;
    const auto tab = line.find('\t');
    if (tab == std::string::npos || tab == 0 || tab == line.size() - 1) {
        RunWarning2("Could not parse ", line);
        return;
    }
    const std::string_view text(line);
    Plan().Pairs.Add(text.substr(0, tab), text.substr(tab + 1));
}

namespace {

// Splits the decoded text into lines: carriage returns are dropped, a Ctrl-Z
// ends the file, and a last line without a line feed counts like any other.
class ControlLines {
public:
    // False once a Ctrl-Z ended the file.
    bool Take(std::string_view text) {
        for (const char c : text) {
            if (c == '\x1a') {
                End();
                return false;
            }
            if (c == '\n') {
                ParseControlLine(line_);
                line_.clear();
            } else if (c != '\r') {
                line_ += c;
            }
        }
        return true;
    }
    void End() {
        if (!line_.empty()) ParseControlLine(line_);
        line_.clear();
    }

private:
    std::string line_;
};

// Reads the control file block by block, twice: once to learn its encoding,
// once for its text. A file that cannot be opened or read halts the run: a
// mistyped name must not pass for a file with nothing to do.
template <typename Each>
void ReadBlocks(const std::string& name, Each each) {
    plat::File file;
    if (const plat::Result opened = file.Open(name, plat::File::Mode::Read); !opened)
        RunAbortBecause("Could not read control file " + name + ".", opened.Error());
    static char buf[1 << 16];
    for (;;) {
        const long long got = file.Read(buf, sizeof buf);
        if (got < 0) RunAbortBecause("Could not read control file " + name + ".", plat::LastError());
        if (got == 0 || !each(std::string_view(buf, static_cast<std::size_t>(got)))) return;
    }
}

void ReadControlLines(const std::string& name) {
    ControlTextDecoder decoder;
    ReadBlocks(name, [&](std::string_view block) {
        decoder.Survey(block);
        return true;
    });
    decoder.EndSurvey();
    Plan().Pairs.reserve(decoder.SurveyedBytes(), decoder.MostPairs());
    ControlLines lines;
    std::string text;
    bool goOn = true;
    ReadBlocks(name, [&](std::string_view block) {
        text.clear();
        decoder.Decode(block, text);
        goOn = lines.Take(text);
        return goOn;
    });
    if (!goOn) return;
    text.clear();
    decoder.Finish(text);
    if (lines.Take(text)) lines.End();
}

}  // namespace

void ReadControlFile(const std::vector<std::string>& args) {
    if (args.size() < 2) ShowUsage();
    Plan().Pairs.clear();
    ReadControlLines(args[0].substr(1));
    Plan().Action = args[1];
    ParseModifiers(args, 2);
}
