// "/v:<folder>": every file a run replaces or deletes goes first into
// <folder>/<date and time of the run>/<its path below the side>; the folder
// is never listed where it lies inside a side; "/n" says what it would keep.
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

using Names = std::vector<std::string>;

class Versions : public TwinfoldTest {
protected:
    // The one folder of a run below the versions folder, as "vers/<stamp>".
    std::string RunFolder(const std::string& versions) {
        Names names;
        for (const auto& e : std::filesystem::directory_iterator(ts::FsPath(P(versions))))
            names.push_back(ts::Utf8Of(e.path().filename()));
        EXPECT_EQ(names.size(), 1u);
        if (names.size() != 1) return versions;
        EXPECT_TRUE(std::regex_match(names[0], std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}")))
            << names[0];
        return versions + "/" + names[0];
    }
    // Every contents that the tree held before is still somewhere in it.
    void ExpectNothingLost(const std::string& before) {
        const std::string after = Tree();
        const std::regex contents("\"[^\"]*\"$");
        std::size_t start = 0;
        for (std::size_t end; (end = before.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = before.substr(start, end - start);
            std::smatch m;
            if (line.rfind("f ", 0) == 0 && std::regex_search(line, m, contents)) {
                EXPECT_NE(after.find(m.str() + "\n"), std::string::npos) << line;
            }
        }
    }
    void Fixture() {
        File("one/same.txt", "same");
        File("two/same.txt", "same");
        File("one/new.txt", "one's new", 2021);
        File("two/new.txt", "two's old");
        File("one/sub/deep.txt", "one's deep", 2021);
        File("two/sub/deep.txt", "two's deep");
        File("one/only1.txt", "only 1");
        File("two/only2.txt", "only 2");
        File("two/sub/gone.txt", "gone");
    }
};

std::string Keeping(const std::string& file, const std::string& kept) {
    return "Keeping " + Rel(file) + " as " + Rel(kept);
}
std::string Copying(const std::string& from, const std::string& to) {
    return "Copying " + Rel(from) + " to " + Rel(to);
}

// One case per action that replaces or deletes: the lines (with "<v>" for
// the run's folder), and the files the folder then holds.
TEST_F(Versions, EveryFileReplacedOrDeletedIsKeptFirst) {
    const struct {
        Names args;
        Names lines;  // in order
        Names kept;   // below the run's folder
    } cases[] = {
        {{"Mirror2", "/r"},
         {Keeping("two/new.txt", "<v>/new.txt"), Copying("one/new.txt", "two/new.txt"),
          Copying("one/only1.txt", "two/only1.txt"), Keeping("two/only2.txt", "<v>/only2.txt"),
          "Deleting " + Rel("two/only2.txt"), Keeping("two/sub/deep.txt", "<v>/sub/deep.txt"),
          Copying("one/sub/deep.txt", "two/sub/deep.txt"), Keeping("two/sub/gone.txt", "<v>/sub/gone.txt"),
          "Deleting " + Rel("two/sub/gone.txt")},
         {F("new.txt", "two's old"), F("only2.txt", "only 2"), D("sub"), F("sub/deep.txt", "two's deep"),
          F("sub/gone.txt", "gone")}},
        {{"Update2"},
         {Keeping("two/new.txt", "<v>/new.txt"), Copying("one/new.txt", "two/new.txt"),
          Copying("one/only1.txt", "two/only1.txt")},
         {F("new.txt", "two's old")}},
        {{"Del2", "Only2"}, {Keeping("two/only2.txt", "<v>/only2.txt"), "Deleting " + Rel("two/only2.txt")},
         {F("only2.txt", "only 2")}},
        {{"Move1", "Newer1"},
         {Keeping("two/new.txt", "<v>/new.txt"), "Moving " + Rel("one/new.txt") + " to " + Rel("two/new.txt")},
         {F("new.txt", "two's old")}},
        // Both sides write one path below the run's folder: the second is numbered.
        {{"CopyB", "AllB"},
         {Keeping("two/new.txt", "<v>/new.txt"), Copying("one/new.txt", "two/new.txt"),
          Copying("one/only1.txt", "two/only1.txt"), Keeping("two/same.txt", "<v>/same.txt"),
          Copying("one/same.txt", "two/same.txt"), Keeping("one/new.txt", "<v>/new (2).txt"),
          Copying("two/new.txt", "one/new.txt"), Copying("two/only2.txt", "one/only2.txt"),
          Keeping("one/same.txt", "<v>/same (2).txt"), Copying("two/same.txt", "one/same.txt")},
         {F("new.txt", "two's old"), F("new (2).txt", "one's new", "2021-01-01 12:00:00"), F("same.txt", "same"),
          F("same (2).txt", "same")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        ts::RemoveTree(P("one"));
        ts::RemoveTree(P("two"));
        ts::RemoveTree(P("vers"));
        Fixture();
        const std::string before = Tree();
        Names args = {Rel("one/"), "two"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("/v:vers");
        const auto r = Run(args);
        const std::string folder = RunFolder("vers");
        Names lines;
        for (std::string line : c.lines) {
            const std::size_t at = line.find("<v>");
            if (at != std::string::npos) line.replace(at, 3 + 1, Rel(folder + "/"));
            lines.push_back(line);
        }
        // A "B" action's two directions are in the order of the lists.
        if (c.args[0] == "CopyB") {
            EXPECT_EQ(SortedLines(r.output), Sorted(lines));
        } else {
            EXPECT_EQ(r.output, Out(lines));
        }
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(Tree(folder), TreeOf(c.kept));
        ExpectNothingLost(before);
    }
}

TEST_F(Versions, ADryRunSaysWhatItWouldKeepAndChangesNothing) {
    Fixture();
    const std::string before = Tree();
    const auto r = Run({Rel("one/"), "two", "Update2", "/n", "/v:vers"});
    std::smatch stamp;
    ASSERT_TRUE(std::regex_search(r.output, stamp, std::regex("vers.([0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9-]{8})")))
        << r.output;
    EXPECT_EQ(r.output, Out({Keeping("two/new.txt", "vers/" + stamp[1].str() + "/new.txt"),
                             Copying("one/new.txt", "two/new.txt"), Copying("one/only1.txt", "two/only1.txt")}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Tree(), before);
}

// A folder inside a side is left out of its lists: a mirror that would
// delete it, hidden files taken in, leaves it; a copy leaves it out.
TEST_F(Versions, AFolderInsideASideIsNeverListed) {
    File("one/a.txt", "A", 2021);
    File("two/a.txt", "old A");
    File("two/.versions/2020-01-01_00-00-00/a.txt", "older A");
    const std::string earlier = Tree("two/.versions");
    const auto r = Run({Rel("one/"), "two", "Mirror2", "/r", "/h", "/v:" + Rel("two/.versions")});
    const std::string folder = "two/.versions";
    EXPECT_EQ(r.exitCode, 0) << r.output;
    Names names;
    for (const auto& e : std::filesystem::directory_iterator(ts::FsPath(P(folder))))
        names.push_back(ts::Utf8Of(e.path().filename()));
    ASSERT_EQ(names.size(), 2u);
    const std::string run = names[0] == "2020-01-01_00-00-00" ? names[1] : names[0];
    EXPECT_EQ(r.output, Out({Keeping("two/a.txt", folder + "/" + run + "/a.txt"), Copying("one/a.txt", "two/a.txt")}));
    EXPECT_EQ(Tree(folder + "/2020-01-01_00-00-00"), TreeOf({F("a.txt", "older A")}));
    EXPECT_EQ(Tree(folder + "/" + run), TreeOf({F("a.txt", "old A")}));

    // Nor is it copied back the other way.
    const auto back = Run({Rel("two/"), "one", "Update2", "/r", "/h", "/v:" + Rel("two/.versions")});
    EXPECT_EQ(back.output, "");
    EXPECT_EQ(back.exitCode, 0);
    EXPECT_EQ(Tree("one"), TreeOf({F("a.txt", "A", "2021-01-01 12:00:00")}));
}

// On another file system the file is copied there and then deleted.
TEST_F(Versions, AFolderOnAnotherFileSystemTakesACopy) {
    const std::string other = ts::OtherFileSystemThan(P("."));
    if (other.empty()) GTEST_SKIP() << "no other file system";
    const std::string elsewhere = ts::Join(other, "twinfold-versions-" + std::to_string(std::rand()));
    ts::MakeDirs(elsewhere);
    File("one/a.txt", "A", 2021);
    File("two/a.txt", "old A");
    File("two/b.txt", "B");
    const std::string vers = ts::Join(elsewhere, "vers");
    const auto r = Run({Rel("one/"), "two", "Mirror2", "/v:" + vers});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    Names names;
    for (const auto& e : std::filesystem::directory_iterator(ts::FsPath(vers)))
        names.push_back(ts::Utf8Of(e.path().filename()));
    EXPECT_EQ(names.size(), 1u);
    if (names.size() == 1) {
        EXPECT_EQ(ts::DumpTree(ts::Join(vers, names[0])), TreeOf({F("a.txt", "old A"), F("b.txt", "B")}));
    }
    EXPECT_EQ(Tree("two"), TreeOf({F("a.txt", "A", "2021-01-01 12:00:00")}));
    ts::RemoveTree(elsewhere);
}

// A folder that cannot be made halts the run before it changes anything.
TEST_F(Versions, AFolderThatCannotBeMadeHaltsTheRun) {
    File("one/a.txt", "A", 2021);
    File("two/a.txt", "old A");
    File("vers", "a file where the folder would be");
    const std::string before = Tree();
    const auto r = Run({Rel("one/"), "two", "Update2", "/v:vers"});
    EXPECT_EQ(r.output, Out(Halt("Could not create directory vers")));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(Tree(), before);
}

}  // namespace
}  // namespace tf
