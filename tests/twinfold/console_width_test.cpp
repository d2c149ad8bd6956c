// The progress line on a console that is made narrower while it shows: the
// line is drawn again in the new width, and nothing of the wider one stays.
#include "tests/support/terminal.h"
#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

using Names = std::vector<std::string>;

Names Wrapped(const std::string& line, std::size_t columns) {
    Names rows;
    for (std::size_t at = 0; at < line.size(); at += columns) rows.push_back(line.substr(at, columns));
    return rows;
}

class ConsoleWidth : public TwinfoldTest {
protected:
    void SetUp() override {
        File("one/first.txt", "1");
        File("one/second.txt", "22");
        File("one/third.txt", "333");
        ts::MakeDirs(P("two"));
    }
};

// Each answer comes after a pause longer than the progress line's interval,
// so the line is drawn after each copy, the first time at 80 columns.
TEST_F(ConsoleWidth, AfterAResizeTheLineFitsAndNoFragmentOfTheWiderOneStays) {
    if (!ts::HasPseudoTerminals()) GTEST_SKIP() << "no pseudo-terminals";
    for (const std::size_t columns : {40, 20}) {
        SCOPED_TRACE(columns);
        ts::RemoveTree(P("two"));
        ts::MakeDirs(P("two"));
        const ts::TerminalResize resize{1, columns};
        const auto r = ts::RunOnTerminal(ts::ProgramPath("TWINFOLD_EXE"), {Rel("one/"), Rel("two"), "Copy1", "All1", "/c"},
                                         dir_.Path(), ts::OnTerminal::ErrorOnly, Names(3, "y\n"), 300, &resize);
        EXPECT_EQ(r.exitCode, 0);
        ASSERT_NE(r.resizedAt, std::string::npos);
        const std::string before = r.terminal.substr(0, r.resizedAt);
        // The line was drawn wider than the terminal becomes, and drawn again after it.
        EXPECT_NE(before.find("0 directories, 0 files, 0.0 MiB copied, 0.0 MiB/s"), std::string::npos) << before;
        EXPECT_NE(r.terminal.find("0.0 MiB/s", r.resizedAt), std::string::npos) << r.terminal;
        const std::string shown = TimeBlanked(r.terminal);
        EXPECT_EQ(ts::Screen(shown, ts::TerminalColumns, r.resizedAt, columns),
                  Wrapped(Summary({.copied = 3, .bytes = 6}), columns));
        EXPECT_EQ(ts::DumpTree(P("two")), ts::DumpTree(P("one")));
    }
}

}  // namespace
}  // namespace tf
