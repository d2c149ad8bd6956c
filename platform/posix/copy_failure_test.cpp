// POSIX only: tests that make a copy fail half-way through a file-size limit in a forked child.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <algorithm>
#include <string>

#include "platform/dir_search.h"
#include "platform/error.h"
#include "platform/file_system.h"
#include "tests/support/fixture.h"

namespace {

// A copy that may replace the target as a listing shows it now.
plat::Result CopyOverWhatIsThere(const std::string& source, const std::string& target) {
    plat::DirSearch search(target);
    plat::DirEntry e;
    plat::ListedTarget listed;
    if (search.Next(e)) listed = plat::ListedFile{e.size, e.lastWrite};
    return plat::CopyOneFile(source, target, listed);
}

// Runs the operation in a child whose files may not grow beyond limit bytes;
// the child's exit code is the platform error number the operation left (0
// when it succeeded).
int ErrorUnderSizeLimit(rlim_t limit, plat::Result (*operation)(const std::string&, const std::string&),
                        const std::string& source, const std::string& target) {
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit rl = {limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &rl) != 0) _exit(250);
        _exit(static_cast<int>(operation(source, target).Error() & 0xFF));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CopyOneFile, AFailedWriteLeavesTheTargetAsItWasAndNoTemporaryFile) {
    ts::TempDir dir;
    ts::WriteFile(dir / "big.bin", std::string(3 << 20, 'b'));
    ts::WriteFile(dir / "dst/big.bin", "old");
    const std::string tree = ts::DumpTree(dir.Path());
    for (const char* target : {"dst/big.bin", "dst/new.bin"}) {
        EXPECT_EQ(ErrorUnderSizeLimit(1 << 20, CopyOverWhatIsThere, dir / "big.bin", dir / target),
                  static_cast<int>(plat::err::DiskFull))
            << target;
        EXPECT_EQ(ts::DumpTree(dir.Path()), tree) << target;
    }
}

// The copy of a user without privileges (the child drops root's), whose
// right to link an unnamed file by its descriptor depends on the system.
int ErrorWithoutPrivilege(const std::string& source, const std::string& target) {
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(250);
        _exit(static_cast<int>(CopyOverWhatIsThere(source, target).Error() & 0xFF));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CopyOneFile, AnUnprivilegedCopyMakesAndReplacesCompleteTargets) {
    ts::TempDir dir;
    ts::WriteFile(dir / "src.txt", "new contents");
    ts::WriteFile(dir / "dst/old.txt", "old");
    for (const char* path : {"", "/src.txt", "/dst", "/dst/old.txt"})
        ASSERT_EQ(chmod((dir.Path() + path).c_str(), 0777), 0) << path;
    EXPECT_EQ(ErrorWithoutPrivilege(dir / "src.txt", dir / "dst/new.txt"), 0);
    EXPECT_EQ(ErrorWithoutPrivilege(dir / "src.txt", dir / "dst/old.txt"), 0);
    EXPECT_EQ(ts::ReadFile(dir / "dst/new.txt"), "new contents");
    EXPECT_EQ(ts::ReadFile(dir / "dst/old.txt"), "new contents");
    // Nothing else, no temporary file among them.
    const std::string tree = ts::DumpTree(dir / "dst");
    EXPECT_EQ(std::count(tree.begin(), tree.end(), '\n'), 2) << tree;
}

}  // namespace
