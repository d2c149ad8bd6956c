/*
 * Plants reproducible trees of files and reads trees back so that a test can judge them. MakeTree
 * writes files filled by PseudoRandomBytes, and the two listing functions walk a directory and use
 * one name test to tell temporaries from ordinary files. A test typically lists a side with
 * FilesUnder, then passes pairs of paths to SameContents. Nothing is kept between calls.
 */
#include "tests/faults/trees.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "tests/support/fixture.h"

namespace fs = std::filesystem;

namespace ft {

namespace {

bool IsTemporary(const fs::path& p) { return p.filename().string().rfind(".~", 0) == 0; }

}  // namespace

std::map<std::string, std::uintmax_t> FilesUnder(const std::string& dir) {
    std::map<std::string, std::uintmax_t> files;
    // A missing directory counts as an empty tree; the iterator below would throw on it.
    if (!fs::exists(dir)) return files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file() || IsTemporary(e.path())) continue;
        files[fs::relative(e.path(), dir).generic_string()] = e.file_size();
    }
    return files;
}

std::vector<std::string> TemporaryFilesUnder(const std::string& dir) {
    std::vector<std::string> found;
    if (!fs::exists(dir)) return found;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (IsTemporary(e.path())) found.push_back(fs::relative(e.path(), dir).generic_string());
    return found;
}

// A 32-bit xorshift: fast enough for trees of many MiB in a debug build.
std::string PseudoRandomBytes(std::size_t size, std::uint32_t seed) {
    // Zero is the one state xorshift never leaves, so seed 0 starts at 1.
    std::uint32_t x = seed * 2654435761u + 1u;
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; i += 4) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Shifts take the low byte first whatever the machine's byte order, and the second bound
        // cuts the last word: size 6 takes four bytes, then two.
        for (std::size_t k = 0; k < 4 && i + k < size; ++k) bytes[i + k] = static_cast<char>(x >> (8 * k));
    }
    return bytes;
}

void MakeTree(const std::string& dir, int count, std::uint32_t seed) {
    std::mt19937 gen(seed);
    const char* const subdirs[] = {"", "docs/", "docs/old/", "pics/"};
    for (int i = 0; i < count; ++i) {
        const std::size_t size = i % 10 == 0 ? (1u << 20) + gen() % (3u << 20) : 1 + gen() % 20000;
        // Names depend on the index alone, so trees of 120 and 160 files share their first 120
        // names: file5.dat is in docs/ in both.
        const std::string name = std::string(subdirs[i % 4]) + "file" + std::to_string(i) + ".dat";
        ts::WriteFile(ts::Join(dir, name), PseudoRandomBytes(size, seed + static_cast<std::uint32_t>(i)));
    }
}

bool SameContents(const std::string& a, const std::string& b) {
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    // A path that cannot be opened, an empty one included, equals nothing, not even itself.
    if (!fa || !fb) return false;
    std::vector<char> ba(1 << 20), bb(1 << 20);
    for (;;) {
        fa.read(ba.data(), static_cast<std::streamsize>(ba.size()));
        fb.read(bb.data(), static_cast<std::streamsize>(bb.size()));
        const std::streamsize na = fa.gcount(), nb = fb.gcount();
        if (na != nb || std::memcmp(ba.data(), bb.data(), static_cast<std::size_t>(na)) != 0) return false;
        // Equal files end on a read of nothing: 1.5 MiB gives 1 MiB, 0.5 MiB, then 0. Two empty
        // files are equal at once.
        if (na == 0) return true;
    }
}

void CopyTree(const std::string& from, const std::string& to) {
    // Links are copied as links, and a file already at the target makes the copy throw, as no
    // overwrite option is given.
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
}

}  // namespace ft
