// What Twinfold never does to a file it was not asked to touch: names that
// differ only in letter case, two sides that are one file, stale pairs of
// equal date and other size, targets that the list left out, and the
// temporary files of an earlier run ended part-way. After every case each
// file that was there before is intact on at least one side.
#include <filesystem>

#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

struct Given {
    std::string path;  // "s1/name" or "s2/name"
    std::string contents;
    int second = 0;  // of 2020-01-01 12:00
};

class WriteSafety : public TwinfoldTest {
protected:
    void Make(const std::vector<Given>& files) {
        ts::MakeDirs(P("s1"));
        ts::MakeDirs(P("s2"));
        for (const auto& f : files) File(f.path, f.contents, 2020, 1, 1, 12, 0, f.second);
        given_ = files;
    }
    // Every file given is, with its contents, on one side or the other.
    void ExpectEveryFileKept() const {
        for (const auto& f : given_) {
            const std::string name = f.path.substr(3);
            EXPECT_TRUE(ts::ReadFile(P("s1/" + name)) == f.contents || ts::ReadFile(P("s2/" + name)) == f.contents)
                << f.path << " is lost";
        }
    }
    ts::RunResult Sides(const std::vector<std::string>& action) {
        std::vector<std::string> args = {Rel("s1/"), "s2"};
        args.insert(args.end(), action.begin(), action.end());
        return Run(args);
    }
    std::vector<Given> given_;
};

std::vector<std::string> CopyError(const std::string& source) {
    return {"ERROR: Unable to copy file " + source, "\a" + Halt("Copy error.")[0], Halt("Copy error.")[1]};
}

TEST_F(WriteSafety, NamesThatDifferOnlyInCaseAreTwoFilesOnPosix) {
    if (ts::NamesIgnoreCase()) GTEST_SKIP() << "names pair without regard to case here";
    Make({{"s1/notes.txt", "mine"}, {"s1/NOTES.TXT", "backup"}, {"s2/NOTES.TXT", "backup"}});
    auto r = Sides({"Del1", "Matches"});
    EXPECT_EQ(r.output, Out({"Deleting " + Rel("s1/NOTES.TXT")}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ts::ReadFile(P("s1/notes.txt")), "mine");
    ExpectEveryFileKept();

    File("s1/NOTES.TXT", "newer", 2021);
    File("s1/notes.txt", "mine", 2021);
    r = Sides({"Update2"});
    const auto order = InSearchOrder(P("s1"), {"notes.txt", "NOTES.TXT"});
    EXPECT_EQ(r.output, Out({"Copying " + Rel("s1/" + order[0]) + " to " + Rel("s2/" + order[0]),
                             "Copying " + Rel("s1/" + order[1]) + " to " + Rel("s2/" + order[1])}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Tree("s2"), Tree("s1"));
}

// Across the two sides a name in another case is the partner on Windows,
// replaced under its own spelling; on POSIX it is another file. (Two
// spellings side by side in one directory, which Windows programs cannot
// make, are left alone there: the lists' unit tests run that rule on both
// builds.)
TEST_F(WriteSafety, APartnerInAnotherCaseFollowsThePlatformsRule) {
    Make({{"s1/Notes.txt", "new", 10}, {"s2/NOTES.TXT", "old"}});
    const auto r = Sides({"Update2"});
    EXPECT_EQ(r.exitCode, 0);
    if (ts::NamesIgnoreCase()) {
        EXPECT_EQ(r.output, Out({"Copying " + Rel("s1/Notes.txt") + " to " + Rel("s2/NOTES.TXT")}));
        EXPECT_EQ(Tree("s2"), TreeOf({F("NOTES.TXT", "new", "2020-01-01 12:00:10")}));
    } else {
        EXPECT_EQ(r.output, Out({"Copying " + Rel("s1/Notes.txt") + " to " + Rel("s2/Notes.txt")}));
        EXPECT_EQ(Tree("s2"), TreeOf({F("NOTES.TXT", "old"), F("Notes.txt", "new", "2020-01-01 12:00:10")}));
        ExpectEveryFileKept();
    }
}

// A file seen on both sides through a link is one file: no operation acts on
// such a pair, whichever side acts.
TEST_F(WriteSafety, APairThatIsOneFileIsSkipped) {
    struct Case {
        std::vector<std::string> action;
        bool side2Acts;
    };
    for (const Case& c : {Case{{"Del2", "Matches"}, true}, Case{{"Del1", "ExactMatches"}, false},
                          Case{{"Copy1", "All1"}, false}, Case{{"Move2", "All2"}, true},
                          Case{{"DelB", "All1", "All2"}, false}}) {
        SCOPED_TRACE(c.action[0]);
        std::filesystem::remove_all(P("s1"));
        std::filesystem::remove_all(P("s2"));
        Make({{"s1/only.txt", "the only copy"}});
        std::filesystem::create_hard_link(P("s1/only.txt"), P("s2/only.txt"));
        const std::string before = Tree();
        const auto r = Sides(c.action);
        const std::string one = Rel("s1/only.txt"), two = Rel("s2/only.txt");
        std::vector<std::string> lines;
        if (c.action[1] == "ExactMatches") lines.push_back("Comparing file " + one + " with " + two);
        lines.push_back(c.side2Acts ? "WARNING: Skipping " + two + " and " + one + ": the same file"
                                                      : "WARNING: Skipping " + one + " and " + two + ": the same file");
        if (c.action[0] == "DelB") lines.push_back("WARNING: Skipping " + two + " and " + one + ": the same file");
        EXPECT_EQ(r.output, Out(lines));
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(Tree(), before);
        ExpectEveryFileKept();
    }
}

// Equal dates within the tolerance, other sizes: a one-way update copies in
// its direction, Sync cannot tell which is newer.
TEST_F(WriteSafety, APairOfEqualDateAndOtherSizeIsCopiedByUpdatesOntoAnOlderTargetAndLeftAloneBySync) {
    struct Case {
        const char* action;
        int second2;  // of the side-2 file; side 1's is 0
        std::vector<std::string> output;
        int exitCode;
        const char* s1, *s2;  // contents after the run
    };
    const std::string one = Rel("s1/f.txt"), two = Rel("s2/f.txt");
    const std::vector<Case> cases = {
        {"Update2", 0, {"Copying " + one + " to " + two}, 0, "rewritten, longer", "rewritten, longer"},
        // The target was written later: it is kept, as Sync keeps it.
        {"Update2", 2, {"WARNING: " + one + " and " + two + " differ in size but not in date; left alone"}, 2,
         "rewritten, longer", "short"},
        {"Update1", 2, {"Copying " + two + " to " + one}, 0, "short", "short"},
        {"Sync", 2, {"WARNING: " + one + " and " + two + " differ in size but not in date; left alone"}, 2,
         "rewritten, longer", "short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + std::to_string(c.second2));
        std::filesystem::remove_all(P("s1"));
        std::filesystem::remove_all(P("s2"));
        Make({{"s1/f.txt", "rewritten, longer", 0}, {"s2/f.txt", "short", c.second2}});
        const auto r = Sides({c.action});
        EXPECT_EQ(r.output, Out(c.output));
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(ts::ReadFile(P("s1/f.txt")), c.s1);
        EXPECT_EQ(ts::ReadFile(P("s2/f.txt")), c.s2);
        if (c.exitCode == 2) ExpectEveryFileKept();
    }
}

// A newer hidden file on side 2, which the list leaves out, is not replaced
// by an older side-1 file of its name: the copy fails instead.
TEST_F(WriteSafety, ACopyNeverReplacesAFileTheListLeftOut) {
    if (!ts::HasHiddenAttribute()) GTEST_SKIP() << "hidden files are hidden by their names here";
    Make({{"s1/a.txt", "older"}, {"s2/a.txt", "newer and hidden", 10}});
    ts::SetHidden(P("s2/a.txt"));
    const auto r = Sides({"Update2"});
    EXPECT_EQ(r.output, Out(std::vector<std::string>{"Copying " + Rel("s1/a.txt") + " to " + Rel("s2/a.txt")} +
                            CopyError(Rel("s1/a.txt"))));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(ts::ReadFile(P("s2/a.txt")), "newer and hidden");
    ExpectEveryFileKept();
}

// The temporary files that a copy makes, left by a run killed part-way, go
// with the next copy into their directory, and nothing else goes with them.
TEST_F(WriteSafety, TheNextCopyIntoADirectoryRemovesTemporaryFilesOfAKilledRun) {
    Make({{"s1/new.txt", "new"}, {"s2/.~tf3a7c", "half a copy"}, {"s2/sub/.~tf0001", "another"},
          {"s2/.~tfnote", "not a temporary name"}});
    const auto r = Sides({"Update2"});
    EXPECT_EQ(r.output, Out({"Copying " + Rel("s1/new.txt") + " to " + Rel("s2/new.txt")}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(ts::Exists(P("s2/.~tf3a7c")));
    EXPECT_TRUE(ts::Exists(P("s2/sub/.~tf0001")));  // nothing was copied there
    EXPECT_EQ(ts::ReadFile(P("s2/.~tfnote")), "not a temporary name");
    EXPECT_EQ(ts::ReadFile(P("s2/new.txt")), "new");
}

}  // namespace
}  // namespace tf
