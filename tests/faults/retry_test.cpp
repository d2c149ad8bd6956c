// An error that cannot pass is never retried: a source deleted before its
// turn fails its copy, move or delete at once under "/w", with the lines and
// exit code of a run without it. The test deletes the file while Twinfold
// waits at its "/c" question, then answers.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/faults/fault_runner.h"
#include "tests/support/fixture.h"
#include "tests/support/run.h"

namespace {

using ft::Lines;

using ft::HaltHeader;

struct GoneCase {
    std::vector<std::string> args;  // after the side texts
    std::string question, output;
};

TEST(RetriesOfAMissingSource, AreNotMade) {
    if (!ft::CanAnswerLater()) GTEST_SKIP() << "no way to answer a question later here";
    const std::vector<GoneCase> cases = {
        {{"Copy1", "All1", "/c", "/w5"}, "Copy file src/gone.txt? ",
         Lines({"Copying src/gone.txt to tgt/gone.txt", "ERROR: Unable to copy file src/gone.txt"}) + "\a" +
             Lines({HaltHeader, "  Copy error."})},
        {{"Move1", "All1", "/c", "/w5"}, "Move file src/gone.txt? ",
         Lines({"Moving src/gone.txt to tgt/gone.txt", HaltHeader, "  Error Moveing file src/gone.txt"})},
        {{"Del1", "All1", "/c", "/w5"}, "Delete file src/gone.txt? ",
         Lines({"Deleting src/gone.txt", HaltHeader, "  Error deleting file src/gone.txt"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        ts::TempDir d;
        ts::WriteFile(d / "src/gone.txt", "gone");
        ts::WriteFile(d / "tgt/other.txt", "other");
        std::vector<std::string> args = {"src/gone.txt", "tgt"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ft::Conversation run(ts::ProgramPath("TWINFOLD_EXE"), args, d.Path());
        ASSERT_TRUE(run.WaitFor(c.question));
        std::remove((d / "src/gone.txt").c_str());
        run.Send("y\n");
        const ft::Outcome r = run.Finish();
        EXPECT_EQ(r.output, c.question + c.output);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_FALSE(ts::Exists(d / "tgt/gone.txt"));
        EXPECT_EQ(ts::ReadFile(d / "tgt/other.txt"), "other");
    }
}

}  // namespace
