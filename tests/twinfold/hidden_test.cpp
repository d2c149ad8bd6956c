// "/h": hidden files (names beginning with "." on POSIX) and, on Windows,
// system files join the lists; entries that are no regular file and the
// temporaries of copies never do.
#include <cstdlib>
#include <filesystem>

#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

using Names = std::vector<std::string>;

// Guards the mkfifo step, which needs a POSIX command; on Windows the test still runs, without the
// pipe.
bool CanMakeFifos() { return !ts::IsWindowsBuild(); }

class Hidden : public TwinfoldTest {
protected:
    // Plants one file for each way of being hidden: a leading dot, the hidden attribute and the
    // system attribute. The one file in one/sub is a dot file, so whether two/sub gets made
    // depends on the switch.
    void SetUp() override {
        File("one/a.txt", "A");
        File("one/.profile", "P");
        File("one/sub/.cfg", "C");
        File("one/h.txt", "H");
        ts::SetHidden(P("one/h.txt"));
        File("one/s.txt", "S");
        ts::SetSystem(P("one/s.txt"));
        File("two/.old", "O");
    }
    // Names that only the Windows attributes hide: ordinary files elsewhere.
    Names ByAttribute() const { return {F("h.txt", "H"), F("s.txt", "S")}; }
    Names Plain() const { return {F("a.txt", "A")}; }
    Names ByName() const { return {F(".profile", "P"), D("sub"), F("sub/.cfg", "C")}; }
};

TEST_F(Hidden, HiddenAndSystemFilesAreCopiedAndDeletedOnlyWithTheSwitch) {
    // Without the Windows attributes h.txt and s.txt are ordinary files, so even the runs without
    // "/h" must copy them.
    const Names plainByAttr = ts::HasHiddenAttribute() ? Names{} : ByAttribute();
    const Names one = Plain() + ByName() + ByAttribute();
    const struct Case {
        Names args;
        Names two, out = {};
    } cases[] = {
        {{"Update2", "/r", "/q"}, Names{F(".old", "O")} + Plain() + plainByAttr},
        {{"Update2", "/r", "/q", "/h"}, Names{F(".old", "O")} + Plain() + ByName() + ByAttribute(),
         Created("two/sub")},
        {{"Copy1", "All1", "/r", "/q", "/H"}, Names{F(".old", "O")} + Plain() + ByName() + ByAttribute(),
         Created("two/sub")},
        {{"Del2", "All2", "/q"}, {F(".old", "O")}},
        {{"Del2", "All2", "/q", "/h"}, {}},
    };
    for (const Case& c : cases) {
        std::string what;
        for (const auto& a : c.args) what += a + " ";
        // Each case starts from a side 2 that holds just .old, or the copies of one case would
        // still be there for the next.
        std::filesystem::remove_all(P("two"));
        File("two/.old", "O");
        const auto r = Run(Names{Rel("one/"), "two"} + c.args);
        // "/q" silences the lines for copies and deletions but not the one for making two/sub.
        EXPECT_EQ(SortedLines(r.output), Sorted(c.out)) << what;
        EXPECT_EQ(r.exitCode, 0) << what;
        EXPECT_EQ(Tree("one"), TreeOf(one)) << what;
        EXPECT_EQ(Tree("two"), TreeOf(c.two)) << what;
    }
}

TEST_F(Hidden, AHiddenPartnerIsReplacedOnlyWithTheSwitch) {
    // With one emptied, .both is the sole candidate. It is dated 2021 on side 1 and 2020 on side
    // 2, so Update2 would copy it if it were seen; the first run prints nothing because it is
    // hidden.
    std::filesystem::remove_all(P("one"));
    File("one/.both", "new", 2021);
    File("two/.both", "old");
    ts::SetHidden(P("one/.both"));
    ts::SetHidden(P("two/.both"));
    const std::string was = Tree();
    auto r = Run({Rel("one/"), "two", "Update2"});
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(Tree(), was);
    r = Run({Rel("one/"), "two", "Update2", "/h"});
    EXPECT_EQ(r.output, Out({"Copying " + Rel("one/.both") + " to " + Rel("two/.both")}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Tree("two"), TreeOf({F(".both", "new", "2021-01-01 12:00:00"), F(".old", "O")}));
    EXPECT_EQ(Tree("one"), TreeOf({F(".both", "new", "2021-01-01 12:00:00")}));
}

TEST_F(Hidden, TheListsTakeNeitherEntriesThatAreNoFilesNorTheTemporariesOfCopies) {
    File("one/.~tf00ab", "T");
    ts::SetHidden(P("one/.~tf00ab"));
    if (CanMakeFifos()) {
        ASSERT_EQ(std::system(("mkfifo '" + P("one/pipe") + "'").c_str()), 0);
    }
    const std::string heading = Rel("one/") + "*.*";
    const Names plainByAttr = ts::HasHiddenAttribute() ? Names{} : Names{"h.txt", "s.txt"};
    EXPECT_EQ(Run({Rel("one/"), "two", "List1", "All1"}).output,
              Out(Listing(heading, InSearchOrder(P("one"), Names{"a.txt"} + plainByAttr))));
    const auto r = Run({Rel("one/"), "two", "List1", "All1", "/h"});
    // With "/h" the dot file joins, but the .~tf temporary and the pipe stay out. sub is in
    // neither list, being a directory.
    EXPECT_EQ(r.output, Out(Listing(heading, InSearchOrder(P("one"), {"a.txt", ".profile", "h.txt", "s.txt"}))));
    EXPECT_EQ(r.exitCode, 0);
}

}  // namespace
}  // namespace tf
