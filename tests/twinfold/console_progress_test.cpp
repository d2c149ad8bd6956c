// The progress line on a console: it never leaves a fragment inside an output
// line or a question, the run leaves its summary as the last line of a
// console's standard error, and nothing of either reaches a pipe.
#include "tests/support/terminal.h"
#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

using Names = std::vector<std::string>;

class ConsoleProgress : public TwinfoldTest {
protected:
    void SetUp() override {
        File("one/first.txt", "1");
        File("one/second.txt", "22");
        File("one/third.txt", "333");
        ts::MakeDirs(P("two"));
        order_ = InSearchOrder(P("one"), {"first.txt", "second.txt", "third.txt"});
    }
    std::string Question(const std::string& name) const { return "Copy file " + Rel("one/") + name + "? "; }
    std::string Copying(const std::string& name) const {
        return "Copying " + Rel("one/") + name + " to " + Rel("two/") + name;
    }
    Names order_;
};

// The rows a line takes on the terminal.
Names Wrapped(const std::string& line) {
    Names rows;
    for (std::size_t at = 0; at < line.size(); at += ts::TerminalColumns)
        rows.push_back(line.substr(at, ts::TerminalColumns));
    return rows;
}

// Each answer comes after a pause longer than the progress line's interval,
// so the line is drawn between the questions.
constexpr int PauseMs = 300;

struct TerminalCase {
    ts::OnTerminal which;
    const char* switchText;  // "" or "/s"
};

TEST_F(ConsoleProgress, NoFragmentOfTheProgressLineStaysOnScreen) {
    if (!ts::HasPseudoTerminals()) GTEST_SKIP() << "no pseudo-terminals";
    const Names summary = Wrapped(Summary({.copied = 3, .bytes = 6}));
    const TerminalCase cases[] = {{ts::OnTerminal::Both, ""},
                                  {ts::OnTerminal::Both, "/s"},
                                  {ts::OnTerminal::OutputOnly, ""},
                                  {ts::OnTerminal::ErrorOnly, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.which));
        SCOPED_TRACE(c.switchText);
        ts::RemoveTree(P("two"));
        ts::MakeDirs(P("two"));
        Names args = {Rel("one/"), Rel("two"), "Copy1", "All1", "/c"};
        if (*c.switchText) args.push_back(c.switchText);
        const auto r = ts::RunOnTerminal(ts::ProgramPath("TWINFOLD_EXE"), args, dir_.Path(), c.which,
                                         Names(3, "y\n"), PauseMs);
        EXPECT_EQ(r.exitCode, 0);
        Names screen, piped;
        for (const auto& n : order_) {
            // The terminal shows the answer typed after the question.
            screen.push_back(Question(n) + "y");
            screen.push_back(Copying(n));
            piped.push_back(Question(n) + Copying(n));
        }
        const Names shown = ts::Screen(TimeBlanked(r.terminal));
        switch (c.which) {
        case ts::OnTerminal::Both:
            EXPECT_EQ(shown, screen + summary);
            EXPECT_NE(r.terminal.find(" MiB/s"), std::string::npos) << "the progress line was drawn";
            break;
        case ts::OnTerminal::OutputOnly:
            EXPECT_EQ(shown, screen);
            EXPECT_EQ(r.piped, "");
            break;
        case ts::OnTerminal::ErrorOnly:
            // Standard input is the terminal: it shows the answers typed.
            ASSERT_GE(shown.size(), summary.size());
            EXPECT_EQ(Names(shown.end() - static_cast<std::ptrdiff_t>(summary.size()), shown.end()), summary);
            EXPECT_EQ(r.piped, Out(piped));
            break;
        }
        EXPECT_EQ(TimeBlanked(r.piped).find("MiB"), std::string::npos);
        EXPECT_EQ(ts::DumpTree(P("two")), ts::DumpTree(P("one")));
    }
}

TEST_F(ConsoleProgress, AHaltLeavesTheSummaryBelowItsLines) {
    if (!ts::HasPseudoTerminals()) GTEST_SKIP() << "no pseudo-terminals";
    const auto r = ts::RunOnTerminal(ts::ProgramPath("TWINFOLD_EXE"), {Rel("one/"), Rel("two"), "List1", "Bad"},
                                     dir_.Path(), ts::OnTerminal::Both);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(ts::Screen(TimeBlanked(r.terminal)),
              Halt("FileMarker Bad does not end in 1, 2, or B.") + Wrapped(Summary({})));
}

}  // namespace
}  // namespace tf
