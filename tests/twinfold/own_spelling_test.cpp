// Every name by its own spelling: names ending in dots or blanks and the
// names of devices ("CON", "AUX.txt"), written on the host's side, are
// listed, copied, compared and deleted as themselves; a name that Windows
// cannot hold (a backslash in it) is, on the Windows build, an entry that
// could not be read, left alone with its warning and never split into
// directories.
#include "tests/support/unusual_trees.h"
#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

using Names = std::vector<std::string>;

class OwnSpelling : public TwinfoldTest {
protected:
    // A file made by the host's own tools, "BSL" in the name standing for a
    // backslash; contents without blanks.
    void HostFile(const std::string& path, const std::string& contents) {
        ts::MakeDirs(P(path.substr(0, path.rfind('/'))));
        const std::string script =
            "IFS=; b=$(perl -e 'print chr 92'); case $1 in *BSL*) n=${1%%BSL*}$b${1#*BSL};; *) n=$1;; esac; "
            "printf %s $2 > $n && touch -d 2020-01-01T12:00:00 $n";
        ASSERT_TRUE(ts::RunHostScript(script, {P(path), contents})) << path;
    }
    bool HostHas(const std::string& path, const std::string& contents) {
        const std::string script =
            "IFS=; b=$(perl -e 'print chr 92'); case $1 in *BSL*) n=${1%%BSL*}$b${1#*BSL};; *) n=$1;; esac; "
            "test -f $n && test $(cat $n) = $2";
        return ts::RunHostScript(script, {P(path), contents});
    }
    bool HostHasNothing(const std::string& path) { return ts::RunHostScript("test ! -e $1", {P(path)}); }
};

const char* const kOwnNames[] = {"xdot.", "xdots..", "xblank ", "CON", "NUL", "AUX.txt", "com1.log"};

TEST_F(OwnSpelling, NamesEndingInDotsOrBlanksAndDeviceNamesAreCopiedComparedAndDeletedAsThemselves) {
    Names lines;
    for (const char* name : kOwnNames) {
        const std::string n = name;
        HostFile("s/" + n, "new-" + n);
        HostFile("d/" + n, "old");
        lines.push_back("Copying " + Rel("s/" + n) + " to " + Rel("d/" + n));
    }
    HostFile("s/same.", "same");
    HostFile("d/same.", "same");
    lines.push_back("Comparing file " + Rel("s/same.") + " with " + Rel("d/same."));
    HostFile("d/gone.", "gone");
    HostFile("d/PRN", "gone");
    lines.push_back("Deleting " + Rel("d/gone."));
    lines.push_back("Deleting " + Rel("d/PRN"));
    const auto r = Run({Rel("s/"), "d", "Mirror2", "ByteMatches"});
    EXPECT_EQ(SortedLines(r.output), Sorted(lines));
    EXPECT_EQ(r.exitCode, 0);
    for (const char* name : kOwnNames) {
        EXPECT_TRUE(HostHas("d/" + std::string(name), "new-" + std::string(name))) << name;
        EXPECT_TRUE(HostHas("s/" + std::string(name), "new-" + std::string(name))) << name;
    }
    EXPECT_TRUE(HostHas("d/same.", "same"));
    EXPECT_TRUE(HostHasNothing("d/gone."));
    EXPECT_TRUE(HostHasNothing("d/PRN"));
    EXPECT_TRUE(HostHasNothing("d/xdot"));
    // A second run finds nothing to do.
    EXPECT_EQ(Run({Rel("s/"), "d", "Mirror2"}).output, "");
}

TEST_F(OwnSpelling, ANameWithABackslashIsItsOwnFileOrAnEntryThatCouldNotBeRead) {
    HostFile("s/backBSLslash", "from-side-1");
    HostFile("s/ok.txt", "ok");
    HostFile("d/otherBSLname", "only-on-side-2");
    const auto r = Run({Rel("s/"), "d", "Mirror2", "/r"});
    if (ts::NamesMayHoldBackslashes()) {
        EXPECT_EQ(SortedLines(r.output),
                  Sorted({"Copying " + Rel("s/back\\slash") + " to " + Rel("d/back\\slash"),
                          "Copying " + Rel("s/ok.txt") + " to " + Rel("d/ok.txt"), "Deleting " + Rel("d/other\\name")}));
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(HostHas("d/backBSLslash", "from-side-1"));
        EXPECT_TRUE(HostHasNothing("d/otherBSLname"));
    } else {
        EXPECT_EQ(SortedLines(r.output),
                  Sorted({"WARNING: Could not read file " + Rel("s/back\\slash"),
                          "WARNING: Could not read file " + Rel("d/other\\name"),
                          "Copying " + Rel("s/ok.txt") + " to " + Rel("d/ok.txt")}));
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(HostHasNothing("d/back"));
        EXPECT_TRUE(HostHasNothing("d/backBSLslash"));
        EXPECT_TRUE(HostHas("d/otherBSLname", "only-on-side-2"));
    }
    EXPECT_TRUE(HostHas("s/backBSLslash", "from-side-1"));
    EXPECT_TRUE(HostHas("d/ok.txt", "ok"));
}

}  // namespace
}  // namespace tf
