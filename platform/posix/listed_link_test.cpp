// A listed target that is a link to a file is replaced as the link: the file
// it leads to is never written, and what happened to that file since the
// listing does not make the link "changed"; any other link in its place does.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/dir_search.h"
#include "platform/error.h"
#include "platform/file_system.h"
#include "tests/support/fixture.h"

namespace {

namespace fs = std::filesystem;

// The entry of one name as a listing shows it now.
plat::ListedTarget ListedNow(const std::string& path) {
    plat::DirSearch search(path);
    plat::DirEntry e;
    if (!search.Next(e)) return std::nullopt;
    return plat::ListedFile{e.size, e.lastWrite, e.linkIdentity};
}

bool IsLink(const std::string& path) { return fs::is_symlink(ts::FsPath(path)); }

enum class Op { Copy, Move };

plat::Result Do(Op op, const std::string& from, const std::string& to, const plat::ListedTarget& listed) {
    return op == Op::Copy ? plat::CopyOneFile(from, to, listed) : plat::MoveOneFile(from, to, listed);
}

TEST(ListedLink, TheListingTellsTheLinkItselfApartFromTheFileItLeadsTo) {
    ts::TempDir dir;
    ts::WriteFile(dir / "a", "contents");
    fs::create_symlink("a", ts::FsPath(dir / "l"));
    const auto file = ListedNow(dir / "a"), link = ListedNow(dir / "l");
    ASSERT_TRUE(file && link);
    EXPECT_FALSE(file->link.Known());
    ASSERT_TRUE(link->link.Known());
    struct stat st;
    ASSERT_EQ(lstat((dir / "l").c_str(), &st), 0);
    EXPECT_EQ(link->link.id.file, static_cast<std::uint64_t>(st.st_ino));
    EXPECT_EQ(link->size, file->size);
}

// The file behind the link was rewritten after the listing (the run's own
// earlier copy of it): the link is replaced all the same, the file stays.
TEST(ListedLink, IsReplacedAsTheLinkWhateverBecameOfTheFileItLeadsTo) {
    for (Op op : {Op::Copy, Op::Move}) {
        SCOPED_TRACE(op == Op::Copy ? "copy" : "move");
        ts::TempDir dir;
        ts::WriteFile(dir / "src/l", "the source's l");
        ts::WriteFile(dir / "dst/sub/a", "old a");
        ts::MakeDirs(dir / "dst");
        fs::create_symlink("sub/a", ts::FsPath(dir / "dst/l"));
        const auto listed = ListedNow(dir / "dst/l");
        ts::WriteFile(dir / "dst/sub/a", "a rewritten, longer than before");
        const plat::Result done = Do(op, dir / "src/l", dir / "dst/l", listed);
        ASSERT_TRUE(done) << done.Error();
        EXPECT_FALSE(IsLink(dir / "dst/l"));
        EXPECT_EQ(ts::ReadFile(dir / "dst/l"), "the source's l");
        EXPECT_EQ(ts::ReadFile(dir / "dst/sub/a"), "a rewritten, longer than before");
        EXPECT_EQ(ts::Exists(dir / "src/l"), op == Op::Copy);
    }
}

// What answers to the name is no longer what was listed: nothing is touched.
TEST(ListedLink, AnythingElseInItsPlaceIsRefusedAndLeftAlone) {
    struct Case {
        const char* what;
        bool listLink;                    // the listing saw a link (else the file)
        void (*change)(const std::string& dst);
    };
    const Case cases[] = {
        {"another link made in its place", true,
         [](const std::string& d) {
             fs::remove(ts::FsPath(d + "/l"));
             fs::create_symlink("a", ts::FsPath(d + "/l"));
         }},
        {"a file of the same size and time in its place", true,
         [](const std::string& d) {
             fs::remove(ts::FsPath(d + "/l"));
             fs::copy_file(ts::FsPath(d + "/a"), ts::FsPath(d + "/l"));
             fs::last_write_time(ts::FsPath(d + "/l"), fs::last_write_time(ts::FsPath(d + "/a")));
         }},
        {"a link in place of the file listed", false,
         [](const std::string& d) {
             fs::rename(ts::FsPath(d + "/l"), ts::FsPath(d + "/b"));
             fs::create_symlink("b", ts::FsPath(d + "/l"));
         }},
    };
    for (const Case& c : cases)
        for (Op op : {Op::Copy, Op::Move}) {
            SCOPED_TRACE(std::string(c.what) + (op == Op::Copy ? ", copy" : ", move"));
            ts::TempDir dir;
            ts::WriteFile(dir / "src/l", "the source's l");
            ts::WriteFile(dir / "dst/a", "precious a");
            if (c.listLink) fs::create_symlink("a", ts::FsPath(dir / "dst/l"));
            else ts::WriteFile(dir / "dst/l", "precious l");
            const auto listed = ListedNow(dir / "dst/l");
            c.change(dir / "dst");
            const std::string before = ts::DumpTree(dir / "dst");
            const bool wasLink = IsLink(dir / "dst/l");
            EXPECT_EQ(Do(op, dir / "src/l", dir / "dst/l", listed).Error(), plat::err::FileExists);
            EXPECT_EQ(ts::DumpTree(dir / "dst"), before);
            EXPECT_EQ(IsLink(dir / "dst/l"), wasLink);
            EXPECT_EQ(ts::ReadFile(dir / "src/l"), "the source's l");
        }
}

// A link that leads to the source itself is the source: never replaced.
TEST(ListedLink, ThatLeadsToTheSourceIsRefusedAsTheSameFile) {
    ts::TempDir dir;
    ts::WriteFile(dir / "src/l", "the source");
    ts::MakeDirs(dir / "dst");
    fs::create_symlink("../src/l", ts::FsPath(dir / "dst/l"));
    const auto listed = ListedNow(dir / "dst/l");
    EXPECT_EQ(plat::CopyOneFile(dir / "src/l", dir / "dst/l", listed).Error(), plat::err::SharingViolation);
    EXPECT_EQ(plat::MoveOneFile(dir / "src/l", dir / "dst/l", listed).Error(), plat::err::SharingViolation);
    EXPECT_TRUE(IsLink(dir / "dst/l"));
    EXPECT_EQ(ts::ReadFile(dir / "src/l"), "the source");
}

}  // namespace
