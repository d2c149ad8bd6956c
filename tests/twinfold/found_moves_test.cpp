// "/moves": a mirror renames on the target a file that moved on the source,
// where it is the one file of its size and date to go and the one to come,
// with the same bytes; anything else is copied and deleted as before.
#include <algorithm>

#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

using Names = std::vector<std::string>;

class FoundMoves : public TwinfoldTest {};

std::string Moving(const std::string& from, const std::string& to) {
    return "Moving " + Rel(from) + " to " + Rel(to);
}
std::string Copying(const std::string& from, const std::string& to) {
    return "Copying " + Rel(from) + " to " + Rel(to);
}

TEST_F(FoundMoves, AFileThatMovedIsRenamedOnTheTarget) {
    const struct {
        const char* what;
        Names source, target;  // "path=contents", all of one date
        Names args;
        Names lines;
    } cases[] = {
        {"a folder renamed", {"new/a.txt=alpha", "new/b.txt=bravo!"}, {"old/a.txt=alpha", "old/b.txt=bravo!"},
         {"/r", "/moves"},
         {"Creating directory " + Rel("bk/new"), Moving("bk/old/a.txt", "bk/new/a.txt"),
          Moving("bk/old/b.txt", "bk/new/b.txt"), "Deleting directory " + Rel("bk/old")}},
        {"a file renamed in its directory", {"b.txt=one"}, {"a.txt=one"}, {"/moves"},
         {Moving("bk/a.txt", "bk/b.txt")}},
        {"without /moves", {"b.txt=one"}, {"a.txt=one"}, {},
         {Copying("src/b.txt", "bk/b.txt"), "Deleting " + Rel("bk/a.txt")}},
        {"the same size and date, other bytes", {"b.txt=one"}, {"a.txt=two"}, {"/moves"},
         {Copying("src/b.txt", "bk/b.txt"), "Deleting " + Rel("bk/a.txt")}},
        {"two files of one size and date", {"c.txt=one", "d.txt=one"}, {"a.txt=one", "b.txt=one"}, {"/moves"},
         {Copying("src/c.txt", "bk/c.txt"), Copying("src/d.txt", "bk/d.txt"), "Deleting " + Rel("bk/a.txt"),
          "Deleting " + Rel("bk/b.txt")}},
        {"a dry run", {"b.txt=one"}, {"a.txt=one"}, {"/moves", "/n"},
         {Copying("src/b.txt", "bk/b.txt"), "Deleting " + Rel("bk/a.txt")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ts::RemoveTree(P("src"));
        ts::RemoveTree(P("bk"));
        ts::MakeDirs(P("src"));
        ts::MakeDirs(P("bk"));
        for (const auto& [side, files] : {std::pair{"src/", &c.source}, std::pair{"bk/", &c.target}})
            for (const std::string& f : *files) File(side + f.substr(0, f.find('=')), f.substr(f.find('=') + 1));
        const std::string source = Tree("src"), target = Tree("bk");
        Names args = {Rel("src/"), "bk", "Mirror2"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = Run(args);
        EXPECT_EQ(SortedLines(r.output), Sorted(c.lines));
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(Tree("src"), source);
        const bool dryRun = std::find(c.args.begin(), c.args.end(), "/n") != c.args.end();
        EXPECT_EQ(Tree("bk"), dryRun ? target : source);
    }
}

// The guard on deletions counts the files moved as kept.
TEST_F(FoundMoves, MovedFilesAreNoDeletionsForTheGuard) {
    Names lines = {"Creating directory " + Rel("bk/new"), "Deleting directory " + Rel("bk/old")};
    for (int i = 0; i < 12; ++i) {
        // Each of its own size: a move is found only for the one file of its size and date.
        const std::string name = "f" + std::to_string(i) + ".txt", text = "file" + std::string(i, '.');
        File("src/new/" + name, text);
        File("bk/old/" + name, text);
        lines.push_back(Moving("bk/old/" + name, "bk/new/" + name));
    }
    const std::string source = Tree("src");
    const auto halted = Run({Rel("src/"), "bk", "Mirror2", "/r"});
    EXPECT_EQ(halted.output,
              Out(Halt("Mirror2 would delete the 12 files of " + Rel("bk/") + "; /force lets it go ahead.")));
    EXPECT_EQ(halted.exitCode, 1);
    const auto r = Run({Rel("src/"), "bk", "Mirror2", "/r", "/moves"});
    EXPECT_EQ(SortedLines(r.output), Sorted(lines));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Tree("bk"), source);
}

}  // namespace
}  // namespace tf
