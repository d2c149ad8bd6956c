// "/n" foretells the failures that the trees already show: a file where the
// other side has a directory of its name, a move into a directory that side 2
// lacks, a read-only target or file to delete, a hidden partner. The dry run
// prints the lines of the real run (but for those of making a missing target
// directory, which it does not try) and ends with its exit code, its halt
// included, and changes nothing.
#include <functional>
#include <set>
#include <sstream>

#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

using Names = std::vector<std::string>;

std::set<std::string> FileLinesOfTree(const std::string& tree) {
    std::set<std::string> files;
    std::istringstream in(tree);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("f ", 0) == 0) files.insert(line);
    return files;
}

// The same entry on the other side: "f one/..." for "f two/..." and back.
std::string OtherSide(std::string line) {
    if (line.rfind("f one/", 0) == 0) return line.replace(2, 3, "two");
    if (line.rfind("f two/", 0) == 0) return line.replace(2, 3, "one");
    return line;
}

struct Foretold {
    const char* what;
    std::function<void(const std::string& root)> build;
    Names args;
    int exitCode;  // of both runs
    std::function<bool()> applies = [] { return true; };
};

class DryRunFailures : public TwinfoldTest {
protected:
    // The arguments with "@" standing for the absolute path of the run's root.
    Names Args(const Names& args, const std::string& root) const {
        Names out;
        for (std::string a : args) {
            if (!a.empty() && a[0] == '@') a = P(root) + ts::Sep() + Rel(a.substr(1));
            out.push_back(a);
        }
        return out;
    }
    void Put(const std::string& root, const std::string& path, const std::string& contents, int year = 2020) {
        File(root + "/" + path, contents, year);
    }
};

TEST_F(DryRunFailures, TheDryRunPrintsTheFailuresOfTheRealRunAndItsExitCode) {
    const std::vector<Foretold> cases = {
        {"a file on side 1 where side 2 has a directory",
         [&](const std::string& r) {
             Put(r, "one/x", "file");
             Put(r, "two/x/in", "in the directory");
         },
         {"one/", "two", "Update2", "/r"}, 1},
        {"a directory on side 1 where side 2 has a file",
         [&](const std::string& r) {
             Put(r, "one/x/f", "in the directory");
             Put(r, "two/x", "file");
         },
         {"one/", "two", "Update2", "/r"}, 1},
        {"a file on side 2 where side 1 has a directory, two levels down",
         [&](const std::string& r) {
             Put(r, "one/a/b/x/in", "in the directory");
             Put(r, "two/a/b/x", "file");
         },
         {"one/", "two", "Update1", "/r"}, 1},
        {"under /nt each such copy fails and the run goes on",
         [&](const std::string& r) {
             Put(r, "one/a.txt", "copied");
             Put(r, "one/x", "file");
             Put(r, "two/x/in", "in the directory");
             Put(r, "one/sub/y/f", "in the directory");
             Put(r, "two/sub/y", "file");
             Put(r, "one/sub/z.txt", "copied too");
         },
         {"one/", "two", "Copy1", "All1", "/r", "/nt"}, 2},
        {"a move into a subdirectory that side 2 lacks",
         [&](const std::string& r) {
             Put(r, "one/top.txt", "moved");
             Put(r, "one/sub/f.txt", "not moved");
             ts::MakeDirs(P(r + "/two"));
         },
         {"one/", "two", "Move1", "All1", "/r"}, 1},
        {"a read-only target",
         [&](const std::string& r) {
             Put(r, "one/a.txt", "newer", 2021);
             Put(r, "two/a.txt", "older");
             ts::SetReadOnly(P(r + "/two/a.txt"), true);
         },
         {"one/", "two", "Update2"}, 1},
        {"a read-only target under /nt",
         [&](const std::string& r) {
             Put(r, "one/a.txt", "newer", 2021);
             Put(r, "two/a.txt", "older");
             ts::SetReadOnly(P(r + "/two/a.txt"), true);
             Put(r, "one/b.txt", "copied");
         },
         {"one/", "two", "Copy1", "All1", "/nt"}, 2},
        {"a read-only side-2 file to delete",
         [&](const std::string& r) {
             Put(r, "one/keep.txt", "kept");
             Put(r, "two/a.txt", "read-only");
             ts::SetReadOnly(P(r + "/two/a.txt"), true);
             Put(r, "two/b.txt", "never reached");
         },
         {"one/", "two", "Del2", "Only2"}, 1},
        {"a read-only file that Mirror2 would delete",
         [&](const std::string& r) {
             Put(r, "one/a.txt", "copied");
             Put(r, "two/sub/old.txt", "read-only");
             ts::SetReadOnly(P(r + "/two/sub/old.txt"), true);
         },
         {"one/", "two", "Mirror2", "/r"}, 1},
        // Not every such pair fails: Mirror2 deletes the file before it makes the directory.
        {"Mirror2 over a file where side 1 has a directory",
         [&](const std::string& r) {
             Put(r, "one/x/f", "in the directory");
             Put(r, "two/x", "file");
         },
         {"one/", "two", "Mirror2", "/r"}, 0},
        // Side 1 named with its drive and side 2 not: the move copies, then deletes.
        {"a read-only file that a move to another drive would delete",
         [&](const std::string& r) {
             Put(r, "one/a.txt", "read-only");
             ts::SetReadOnly(P(r + "/one/a.txt"), true);
             ts::MakeDirs(P(r + "/two"));
         },
         {"@one/", "two", "Move1", "All1"}, 1, [] { return ts::HasDrives(); }},
        {"a hidden partner on side 2",
         [&](const std::string& r) {
             Put(r, "one/a.txt", "older");
             Put(r, "two/a.txt", "newer and hidden", 2021);
             ts::SetHidden(P(r + "/two/a.txt"));
         },
         {"one/", "two", "Update2"}, 1, [] { return ts::HasHiddenAttribute(); }},
    };
    for (const auto& c : cases) {
        if (!c.applies()) continue;
        SCOPED_TRACE(c.what);
        for (const char* root : {"real", "dry"}) {
            ts::RemoveTree(P(root));
            c.build(root);
        }
        const std::string before = Tree("real");
        ASSERT_EQ(Tree("dry"), before);
        const auto real = Run(Args(c.args, "real"), {}, "real");
        Names dryArgs = Args(c.args, "dry");
        dryArgs.push_back("/n");
        const auto dry = Run(dryArgs, {}, "dry");
        EXPECT_EQ(DryRunLines(dry.output), DryRunLines(Replaced(real.output, P("real"), P("dry"))));
        EXPECT_EQ(dry.output.find("Creating target directory "), std::string::npos);
        EXPECT_EQ(dry.output.find("Trying to create directory "), std::string::npos);
        EXPECT_EQ(real.exitCode, c.exitCode);
        EXPECT_EQ(dry.exitCode, real.exitCode);
        EXPECT_EQ(Tree("dry"), before);
        // The real run failed where foretold, and lost nothing.
        if (c.exitCode == 0) continue;  // the mirror deletes by design
        EXPECT_NE(real.output.find(c.exitCode == 1 ? "Program halted by RunAbort" : "ERROR: "), std::string::npos);
        const std::set<std::string> after = FileLinesOfTree(Tree("real"));
        for (const std::string& file : FileLinesOfTree(before))
            EXPECT_TRUE(after.count(file) || after.count(OtherSide(file))) << file;
    }
}

}  // namespace
}  // namespace tf
