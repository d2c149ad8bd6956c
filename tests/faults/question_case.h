// A case answered at the "/c" question of the first of two listed sources:
// src/gone.txt and src/kept.txt, acted on toward tgt. While the run waits at
// the question the test changes gone.txt, then answers yes (and yes again
// for kept.txt where the run asks about it).
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/faults/fault_runner.h"
#include "tests/faults/trees.h"
#include "tests/support/fixture.h"
#include "tests/support/run.h"

namespace ft {

struct QuestionCase {
    const char* name;
    std::vector<std::string> args;  // after the side texts
    std::string question;
    std::string output;  // after the question has been answered
    int exitCode;
    bool keptHandled;  // kept.txt was copied or moved
};

// Runs the case in d, with meanwhile at the question, and checks what every
// such case keeps: the lines and exit code, no gone.txt in the target, kept.txt
// handled as the case says and whole at its source, no temporary left.
inline void RunAtTheQuestion(const QuestionCase& c, const ts::TempDir& d, const std::function<void()>& meanwhile) {
    ts::WriteFile(d / "src/gone.txt", "gone");
    ts::WriteFile(d / "src/kept.txt", "kept");
    ts::MakeDirs(d / "tgt");
    std::vector<std::string> args = {"src/gone.txt;kept.txt", "tgt"};
    args.insert(args.end(), c.args.begin(), c.args.end());

    Conversation run(ts::ProgramPath("TWINFOLD_EXE"), args, d.Path());
    ASSERT_TRUE(run.WaitFor(c.question));
    meanwhile();
    run.Send("y\n");
    if (c.keptHandled) {
        ASSERT_TRUE(run.WaitFor("Copy file src/kept.txt? "));
        run.Send("y\n");
    }
    const Outcome r = run.Finish();

    EXPECT_EQ(r.output, c.question + c.output);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_FALSE(ts::Exists(d / "tgt/gone.txt"));
    EXPECT_EQ(ts::Exists(d / "tgt/kept.txt"), c.keptHandled);
    EXPECT_EQ(ts::ReadFile(d / "src/kept.txt"), "kept");
    EXPECT_EQ(TemporaryFilesUnder(d / "tgt"), std::vector<std::string>{});
}

}  // namespace ft
