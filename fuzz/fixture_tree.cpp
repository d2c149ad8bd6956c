#include "fuzz/fixture_tree.h"

#include <chrono>
#include <filesystem>

#include "fuzz/fuzz_support.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

void File(const std::string& path, const std::string& contents, int ageDays = 10) {
    fs::create_directories(fs::path(path).parent_path());
    WriteBytes(path, contents);
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(24 * ageDays));
}

}  // namespace

void MakeFileSetTree() {
    for (const char* name : {"a.txt", "B.TXT", "c.dat", "noext", "x y.txt", "v1.2.txt", "semi;colon"})
        File(std::string("set/") + name, name);
    File("set/.hidden", "hidden");
    // The name of a copy's temporary: never listed, "/h" or not.
    File("set/.~tf0a1b", "temporary");
    File("set/sub/inner.txt", "inner");
}

void MakePairTree() {
    File("one/same.txt", "same", 20);
    File("two/same.txt", "same", 20);
    File("one/newer.txt", "new", 1);
    File("two/newer.txt", "old", 30);
    File("one/longer.txt", "longer text");
    File("two/longer.txt", "short");
    File("one/bytes.txt", "abcd", 5);
    File("two/bytes.txt", "abce", 5);
    File("one/ctrlz.txt", "text", 5);
    File("two/ctrlz.txt", std::string("text\x1a"), 5);
    File("one/Case.TXT", "case");
    File("two/case.txt", "case");
    File("one/empty", "");
    File("two/empty", "");
    File("one/only1.txt", "1");
    File("two/only2.txt", "2");
    File("one/LongFileName.text", "long");
    // Names that cannot be read: a link that leads nowhere, with a partner,
    // and a link to itself, without one.
    fs::create_symlink("nowhere", "one/dangling");
    File("two/dangling", "partner of a link");
    fs::create_symlink("loop", "two/loop");
    // Hidden names, listed only under "/h".
    File("one/.profile", "hidden 1");
    File("two/.cache", "hidden 2");
}

}  // namespace fuzz
