// A copy onto exFAT through FUSE (a USB disk as Linux mounts it) keeps its
// source's last-write time, so that the next Sync finds nothing to do.
#include <string>
#include <vector>

#include "tests/support/unusual_trees.h"
#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

class ExfatTimes : public TwinfoldTest {};

TEST_F(ExfatTimes, ACopyOntoExfatThroughFuseKeepsItsSourcesTime) {
    if (!ts::CanMountExfatThroughFuse()) GTEST_SKIP() << "no exFAT file system can be mounted through FUSE here";
    ts::MakeDirs(P("usb"));
    const ts::ExfatFileSystem usb(P("usb"), P("usb.img"), 32ull << 20);
    File("one/a.txt", "first", 2020, 5, 6, 7, 8, 10);
    File("one/b.txt", "second", 1999, 12, 31, 23, 59, 58);
    ts::MakeDirs(P("usb/backup"));

    auto r = Run({Rel("one/"), Rel("usb/backup"), "Update2"});
    EXPECT_EQ(r.output, Out({"Copying " + Rel("one/a.txt") + " to " + Rel("usb/backup/a.txt"),
                             "Copying " + Rel("one/b.txt") + " to " + Rel("usb/backup/b.txt")}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ts::TimeOf(P("usb/backup/a.txt")), "2020-05-06 07:08:10");
    EXPECT_EQ(ts::TimeOf(P("usb/backup/b.txt")), "1999-12-31 23:59:58");
    EXPECT_EQ(ts::ReadFile(P("usb/backup/a.txt")), "first");

    r = Run({Rel("one/"), Rel("usb/backup"), "Sync"});
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.exitCode, 0);
}

}  // namespace
}  // namespace tf
