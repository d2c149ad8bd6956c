/*
 * Makes real files for tests and reads them back: a scratch directory is created for the running
 * test, filled with files, and turned into sorted text that one comparison can check. Paths travel
 * as UTF-8 strings and become std::filesystem paths at the calls that touch the disk. Sep, FsPath,
 * TimeOf and RemoveTree supply the platform's part.
 */
#include "tests/support/fixture.h"
#include "tests/support/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace ts {

std::string Utf8Of(const fs::path& path) {
    const std::u8string u = path.u8string();
    return std::string(reinterpret_cast<const char*>(u.data()), u.size());
}

// An empty directory gives the name alone, and a directory that already ends in a separator gets
// no second one: on POSIX both "a" and "a/" joined with "b" give "a/b".
std::string Join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    const char last = dir.back();
    if (last == Sep() || last == '/') return dir + name;
    return dir + Sep() + name;
}

namespace {

std::string ScratchRoot() {
    const char* env = std::getenv("SUITE_TEST_TMP");
    std::string root = env && *env ? HostPath(env) : Utf8Of(fs::temp_directory_path());
    // The passes of one case may run at the same time.
    if (ParallelPass()) {
        root += "/parallel-pass";
        std::error_code ec;
        fs::create_directories(FsPath(root), ec);
    }
    return root;
}

std::string TestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
    // Parameterised tests have slashes in their names, which would make nested directories:
    // "Sizes/Copy.Runs/0" becomes "Sizes_Copy.Runs_0".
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
    // Counts for the whole process, so the second directory made gets ".1" even when another test
    // makes it.
    static std::atomic<int> counter{0};
    const std::string base = Join(ScratchRoot(), TestName());
    RemoveTree(base);
    // A test may make several; the first takes the plain name.
    int n = counter++;
    path_ = n == 0 ? base : base + "." + std::to_string(n);
    RemoveTree(path_);
    fs::create_directories(FsPath(path_));
}

TempDir::~TempDir() {
    if (::testing::Test::HasFailure()) {
        std::cerr << "Test directory kept: " << path_ << "\n";
        return;
    }
    RemoveTree(path_);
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
    // A file that cannot be opened reads as this marker, so a comparison shows it instead of
    // ending in an exception.
    if (!in) return "<missing>";
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(FsPath(path), ec);
}

namespace {

bool Printable(const std::string& s) {
    // Exactly 40 bytes still pass, 41 do not. A line break fails below, which keeps each DumpTree
    // entry on one line, and so does a byte above 127, whether char is signed or not.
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
    // When the status cannot be read, the permissions are perms::unknown, which has the write bit
    // set, so the entry counts as writable.
    return (fs::status(p, ec).permissions() & fs::perms::owner_write) == fs::perms::none;
}

}  // namespace

std::string DumpTree(const std::string& dir) {
    std::vector<std::string> lines;
    std::error_code ec;
    const fs::path top = FsPath(dir);
    // Measured on the converted path, since FsPath may lengthen dir (the long form on Windows) and
    // the iterator's paths begin with top.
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
    // Skips the two-character type mark so that files and directories mix by path: "a.txt" comes
    // before "a/", because a dot sorts before a slash.
    std::sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
        return a.substr(2) < b.substr(2);
    });
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

}  // namespace ts
