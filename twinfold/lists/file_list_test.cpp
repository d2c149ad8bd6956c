/*
 * Checks FileList and its factory: what List prints, what SetAllMarks touches, which base
 * operations halt and which text MakeFileList refuses. The layout cases share one parameterized
 * test, in which MakeList builds a list in memory, List writes to captured standard output, and
 * the text is compared whole, trailing spaces included. The halt tests compare the halt lines in
 * the same way. Only the last test searches real directories.
 */
#include "twinfold/lists/file_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/lists_test_support.h"

namespace {

// A list of the given names, marked where the name is listed in marked.
FileList MakeList(const std::string& path, const std::string& files,
                  const std::vector<std::string>& names, const std::vector<int>& marked) {
    // The expected layouts rest on these four columns, each 20 characters wide: "a" takes 19
    // spaces after it, and the fourth name ends its line with none.
    FileList list(4);
    list.MyPath = path;
    list.MyFiles = files;
    for (const auto& n : names) {
        FileInf f;
        f.Name = n;
        list.Files.push_back(f);
    }
    // Marks are positions in names, so they are set only once every entry is in the list.
    for (int i : marked) list.MarkEntry(i);
    return list;
}

struct ListCase {
    const char* what;
    std::string path, files;
    std::vector<std::string> names;
    std::vector<int> marked;
    std::string expected;
};

class ListOutput : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListOutput, WritesHeadingAndColumns) {
    const ListCase& c = GetParam();
    const FileList list = MakeList(c.path, c.files, c.names, c.marked);
    lt::CoutCapture out;
    list.List();
    EXPECT_EQ(out.Text(), c.expected) << c.what;
}

// Starts the one heading line, which appears only when some entry is marked. The path and the
// masks follow it directly.
const std::string H = "**************** In directory ";

// Padding is counted for each name by itself. The 25-letter name overruns its column and gets no
// space, and "next" after it still gets its own 16. A line that ends before its fourth name keeps
// the padding of its last name.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ListOutput,
    ::testing::Values(
        ListCase{"no entries", "d/", "*.*", {}, {}, ""},
        ListCase{"nothing marked", "d/", "*.*", {"a", "b"}, {}, ""},
        ListCase{"five names make two lines",
                 "d/", "*.*", {"a", "b", "c", "d", "e"}, {0, 1, 2, 3, 4},
                 H + "d/*.*:\n"
                     "a                   b                   c                   d\n"
                     "e                   \n"},
        ListCase{"a long name is followed directly by the next",
                 "d/", "*.*", {"abcdefghijklmnopqrstuvwxy", "next"}, {0, 1},
                 H + "d/*.*:\n"
                     "abcdefghijklmnopqrstuvwxynext                \n"},
        ListCase{"a name of exactly the column width gets no space",
                 "", "x", {"abcdefghijklmnopqrst", "z"}, {0, 1},
                 H + "x:\n"
                     "abcdefghijklmnopqrstz                   \n"},
        ListCase{"unmarked entries are skipped",
                 "C:\\", "*.txt & *.doc", {"a", "b", "c"}, {0, 2},
                 H + "C:\\*.txt & *.doc:\n"
                     "a                   c                   \n"},
        ListCase{"file set ending in a colon gets no second colon",
                 "", "A:", {"n"}, {0},
                 H + "A:\n"
                     "n                   \n"},
        ListCase{"four names end the line without spaces",
                 "p/", "*", {"w", "x", "y", "z"}, {0, 1, 2, 3},
                 H + "p/*:\n"
                     "w                   x                   y                   z\n"}));

TEST(FileListMarks, SetAllMarksClearsMarksAndKeepsPartners) {
    FileList list = MakeList("", "*.*", {"a", "b"}, {0, 1});
    // No list is paired here, so 7 points at nothing. It only has to come through SetAllMarks
    // unchanged.
    list.Files[1].Partner = 7;
    list.SetAllMarks(0);
    EXPECT_EQ(list.Files[0].Marked, 0);
    EXPECT_EQ(list.Files[1].Marked, 0);
    EXPECT_EQ(list.Files[1].Partner, 7);
    list.SetAllMarks(1);
    EXPECT_EQ(list.Files[0].Marked, 1);
}

using FileListHalts = lt::ListsTest;

TEST_F(FileListHalts, BaseOperationsAreGuards) {
    FileList list(4);
    EXPECT_HALT_OUTPUT(list.Delete(), lt::HaltLines("FileList::Delete should not be called."));
    EXPECT_HALT_OUTPUT(list.CopyTo("x"), lt::HaltLines("FileList::CopyTo should not be called."));
    EXPECT_HALT_OUTPUT(list.MoveTo("x"), lt::HaltLines("FileList::CopyTo should not be called."));
    EXPECT_HALT_OUTPUT(list.CopyFrom("x"), lt::HaltLines("FileList::CopyFrom should not be called."));
}

// The "@" counts only as the second character, here the one after "a".
TEST_F(FileListHalts, PackedListTextHalts) {
    EXPECT_HALT_OUTPUT(MakeFileList("a@b"), lt::HaltLines("Packed file lists not implemented."));
}

TEST_F(FileListHalts, AtSignElsewhereMakesADiskList) {
    ts::TempDir dir;
    ts::WriteFile(dir / "f", "x");
    // "@" alone and "@" first with another second character pass the test.
    for (const std::string& text : {std::string("@"), "@" + dir.Path()}) {
        const auto list = MakeFileList(text);
        // A failed cast ends the test here, before the lines below use the list.
        ASSERT_NE(dynamic_cast<Disk_FileList*>(list.get()), nullptr) << text;
        EXPECT_EQ(list->NColumns, 4);
        EXPECT_EQ(list->NFiles(), 0) << text;
    }
    const auto list = MakeFileList(dir.Path());
    EXPECT_EQ(list->NFiles(), 1);
}

}  // namespace
