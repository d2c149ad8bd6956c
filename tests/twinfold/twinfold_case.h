// What the Twinfold end-to-end tests share: a scratch directory per test, the
// built program run in it, and the exact output lines to expect.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/conditions.h"
#include "tests/support/fixture.h"
#include "tests/support/run.h"

namespace tf {

// A path relative to the scratch directory, "a/b" written with the native separator.
std::string Rel(const std::string& path);

// The lines, each ended as Twinfold ends its lines on this build.
std::string Out(const std::vector<std::string>& lines);
// The lines of a run's output, without their line ends.
std::vector<std::string> LinesOf(const std::string& output);
// The lines of a run's output but those of making a missing target
// directory, which a dry run does not try: what a dry run and the real run
// print alike.
std::vector<std::string> DryRunLines(const std::string& output);
// The text with every from replaced by to.
std::string Replaced(std::string text, const std::string& from, const std::string& to);
// The two halt lines of a run stopped with this message.
std::vector<std::string> Halt(const std::string& message);
// The usage text and the halt that follows it.
std::vector<std::string> Usage();
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b);

// The names in the order in which a search of the directory returns them (the
// order in which Twinfold lists and handles files: by name bytes on POSIX);
// names not there are dropped.
std::vector<std::string> InSearchOrder(const std::string& dir, const std::vector<std::string>& names);

// The listing of marked names under the heading for dirText and fileSet.
std::vector<std::string> Listing(const std::string& heading, const std::vector<std::string>& names);

// Lines of ts::DumpTree, in any order: "d dir/" and "f name size time contents".
std::string TreeOf(std::vector<std::string> lines);
std::string D(const std::string& dir);
std::string F(const std::string& name, const std::string& contents,
              const std::string& time = "2020-01-01 12:00:00");

// The two lines of a copy that found its target directory missing and made it.
std::vector<std::string> Created(const std::string& dir);
// The output lines in sorted order, for runs whose order is the file system's.
std::vector<std::string> SortedLines(const std::string& output);
std::vector<std::string> Sorted(std::vector<std::string> lines);

// The summary line of a run ("/s", and the last line on a console's standard
// error) with these figures, its time shown as "T".
struct Figures {
    unsigned long long copied = 0, moved = 0, deleted = 0, compared = 0, bytes = 0, errors = 0, warnings = 0;
};
std::string Summary(const Figures& f);
// The text with the time of every summary line in it replaced by "T".
std::string TimeBlanked(const std::string& text);

class TwinfoldTest : public ::testing::Test {
protected:
    // Runs Twinfold with the scratch directory (or a directory in it) as the
    // current directory.
    ts::RunResult Run(const std::vector<std::string>& args, const std::string& input = {},
                      const std::string& cwd = {});
    std::string P(const std::string& relative) const { return dir_ / relative; }
    void File(const std::string& relative, const std::string& contents, int year = 2020, int month = 1,
              int day = 1, int hour = 12, int minute = 0, int second = 0);
    std::string Tree() const { return ts::DumpTree(dir_.Path()); }
    std::string Tree(const std::string& relative) const { return ts::DumpTree(P(relative)); }

    ts::TempDir dir_;
};

}  // namespace tf
