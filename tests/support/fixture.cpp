#include "tests/support/fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace ts {

fs::path FsPath(const std::string& utf8) {
    std::string p = utf8;
#ifdef _WIN32
    // The long form, so that no length limit applies and "aux.txt" or "nul"
    // name files rather than devices.
    if (p.size() > 2 && p[1] == ':') {
        std::replace(p.begin(), p.end(), '/', '\\');
        p = "\\\\?\\" + p;
    }
#endif
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(p.data()), p.size()));
}

// The long form of an absolute path on Windows whatever its length.
fs::path LongFsPath(const std::string& utf8) { return FsPath(utf8); }

std::string Utf8Of(const fs::path& path) {
    const std::u8string u = path.u8string();
    return std::string(reinterpret_cast<const char*>(u.data()), u.size());
}

char Sep() {
#ifdef _WIN32
    return '\\';
#else
    return '/';
#endif
}

std::string Join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    const char last = dir.back();
    if (last == Sep() || last == '/') return dir + name;
    return dir + Sep() + name;
}

std::string HostPath(const std::string& path) {
#ifdef _WIN32
    if (!path.empty() && path[0] == '/') {
        std::string p = "Z:" + path;
        std::replace(p.begin(), p.end(), '/', '\\');
        return p;
    }
#endif
    return path;
}

namespace {

std::string ScratchRoot() {
    const char* env = std::getenv("SUITE_TEST_TMP");
    std::string root = env && *env ? HostPath(env) : Utf8Of(fs::temp_directory_path());
    return root;
}

std::string TestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
    for (char& c : name)
        if (c == '/' || c == '\\' || c == ':') c = '_';
    return name;
}

std::string Native(const std::string& relative) {
    std::string r = relative;
    std::replace(r.begin(), r.end(), '/', Sep());
    return r;
}

}  // namespace

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    const std::string base = Join(ScratchRoot(), TestName());
    std::error_code ec;
    fs::remove_all(FsPath(base), ec);
    // A test may make several; the first takes the plain name.
    int n = counter++;
    path_ = n == 0 ? base : base + "." + std::to_string(n);
    fs::remove_all(FsPath(path_), ec);
    fs::create_directories(FsPath(path_));
}

TempDir::~TempDir() {
    if (::testing::Test::HasFailure()) {
        std::cerr << "Test directory kept: " << path_ << "\n";
        return;
    }
    std::error_code ec;
    // Read-only files would stop the removal on Windows.
    // The long form, so that trees deeper than the short limit go too.
    const fs::path top = LongFsPath(path_);
    for (auto it = fs::recursive_directory_iterator(top, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ec);
    fs::remove_all(top, ec);
}

std::string TempDir::operator/(const std::string& relative) const {
    return Join(path_, Native(relative));
}

void MakeDirs(const std::string& path) { fs::create_directories(FsPath(path)); }

void WriteFile(const std::string& path, const std::string& contents) {
    fs::path p = FsPath(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(FsPath(path), std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(FsPath(path), ec);
}

void SetTime(const std::string& path, int year, int month, int day, int hour, int minute,
             int second) {
#ifdef _WIN32
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    st.wHour = static_cast<WORD>(hour);
    st.wMinute = static_cast<WORD>(minute);
    st.wSecond = static_cast<WORD>(second);
    FILETIME local, utc;
    SystemTimeToFileTime(&st, &local);
    LocalFileTimeToFileTime(&local, &utc);
    DWORD attrs = GetFileAttributesW(FsPath(path).c_str());
    bool ro = attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_READONLY);
    if (ro) SetFileAttributesW(FsPath(path).c_str(), attrs & ~FILE_ATTRIBUTE_READONLY);
    HANDLE h = CreateFileW(FsPath(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot set time of " + path);
    SetFileTime(h, nullptr, nullptr, &utc);
    CloseHandle(h);
    if (ro) SetFileAttributesW(FsPath(path).c_str(), attrs);
#else
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    struct timespec times[2];
    times[0].tv_sec = t;
    times[0].tv_nsec = 0;
    times[1] = times[0];
    if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) throw std::runtime_error("cannot set time of " + path);
#endif
}

std::string TimeOf(const std::string& path) {
    char buf[64];
#ifdef _WIN32
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(FsPath(path).c_str(), GetFileExInfoStandard, &data)) return "?";
    FILETIME local;
    SYSTEMTIME st;
    FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
    FileTimeToSystemTime(&local, &st);
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", st.wYear, st.wMonth, st.wDay, st.wHour,
                  st.wMinute, st.wSecond);
#else
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return "?";
    std::tm tm{};
    localtime_r(&st.st_mtime, &tm);
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
#endif
    return buf;
}

void SetReadOnly(const std::string& path, bool readOnly) {
#ifdef _WIN32
    DWORD attrs = GetFileAttributesW(FsPath(path).c_str());
    attrs = readOnly ? (attrs | FILE_ATTRIBUTE_READONLY) : (attrs & ~FILE_ATTRIBUTE_READONLY);
    SetFileAttributesW(FsPath(path).c_str(), attrs);
#else
    fs::permissions(FsPath(path), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    readOnly ? fs::perm_options::remove : fs::perm_options::add);
#endif
}

void SetHidden(const std::string& path) {
#ifdef _WIN32
    SetFileAttributesW(FsPath(path).c_str(), GetFileAttributesW(FsPath(path).c_str()) | FILE_ATTRIBUTE_HIDDEN);
#else
    (void)path;
#endif
}

void SetSystem(const std::string& path) {
#ifdef _WIN32
    SetFileAttributesW(FsPath(path).c_str(), GetFileAttributesW(FsPath(path).c_str()) | FILE_ATTRIBUTE_SYSTEM);
#else
    (void)path;
#endif
}

namespace {

bool Printable(const std::string& s) {
    if (s.size() > 40) return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 32 && c < 127; });
}

std::string Describe(const std::string& contents) {
    if (Printable(contents)) return "\"" + contents + "\"";
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : contents) h = (h ^ c) * 1099511628211ull;
    char buf[64];
    std::snprintf(buf, sizeof buf, "#%016llx", static_cast<unsigned long long>(h));
    return buf;
}

bool IsReadOnly(const fs::path& p) {
    std::error_code ec;
    return (fs::status(p, ec).permissions() & fs::perms::owner_write) == fs::perms::none;
}

}  // namespace

std::string DumpTree(const std::string& dir) {
    std::vector<std::string> lines;
    std::error_code ec;
    const fs::path top = LongFsPath(dir);
    const std::size_t topLength = Utf8Of(top).size();
    for (auto it = fs::recursive_directory_iterator(top, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string full = Utf8Of(it->path());
        std::string rel = full.substr(topLength);
        while (!rel.empty() && (rel[0] == '/' || rel[0] == Sep())) rel.erase(0, 1);
        std::replace(rel.begin(), rel.end(), Sep(), '/');
        if (it->is_directory()) {
            lines.push_back("d " + rel + "/");
            continue;
        }
        const std::string p = full;
        std::string line = "f " + rel + " " + std::to_string(fs::file_size(it->path(), ec)) + " " + TimeOf(p);
        if (IsReadOnly(it->path())) line += " ro";
        line += " " + Describe(ReadFile(p));
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
        return a.substr(2) < b.substr(2);
    });
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

}  // namespace ts
