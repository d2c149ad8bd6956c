// Fixtures for tests that work on real files: a fresh scratch directory per
// test, files of chosen contents, times and attributes, and a canonical dump
// of a tree so one comparison shows every difference.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace ts {

// A fresh directory under the build's scratch area, named after the running
// test. It is removed when the test passes and kept (and named on standard
// error) when it fails.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    // Path of a name inside the directory ("a/b" uses the native separator).
    std::string operator/(const std::string& relative) const;

private:
    std::string path_;
};

// The native separator: "\" on Windows, "/" on POSIX.
char Sep();
std::string Join(const std::string& dir, const std::string& name);

// Creates missing parent directories too.
void WriteFile(const std::string& path, const std::string& contents);
std::string ReadFile(const std::string& path);
bool Exists(const std::string& path);
void MakeDirs(const std::string& path);
// Sets the last-write time, given as local time.
void SetTime(const std::string& path, int year, int month, int day, int hour, int minute,
             int second);
// The instant of a local time, in seconds since 1970-01-01 00:00:00 UTC, as
// SetTime takes it.
std::int64_t UnixTimeOfLocal(int year, int month, int day, int hour, int minute, int second);
// Sets the last-write time to an instant, given in seconds since 1970 (UTC),
// so that a test can name either of the two instants of a local hour that
// the end of summer time repeats; nanoseconds past it where the file system
// keeps them (Windows: in steps of 100).
void SetUnixTime(const std::string& path, std::int64_t seconds, long nanoseconds = 0);
// The time zone of the tests' process and of the programs it runs (POSIX: TZ)
// for the life of the object.
class TimeZone {
public:
    explicit TimeZone(const std::string& zone);
    ~TimeZone();
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    bool had_ = false;
    std::string saved_;
};
// Local time of the last write, as "YYYY-MM-DD hh:mm:ss".
std::string TimeOf(const std::string& path);
void SetReadOnly(const std::string& path, bool readOnly);
// Windows: the hidden or system attribute. POSIX has no such bit (a hidden
// file is one whose name begins with "."), so there this does nothing.
void SetHidden(const std::string& path);
// Windows: the hidden attribute; POSIX: a name that begins with ".".
bool IsHidden(const std::string& path);
void SetSystem(const std::string& path);

// One line per entry, sorted by path: "d sub/" for a directory and
// "f sub/name size time [ro] contents" for a file, where contents is the text
// itself when it is short and printable, else a hash.
std::string DumpTree(const std::string& dir);

// A UTF-8 path as std::filesystem takes it (on Windows an absolute one in the
// long form), and a std::filesystem path as UTF-8.
std::filesystem::path FsPath(const std::string& utf8);
std::string Utf8Of(const std::filesystem::path& path);

// Removes a tree of any depth, read-only files included; a missing one is no error.
void RemoveTree(const std::string& path);

// Windows paths for Unix paths that Wine hands to a Windows test program.
std::string HostPath(const std::string& path);

}  // namespace ts
