// POSIX only: the file copy shared by CopyOneFile and a move across file
// systems, the temporary files it makes, and where a path is reached.
#pragma once
#include <sys/stat.h>

#include <cstddef>
#include <optional>
#include <string>

#include "platform/file_system.h"
#include "platform/posix/at_path.h"
#include "platform/posix/fd.h"

namespace plat::posix {

// A path as the *at calls take it, of any length: a directory and a name
// relative to it. Nothing when a directory on the way cannot be reached
// (error recorded).
using Place = AtPath;
inline std::optional<Place> PlaceOf(const std::string& path) { return ReachPath(path); }
// The same for a file in a held directory, which needs no walk.
std::optional<Place> PlaceOf(const FileAt& file);

// CopyOneFile's contract (file_system.h). On success copied holds what the
// source was when its data was read, for a move to check before it deletes.
bool CopyViaTemporary(const FileAt& source, const FileAt& target, const ListedTarget& listed, Flush flush,
                      struct stat* copied = nullptr);
inline bool CopyViaTemporary(const std::string& source, const std::string& target, const ListedTarget& listed,
                             Flush flush, struct stat* copied = nullptr) {
    return CopyViaTemporary(FileAt{nullptr, {}, source}, FileAt{nullptr, {}, target}, listed, flush, copied);
}

// What the target's name is now, looked at as a name (a link as the link,
// not the file it leads to): Free, the listed file or link, or Refused with
// the error set for the source itself (32), a directory or a read-only file
// (5), anything other than what was listed (80).
enum class TargetName { Free, Listed, Refused };
TargetName LookAtTarget(const Place& dst, const std::string& target, const struct stat& src,
                        const ListedTarget& listed);

// Whether what a listing showed is still the file st describes.
bool StillListed(const struct stat& st, const ListedFile& listed);
// Whether a and b describe one file, and whether it kept its size and time.
bool SameFile(const struct stat& a, const struct stat& b);
bool Unchanged(const struct stat& before, const struct stat& after);

// Creates a new hidden file (".~tf" and four hex digits) in the directory of
// path, open for writing; its name goes to tempPath. Invalid, with errno, on
// failure.
Fd CreateTemporaryBeside(const std::string& path, std::string& tempPath);

// Writes all n bytes; false with errno on failure.
[[nodiscard]] bool WriteAll(file_t fd, const char* data, std::size_t n);

}  // namespace plat::posix
