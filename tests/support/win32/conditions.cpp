// Win32 answers to the named conditions of conditions.h.
#include "tests/support/conditions.h"

#include <windows.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "tests/support/fixture.h"
#include "tests/support/unusual_trees.h"

namespace ts {

bool IsWindowsBuild() { return true; }

bool IgnoresPermissions() { return false; }

bool AnsiCodePageIs1252() { return GetACP() == 1252; }

std::string OtherFileSystemThan(const std::string&) { return {}; }

// Wine runs as its host's user, and nothing here takes read access away.
bool CanMakeUnreadableDirectories() { return false; }

bool CanBindMount() { return false; }

// Links made by the host (unusual_trees.h), seen by Wine as reparse points.
bool HasDirectoryLinks() {
    static const bool has = [] {
        namespace fs = std::filesystem;
        std::error_code ec;
        // In the tests' scratch area, which the host sees under the same name.
        const char* scratch = std::getenv("SUITE_TEST_TMP");
        const fs::path root = scratch && *scratch ? fs::path(HostPath(scratch)) : fs::temp_directory_path(ec);
        const fs::path probe = root / ("link-probe-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(std::rand()));
        fs::create_directories(probe / "target", ec);
        bool made = false;
        try {
            MakeDirectoryLink((probe / "target").string(), (probe / "link").string());
            const DWORD attributes = GetFileAttributesW((probe / "link").wstring().c_str());
            made = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
        } catch (const std::exception&) {
        }
        RemoveDirectoryLink((probe / "link").string());
        fs::remove_all(probe, ec);
        return made;
    }();
    return has;
}

// The long form ("\\?\") past the short limit.
bool ReachesPathsOfAnyLength() { return true; }

std::size_t HostPathLimit() { return 4096; }

}  // namespace ts
