// Files read and written as raw bytes. Opening answers a Result
// (platform/result.h) holding the error of a failure; failing reads, writes
// and closes leave theirs for LastError().
// Open errors: 2 no such file, 3 no such directory on the way, 5 access denied
// (also a directory opened as a file), 32 sharing violation (Windows), 1 no
// regular file (ReadListed, AppendRegular).
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/dir_search.h"
#include "platform/result.h"

namespace plat {

class OpenDirectory;  // platform/open_directory.h

// The system's handle of an open file, and the value that holds none.
#if defined(_WIN32)
using NativeFile = void*;  // a HANDLE
inline NativeFile const kNoFile = reinterpret_cast<NativeFile>(static_cast<long long>(-1));
#else
using NativeFile = int;  // a file descriptor
inline constexpr NativeFile kNoFile = -1;
#endif

class File {
public:
    enum class Mode {
        Read,    // existing file, reading
        Create,  // create or truncate, writing
        Append,  // existing file, writing at its end
        // Reading a file that a listing showed as a file: anything else by
        // now (a pipe, a device, a directory) fails at once with error 1,
        // and the open never waits (a pipe without a writer).
        ReadListed,
        // A regular file, writing at its end, made when missing: anything
        // else fails at once with error 1, and the open never waits.
        AppendRegular,
    };
    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Windows: reads share reading, writing and deletion, so a file that
    // another program holds open (a log being written) can still be read.
    Result Open(const std::string& path, Mode mode);
    // The entry name of dir (a held directory), or path when dir is null;
    // path names the same file.
    Result OpenIn(const OpenDirectory* dir, const std::string& name, const std::string& path, Mode mode);
    // Bytes read into buf (0 at the end), or -1 on failure.
    [[nodiscard]] long long Read(void* buf, std::size_t n);
    // The same from the given offset, leaving the file's position alone;
    // threads may read one open file side by side this way.
    [[nodiscard]] long long ReadAt(void* buf, std::size_t n, std::uint64_t offset);
    // False unless all n bytes were written.
    [[nodiscard]] bool Write(const void* buf, std::size_t n);
    // The result matters for a file written; a file read may drop it.
    bool Close();
    bool IsOpen() const { return handle_ != kNoFile; }
    // The identity of the open file, as a directory search tells it.
    std::optional<FileIdentity> Identity() const;

private:
    NativeFile handle_ = kNoFile;
};

// True where a file open for reading refuses a rename over it (Windows): a
// file read on one thread can make another thread's copy onto it fail.
bool ReadersBlockReplace();

// Writes the whole text to a temporary file in the same directory and renames
// it over path, so path is either the old file or the complete new one. A
// replaced file keeps its permissions or attributes; a read-only one is not
// replaced (error 5). Hidden::Yes gives the file the hidden attribute where
// the system has one (Windows; on POSIX a hidden file's name begins with ".").
enum class Hidden { No, Yes };
[[nodiscard]] bool ReplaceFileContents(const std::string& path, const std::string& text, Hidden hidden = Hidden::No);

}  // namespace plat
