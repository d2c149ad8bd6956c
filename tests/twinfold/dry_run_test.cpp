// "/n": a dry run prints the file lines of the real run in their place, with
// its warnings, errors and exit code, and leaves every tree as it was.
#include <algorithm>

#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

using Names = std::vector<std::string>;

class DryRun : public TwinfoldTest {
protected:
    // The same trees under root: files on both sides, newer and older ones,
    // a pair of the same date and another size, subdirectories on one side
    // only, two levels deep, and a hidden file that keeps its directory.
    void Build(const std::string& root) {
        const auto at = [&](const std::string& path) { return root + "/" + path; };
        File(at("one/a.txt"), "A1", 2020);
        File(at("two/a.txt"), "A2", 2021);
        File(at("one/b.txt"), "B1", 2022);
        File(at("two/b.txt"), "B2", 2021);
        File(at("one/same.txt"), "S1", 2020);
        File(at("two/same.txt"), "S22", 2020);
        File(at("one/only1.txt"), "O1");
        File(at("two/only2.txt"), "O2");
        File(at("one/sub/c.txt"), "C");
        File(at("one/sub/deep/d.txt"), "D");
        File(at("two/both/e.txt"), "E2", 2021);
        File(at("one/both/e.txt"), "E1", 2020);
        File(at("two/side2/f.txt"), "F");
        File(at("two/side2/inner/g.txt"), "G");
        File(at("two/kept/h.txt"), "H");
        File(at("two/kept/.keep"), "K");
        ts::SetHidden(P(at("two/kept/.keep")));
    }
    // The arguments with "@" standing for the absolute path of the run's root.
    Names Args(const Names& args, const std::string& root) const {
        Names out;
        for (std::string a : args) {
            if (!a.empty() && a[0] == '@') a = P(root) + ts::Sep() + Rel(a.substr(1));
            out.push_back(a);
        }
        return out;
    }
};

TEST_F(DryRun, PrintsTheFileLinesOfTheRealRunAndChangesNothing) {
    const std::string one = Rel("one/"), two = "two";
    const std::vector<Names> cases = {
        {one, two, "Update2", "/r"},
        {one, two, "Update1", "/r"},
        {one, two, "Sync", "/r"},
        {one, two, "Copy1", "AllB", "/r"},
        {one, two, "CopyB", "Newer1", "Only2"},
        {one, two, "Move1", "AllB"},
        {one, two, "MoveB", "Only1", "Newer2"},
        // Side 1 named by a drive and side 2 not (Windows): the move copies, then deletes.
        {"@one/", two, "Move1", "AllB"},
        {"@one/", two, "Update2", "/r"},
        {one, two, "Del2", "AllB", "/r"},
        {one, two, "Del1", "/r", "Older1"},
        {one, two, "DelB", "AllB", "/r"},
        {one, two, "Del2", "AllB", "/rs"},
        {one, two, "Delete2", "Only2", "/nt"},
        {one, two, "Mirror2", "/r"},
        {one, two, "Mirror1", "/r"},
        {"one", two, "Mirror2", "/r"},
        {one, two, "Copy1", "AllB", "/q"},
        // What it could not read is said as in the real run, with its exit code.
        {Rel("none/"), two, "Del1", "AllB"},
        {Rel("one/*.txt"), two, "Sync", "/r"},
    };
    for (const Names& args : cases) {
        const std::string label = ::testing::PrintToString(args);
        SCOPED_TRACE(label);
        ts::RemoveTree(P("real"));
        ts::RemoveTree(P("dry"));
        Build("real");
        Build("dry");
        const std::string before = Tree("dry");
        const auto real = Run(Args(args, "real"), {}, "real");
        Names dryArgs = Args(args, "dry");
        dryArgs.push_back("/n");
        const auto dry = Run(dryArgs, {}, "dry");
        EXPECT_EQ(Out(DryRunLines(Replaced(real.output, P("real"), P("dry")))), dry.output);
        EXPECT_EQ(dry.exitCode, real.exitCode);
        EXPECT_EQ(Tree("dry"), before);
        // The real run acted, or said why not: the comparison means something.
        if (std::find(args.begin(), args.end(), "/q") == args.end()) {
            EXPECT_NE(real.output, "");
        }
        if (args[0] != Rel("none/")) {
            EXPECT_NE(Tree("real"), before);
        }
    }
}

TEST_F(DryRun, DrawsNothingAndAsksNothing) {
    Build("dry");
    const std::string before = Tree("dry");
    const Names args = {Rel("one/"), "two", "Sync", "/r", "/n"};
    const auto plain = Run(args, {}, "dry");
    ASSERT_NE(plain.output, "");
    const std::vector<Names> extras = {{"/c"}, {"/p0"}, {"/p0", "/c"}, {"/p0.5", "/j1"}};
    for (const Names& extra : extras) {
        SCOPED_TRACE(::testing::PrintToString(extra));
        Names withExtra = args;
        withExtra.insert(withExtra.end(), extra.begin(), extra.end());
        const auto r = Run(withExtra, "n n n n n n n n n n n n", "dry");
        EXPECT_EQ(r.output, plain.output);
        EXPECT_EQ(r.exitCode, plain.exitCode);
        EXPECT_EQ(Tree("dry"), before);
    }
}

TEST_F(DryRun, RemovesADirectoryOnlyWhenEveryEntryWouldBeGone) {
    File("one/x.txt", "X");
    File("two/a/a.txt", "A");
    File("two/a/b/b.txt", "B");
    File("two/c/c.txt", "C");
    File("two/c/.hidden", "H");
    ts::SetHidden(P("two/c/.hidden"));
    const std::string before = Tree();
    const auto r = Run({Rel("one/"), "two", "Del2", "AllB", "/r", "/n"});
    const std::vector<std::string> a = InSearchOrder(P("two"), {"a", "c"});
    Names expected;
    for (const std::string& d : a) {
        if (d == "a")
            expected = expected + Names{"Deleting " + Rel("two/a/a.txt"), "Deleting " + Rel("two/a/b/b.txt"),
                                        "Deleting directory " + Rel("two/a/b"), "Deleting directory " + Rel("two/a")};
        else
            expected.push_back("Deleting " + Rel("two/c/c.txt"));
    }
    EXPECT_EQ(r.output, Out(expected));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Tree(), before);
}

}  // namespace
}  // namespace tf
