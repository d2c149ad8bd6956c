// POSIX only: tests that make a copy fail half-way through a file-size limit in a forked child.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "platform/error.h"
#include "platform/file_system.h"
#include "tests/support/fixture.h"

namespace {

// Runs the operation in a child whose files may not grow beyond limit bytes;
// the child's exit code is the platform error number the operation left (0
// when it succeeded).
int ErrorUnderSizeLimit(rlim_t limit, bool (*operation)(const std::string&, const std::string&),
                        const std::string& source, const std::string& target) {
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit rl = {limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &rl) != 0) _exit(250);
        const bool ok = operation(source, target);
        _exit(ok ? 0 : static_cast<int>(plat::LastError() & 0xFF));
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
        EXPECT_EQ(ErrorUnderSizeLimit(1 << 20, plat::CopyOneFile, dir / "big.bin", dir / target),
                  static_cast<int>(plat::err::DiskFull))
            << target;
        EXPECT_EQ(ts::DumpTree(dir.Path()), tree) << target;
    }
}

}  // namespace
