#include "twinfold/command/invocation.h"

#include <iostream>

#include "platform/file_io.h"
#include "twinfold/command/halt.h"

RunPlan& Plan() {
    static RunPlan plan;
    return plan;
}

void ShowUsage() {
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
    RunAbort("    or with:  Twinfold  @ControlFile  Action  [FileMarkers]");
}

void ReadDirectArgs(const std::vector<std::string>& args) {
    if (args.size() < 3) ShowUsage();
    RunPlan& plan = Plan();
    plan.Pairs = {DirPair{args[0], args[1]}};
    plan.Action = args[2];
    ParseModifiers(args, 3);
}

void ParseControlLine(const std::string& line) {
    if (line.size() < 3) return;
    const auto tab = line.find('\t');
    if (tab == std::string::npos || tab == 0 || tab == line.size() - 1) {
        RunWarning2("Could not parse ", line);
        return;
    }
    Plan().Pairs.push_back(DirPair{line.substr(0, tab), line.substr(tab + 1)});
}

namespace {

// The control file as text: carriage returns are dropped and a Ctrl-Z ends it.
// A file that cannot be opened reads as empty.
std::string ReadControlText(const std::string& name) {
    std::string text;
    plat::File file;
    if (!file.Open(name, plat::File::Mode::Read)) return text;
    char buf[65536];
    for (;;) {
        const long long got = file.Read(buf, sizeof buf);
        if (got <= 0) break;
        for (long long i = 0; i < got; ++i) {
            if (buf[i] == '\x1a') return text;
            if (buf[i] != '\r') text += buf[i];
        }
    }
    return text;
}

}  // namespace

void ReadControlFile(const std::vector<std::string>& args) {
    if (args.size() < 2) ShowUsage();
    RunPlan& plan = Plan();
    plan.Pairs.clear();
    const std::string text = ReadControlText(args[0].substr(1));
    // A last line without a line feed counts like any other.
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        ParseControlLine(text.substr(start, end - start));
        start = end + 1;
    }
    plan.Action = args[1];
    ParseModifiers(args, 2);
}
