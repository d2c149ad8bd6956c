// POSIX side of the fixture builder: times, permission bits and path syntax.
#include "tests/support/fixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace ts {

char Sep() { return '/'; }

std::string HostPath(const std::string& path) { return path; }

fs::path FsPath(const std::string& utf8) {
    // The char8_t string tells fs::path that the bytes are UTF-8, whatever the locale says.
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

void RemoveTree(const std::string& path) {
    std::error_code ec;
    // Deleting an entry needs write permission on its directory, so the walk gives it back before
    // remove_all. Each directory is changed before the iterator descends into it. Errors stay in
    // ec, so a missing tree is no failure.
    for (auto it = fs::recursive_directory_iterator(path, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ec);
    fs::remove_all(path, ec);
}

std::int64_t UnixTimeOfLocal(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0: March 2024 becomes 124 and 2.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A negative value lets mktime work out from the time zone whether summer time applies.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

void SetUnixTime(const std::string& path, std::int64_t seconds, long nanoseconds) {
    struct timespec times[2];
    // The first entry is the access time, the second the modification time; both get the same
    // value.
    times[0].tv_sec = static_cast<std::time_t>(seconds);
    times[0].tv_nsec = nanoseconds;
    times[1] = times[0];
    if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) throw std::runtime_error("cannot set time of " + path);
}

void SetTime(const std::string& path, int year, int month, int day, int hour, int minute,
             int second) {
    SetUnixTime(path, UnixTimeOfLocal(year, month, day, hour, minute, second));
}

TimeZone::TimeZone(const std::string& zone) {
    // The old value is copied before setenv, which may invalidate the pointer. had_ tells an unset
    // TZ from an empty one, so the destructor can restore either.
    if (const char* tz = std::getenv("TZ")) {
        had_ = true;
        saved_ = tz;
    }
    setenv("TZ", zone.c_str(), 1);
    tzset();
}

TimeZone::~TimeZone() {
    if (had_) setenv("TZ", saved_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

std::string TimeOf(const std::string& path) {
    char buf[64];
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return "?";
    std::tm tm{};
    localtime_r(&st.st_mtime, &tm);
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

void SetReadOnly(const std::string& path, bool readOnly) {
    // Adding does not undo removing exactly: 0644 becomes 0444 when made read-only and 0666 when
    // made writable again.
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    readOnly ? fs::perm_options::remove : fs::perm_options::add);
}

// A hidden file is one whose name begins with "."; there is no system bit.
void SetHidden(const std::string&) {}

void SetSystem(const std::string&) {}

bool IsHidden(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    // For "a/.b" the character at index 2 is compared. A path ending in "/" leaves an empty piece
    // to compare, which counts as not hidden.
    return path.compare(slash == std::string::npos ? 0 : slash + 1, 1, ".") == 0;
}

}  // namespace ts
